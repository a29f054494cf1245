/*
 * Starts a field with a null type and keeps the type's name, which toString prints in place of the
 * type.
 */
#include "tdx/core/reflect/SubstituteField.h"

namespace tdx::core::reflect {

SubstituteField::SubstituteField(std::string name_, std::string typeName_, std::int32_t address_)
    : TdxField(std::move(name_), nullptr, address_), typeName(std::move(typeName_)) {}

std::string SubstituteField::toString() const {
    return "TdxField [name=" + name + ", typeName=" + typeName + ", address=" + std::to_string(address) + "]";
}

}  // namespace tdx::core::reflect
