#pragma once
// Integer rounding and clamping used by the engine and the game's scripts.

#include <cstdint>

namespace com::tessary::utils {

class Mathematics {
public:
    Mathematics() = delete;

    // Halves away from zero, then truncated to 32 bits; NaN gives 0.
    static std::int32_t round(double value);
    // The lower bound is tested first, so reversed bounds give min below min
    // and max for everything else.
    static std::int32_t clamp(std::int32_t value, std::int32_t min, std::int32_t max);
    static double fclamp(double value, double min, double max);
};

}  // namespace com::tessary::utils
