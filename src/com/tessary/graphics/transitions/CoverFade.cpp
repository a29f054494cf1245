/*
 * Puts a shape of one colour over the whole screen at its starting opacity and tweens it to the
 * opposite one, with no drawing per frame.
 */
#include "com/tessary/graphics/transitions/CoverFade.h"

#include "framework/display/Shape.h"

namespace com::tessary::graphics::transitions {

CoverFade::CoverFade(double duration, std::optional<std::uint32_t> color, const std::string& direction, double fromAlpha)
    : Transition(duration), color(color.value_or(0xFF000000)), fromAlpha_(fromAlpha) {
    this->direction = direction;
}

void CoverFade::start() {
    rect = cover(color, fromAlpha_);
    // Turns 0 into 1 and 1 into 0.
    fade(rect, 1 - fromAlpha_);
}

void CoverFade::cleanup() { hide(rect); }

}  // namespace com::tessary::graphics::transitions
