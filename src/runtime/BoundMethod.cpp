/*
 * Compares and hashes callables by the pointers they hold, so separate lookups of one member
 * match; sameAs and identityHash must use the same pointers.
 */
#include "runtime/BoundMethod.h"

#include <functional>

namespace rt {

bool BoundMethod::sameAs(const Function& other) const {
    // Null for another kind of callable, which is then unequal.
    auto* m = dynamic_cast<const BoundMethod*>(&other);
    return m && m->method_ == method_ && m->target_.get() == target_.get();
}

std::size_t BoundMethod::identityHash() const {
    return std::hash<const void*>()(target_.get()) * 31 + std::hash<const void*>()(method_);
}

bool StaticFunction::sameAs(const Function& other) const {
    auto* s = dynamic_cast<const StaticFunction*>(&other);
    return s && s->method_ == method_;
}

std::size_t StaticFunction::identityHash() const {
    return std::hash<const void*>()(method_);
}

}  // namespace rt
