/*
 * Computes two quadratic curves and wraps each as a shared callable, which tweens recognise by
 * identity.
 */
#include "framework/tween/Quad.h"

#include "runtime/Function.h"

namespace fw {

namespace {

rt::Dynamic easeOutFn(std::vector<rt::Dynamic>& a) { return Quad::out(a[0].toFloat()); }

rt::Dynamic easeInOutFn(std::vector<rt::Dynamic>& a) { return Quad::inOut(a[0].toFloat()); }

}  // namespace

double Quad::out(double k) { return -k * (k - 2.0); }

double Quad::inOut(double k) {
    // Both halves meet at 0.5 for k = 0.5; 0.25 gives 0.125 and 0.75 gives 0.875.
    if (k < 0.5) return 2.0 * k * k;
    return -2.0 * k * k + 4.0 * k - 1.0;
}

const rt::Dynamic& Quad::easeOut() {
    static const rt::Dynamic fn(rt::makeFunction("Quad.easeOut", 1, &easeOutFn));
    return fn;
}

const rt::Dynamic& Quad::easeInOut() {
    static const rt::Dynamic fn(rt::makeFunction("Quad.easeInOut", 1, &easeInOutFn));
    return fn;
}

}  // namespace fw
