#pragma once
// Name=value pairs of a query or form body ("a=b&c=d"), URL-decoded on the
// way in and encoded on the way out.

#include "runtime/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace fw {

class URLVariables final : public rt::Object {
public:
    explicit URLVariables(const std::string& source = {});

    void decode(const std::string& source);
    // "a=b&c=d", each name and value percent-encoded.
    std::string toString() const override;

    rt::Dynamic get(const std::string& name) const;
    void set(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

    // Percent-encoding of everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ).
    static std::string escape(const std::string& text);
    // "%41" -> "A", "+" -> " "; a broken escape stays as it is.
    static std::string unescape(const std::string& text);

    rt::Dynamic getFieldByName(const std::string& name, bool propertyAccess = true) override;
    rt::Dynamic setFieldByName(const std::string& name, const rt::Dynamic& value) override;
    rt::FieldWriter findWriter(const std::string&) const override { return {}; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace fw
