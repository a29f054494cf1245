/*
 * Holds eight independent numbers, a multiplier and an offset for each of the four channels, and
 * offers a per-pixel calculation on them. The fields are public and unchecked; range limits are
 * applied to the resulting channels, not to the stored values.
 */
#pragma once
// Colour multipliers and offsets (0-255) applied to straight colour.

#include "runtime/Object.h"

#include <cstdint>

namespace fw {

class ColorTransform : public rt::Object {
public:
    // The defaults change nothing: each channel becomes v * 1 + 0.
    ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1, double alphaMultiplier = 1,
                   double redOffset = 0, double greenOffset = 0, double blueOffset = 0, double alphaOffset = 0)
        : redMultiplier(redMultiplier), greenMultiplier(greenMultiplier), blueMultiplier(blueMultiplier), alphaMultiplier(alphaMultiplier),
          redOffset(redOffset), greenOffset(greenOffset), blueOffset(blueOffset), alphaOffset(alphaOffset) {}
    // By-name construction: missing multipliers are 1, offsets 0.
    ColorTransform(const rt::Dynamic& rm, const rt::Dynamic& gm, const rt::Dynamic& bm, const rt::Dynamic& am, const rt::Dynamic& ro,
                   const rt::Dynamic& go, const rt::Dynamic& bo, const rt::Dynamic& ao);

    double redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier;
    double redOffset, greenOffset, blueOffset, alphaOffset;

    // Tells whether multiplying alone gives the full result. The comparison with 0 is exact, so
    // even a tiny offset counts.
    bool hasOffsets() const { return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0; }
    // One straight ARGB pixel, channels clamped.
    std::uint32_t apply(std::uint32_t argb) const;
};

}  // namespace fw
