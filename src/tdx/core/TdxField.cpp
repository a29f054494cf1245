/*
 * Stores the name, type pointer and offset unchecked, as given.
 */
#include "tdx/core/TdxField.h"

namespace tdx::core {

TdxField::TdxField(std::string name_, TdxType* type_, std::int32_t address_)
    : address(address_), name(std::move(name_)), type(type_) {}

}  // namespace tdx::core
