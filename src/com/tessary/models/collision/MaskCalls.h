#pragma once
// By-name adapters of the mask tests, which take the other mask by
// reference: a null or foreign argument is the null-reference error.
// Include it only beside ClassBuilder.h in the masks' registrations.

#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ScriptError.h"

#include <vector>

namespace com::tessary::models::collision::calls {

template <class Self, class Other, bool (Self::*Test)(Other&)>
rt::Dynamic test(rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto other = args.empty() ? nullptr : args[0].as<Other>();
    return (static_cast<Self&>(*self).*Test)(rt::ScriptError::deref(other));
}

}  // namespace com::tessary::models::collision::calls
