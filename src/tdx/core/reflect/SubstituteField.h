#pragma once
// A field rebuilt from a file's stored field information; its type is
// found by name once all of the file's types are known.

#include "tdx/core/TdxField.h"

namespace tdx::core::reflect {

class SubstituteField : public TdxField {
public:
    SubstituteField(std::string name, std::string typeName, std::int32_t address);

    const std::string& getTypeName() const { return typeName; }
    std::string toString() const override;

private:
    std::string typeName;
};

}  // namespace tdx::core::reflect
