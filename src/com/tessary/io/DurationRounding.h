#pragma once
// Frame durations of tiles and animations are kept in whole engine steps.

#include "runtime/Std.h"

#include <cmath>

namespace com::tessary::io {

class DurationRounding {
public:
    // Milliseconds rounded down to a multiple of 10: 95 -> 90, 9 -> 0, -5 -> -10.
    // Any integer may come from a file: near the lower end the result clamps.
    static int toStep(int ms) { return rt::Std::toInt(std::floor(ms / 10.0) * 10.0); }
};

}  // namespace com::tessary::io
