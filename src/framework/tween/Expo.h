#pragma once
// Exponential easing. easeOut is the tween library's default.

#include "runtime/Dynamic.h"

namespace fw {

class Expo {
public:
    // 1 - 2^(-10k), exactly 1 at k = 1.
    static const rt::Dynamic& easeOut();
    // The curve itself, for tweens that ease every step.
    static double out(double k);
};

}  // namespace fw
