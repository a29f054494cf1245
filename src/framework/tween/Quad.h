#pragma once
// Quadratic easing.

#include "runtime/Dynamic.h"

namespace fw {

class Quad {
public:
    // -k(k - 2): fast start, slow end.
    static const rt::Dynamic& easeOut();
    // 2k² up to the middle, then -2k² + 4k - 1.
    static const rt::Dynamic& easeInOut();
    // The curves themselves, for tweens that ease every step.
    static double out(double k);
    static double inOut(double k);
};

}  // namespace fw
