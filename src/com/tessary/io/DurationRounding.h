#pragma once
// Frame durations of tiles and animations are kept in whole engine steps.

#include <cmath>

namespace com::tessary::io {

class DurationRounding {
public:
    // Milliseconds rounded down to a multiple of 10: 95 -> 90, 9 -> 0, -5 -> -10.
    static int toStep(int ms) { return static_cast<int>(std::floor(ms / 10.0)) * 10; }
};

}  // namespace com::tessary::io
