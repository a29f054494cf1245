#pragma once
// An anonymous structure: named fields in insertion order, any name allowed.
// JSON objects, save-slot data, uniform entries and configuration records.

#include "runtime/Object.h"

#include <utility>
#include <vector>

namespace rt {

class Record final : public Object {
public:
    Record() = default;
    Record(std::initializer_list<std::pair<std::string, Dynamic>> fields);
    Record(const Record&) = default;
    Record& operator=(const Record&) = default;
    // Nested containers are freed one after another, not one inside another.
    ~Record() override;
    static RecordPtr make() { return std::make_shared<Record>(); }

    Dynamic::Kind kind() const override { return Dynamic::Kind::Record; }
    std::string toString() const override;

    bool hasField(const std::string& name) const;
    // A missing field reads null.
    Dynamic field(const std::string& name) const;
    void setField(const std::string& name, Dynamic value);
    bool deleteField(const std::string& name);
    void clear() { fields_.clear(); }
    std::vector<std::string> fields() const;
    const std::vector<std::pair<std::string, Dynamic>>& entries() const { return fields_; }

    Dynamic getFieldByName(const std::string& name, bool propertyAccess = true) override;
    Dynamic setFieldByName(const std::string& name, const Dynamic& value) override;
    FieldWriter findWriter(const std::string&) const override { return {}; }
    void listFieldNames(Array& out) const override;

private:
    std::vector<std::pair<std::string, Dynamic>> fields_;
};

}  // namespace rt
