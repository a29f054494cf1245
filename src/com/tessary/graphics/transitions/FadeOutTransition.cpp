#include "com/tessary/graphics/transitions/FadeOutTransition.h"

#include "framework/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::transitions {

// Nothing reads a fade's direction; "out" says what the fade-out does.
FadeOutTransition::FadeOutTransition(double duration, std::optional<std::uint32_t> color)
    : Transition(duration), color(color.value_or(0xFF000000)) {
    direction = OUT;
}

void FadeOutTransition::start() {
    rect = cover(color, 0);
    fade(rect, 1);
}

void FadeOutTransition::cleanup() { hide(rect); }

namespace {
using T = FadeOutTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.FadeOutTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<double, std::optional<std::uint32_t>>()
                            .field<&T::color>("color")
                            .field<&T::rect>("rect")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
