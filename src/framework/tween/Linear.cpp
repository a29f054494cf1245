/*
 * Wraps the identity curve as a callable.
 */
#include "framework/tween/Linear.h"

#include "runtime/Function.h"

namespace fw {

namespace {
rt::Dynamic easeNoneFn(std::vector<rt::Dynamic>& a) { return a[0].toFloat(); }
}  // namespace

const rt::Dynamic& Linear::easeNone() {
    // One shared object, because tweens recognise this easing by identity.
    static const rt::Dynamic fn(rt::makeFunction("Linear.easeNone", 1, &easeNoneFn));
    return fn;
}

}  // namespace fw
