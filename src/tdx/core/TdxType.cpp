/*
 * Keeps a type's name and size; the base createInstance raises, so a type has record views only
 * where a subclass overrides it.
 */
#include "tdx/core/TdxType.h"

#include "runtime/ScriptError.h"

namespace tdx::core {

TdxType::TdxType(std::string name_, std::int32_t size_) : name(std::move(name_)), size(size_) {}

std::shared_ptr<TdxObject> TdxType::createInstance(const io::TdxIOPtr&) {
    throw rt::ScriptError("Can't create an instance of type " + name);
}

std::string TdxType::toString() const { return "TdxType [name=" + name + "]"; }

}  // namespace tdx::core
