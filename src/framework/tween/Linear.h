#pragma once
// Linear easing: progress unchanged.

#include "runtime/Dynamic.h"

namespace fw {

class Linear {
public:
    // k
    static const rt::Dynamic& easeNone();
    // The curve itself, for tweens that ease every step.
    static double none(double k) { return k; }
};

}  // namespace fw
