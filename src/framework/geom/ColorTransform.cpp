/*
 * Applies a multiplier and an offset to each channel of a pixel, and lets the class be built by
 * name with arguments left out. The by-name constructor fills the gaps and delegates to the one
 * taking doubles; apply() then reads the eight stored numbers without changing them.
 */
#include "framework/geom/ColorTransform.h"

#include "runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
// Only null takes the fallback; an explicit 0 stays 0, so a multiplier of 0 can still blank a
// channel.
double orDefault(const rt::Dynamic& v, double fallback) { return v.isNull() ? fallback : v.toFloat(); }
}  // namespace

ColorTransform::ColorTransform(const rt::Dynamic& rm, const rt::Dynamic& gm, const rt::Dynamic& bm, const rt::Dynamic& am, const rt::Dynamic& ro,
                               const rt::Dynamic& go, const rt::Dynamic& bo, const rt::Dynamic& ao)
    : ColorTransform(orDefault(rm, 1), orDefault(gm, 1), orDefault(bm, 1), orDefault(am, 1), orDefault(ro, 0), orDefault(go, 0), orDefault(bo, 0),
                     orDefault(ao, 0)) {}

std::uint32_t ColorTransform::apply(std::uint32_t argb) const {
    // Rounds before clamping, so the result fits in one byte and cannot spill into the
    // neighbouring channel when the four are packed.
    auto ch = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    // Each channel depends on itself alone. For example 200 * 0.5 + 20 gives 120, while 200 * 1.5
    // gives 300 and ends as 255.
    std::uint32_t a = ch(((argb >> 24) & 0xFF) * alphaMultiplier + alphaOffset);
    std::uint32_t r = ch(((argb >> 16) & 0xFF) * redMultiplier + redOffset);
    std::uint32_t g = ch(((argb >> 8) & 0xFF) * greenMultiplier + greenOffset);
    std::uint32_t b = ch((argb & 0xFF) * blueMultiplier + blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Names the Dynamic constructor, not the one with doubles, since only Dynamic arguments can be
// null and so take a default.
static const bool registered = rt::ClassBuilder<ColorTransform>("openfl.geom.ColorTransform")
                                   .constructor<rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic>()
                                   .field<&ColorTransform::redMultiplier>("redMultiplier")
                                   .field<&ColorTransform::greenMultiplier>("greenMultiplier")
                                   .field<&ColorTransform::blueMultiplier>("blueMultiplier")
                                   .field<&ColorTransform::alphaMultiplier>("alphaMultiplier")
                                   .field<&ColorTransform::redOffset>("redOffset")
                                   .field<&ColorTransform::greenOffset>("greenOffset")
                                   .field<&ColorTransform::blueOffset>("blueOffset")
                                   .field<&ColorTransform::alphaOffset>("alphaOffset")
                                   .done();

}  // namespace fw
