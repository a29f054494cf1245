#pragma once
// One field of a record type: its name, type and byte offset in the record.
// Every view of the type reads through the same descriptor, so moving the
// offset moves where all of them read.

#include "runtime/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tdx::core {

class TdxType;

// An object of the run-time, so view classes answer their field descriptors by name.
class TdxField : public rt::Object {
public:
    TdxField(std::string name, TdxType* type, std::int32_t address);
    ~TdxField() override = default;

    const std::string& getName() const { return name; }
    TdxType* getType() const { return type; }
    std::int32_t getAddress() const { return address; }
    void setAddress(std::int32_t a) { address = a; }
    void setType(TdxType* t) { type = t; }

    // The offset is read on every field access; kept public for the views.
    std::int32_t address;

protected:
    std::string name;
    // Not owned: compiled types live for the run, rebuilt ones with their reader.
    TdxType* type;
};

using TdxFieldPtr = std::shared_ptr<TdxField>;

}  // namespace tdx::core
