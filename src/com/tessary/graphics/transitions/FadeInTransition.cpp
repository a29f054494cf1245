#include "com/tessary/graphics/transitions/FadeInTransition.h"

#include "framework/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::transitions {

// Nothing reads a fade's direction; the fade-in keeps "in".
FadeInTransition::FadeInTransition(double duration, std::optional<std::uint32_t> color)
    : Transition(duration), color(color.value_or(0xFF000000)) {
    direction = IN;
}

void FadeInTransition::start() {
    rect = cover(color, 1);
    fade(rect, 0);
}

void FadeInTransition::cleanup() { hide(rect); }

namespace {
using T = FadeInTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.FadeInTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<double, std::optional<std::uint32_t>>()
                            .field<&T::color>("color")
                            .field<&T::rect>("rect")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
