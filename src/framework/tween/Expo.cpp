/*
 * Computes the exponential ease-out and wraps it as one shared callable.
 */
#include "framework/tween/Expo.h"

#include "runtime/Function.h"

#include <cmath>

namespace fw {

namespace {
rt::Dynamic easeOutFn(std::vector<rt::Dynamic>& a) { return Expo::out(a[0].toFloat()); }
}  // namespace

// Without the first case, k = 1 would stop at 1 - 1/1024.
double Expo::out(double k) { return k >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * k); }

const rt::Dynamic& Expo::easeOut() {
    static const rt::Dynamic fn(rt::makeFunction("Expo.easeOut", 1, &easeOutFn));
    return fn;
}

}  // namespace fw
