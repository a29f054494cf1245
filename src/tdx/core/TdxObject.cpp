/*
 * Provides the plain address store and the defaults that record views override.
 */
#include "tdx/core/TdxObject.h"

#include "runtime/ScriptError.h"
#include "tdx/core/ComposedType.h"

namespace tdx::core {

TdxObject::TdxObject(io::TdxIOPtr data_) : data(std::move(data_)) {}

void TdxObject::setAddress(std::int32_t address_) { address = address_; }

// Throws instead of returning null, so a view class lacking an override fails when asked.
ComposedType* TdxObject::getTdxType() const {
    throw rt::ScriptError("Must override getTdxType in TdxObject subclasses");
}

std::string TdxObject::toString() const { return "TdxObject@" + std::to_string(address); }

}  // namespace tdx::core
