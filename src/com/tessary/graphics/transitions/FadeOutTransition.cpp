/*
 * Starts the shared cover fade at opacity 0 so that it ends opaque, and the finished cover hides
 * the scene until cleanup removes it.
 */
#include "com/tessary/graphics/transitions/FadeOutTransition.h"

#include "framework/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::transitions {

// Nothing reads a fade's direction; "out" says what the fade-out does.
FadeOutTransition::FadeOutTransition(double duration, std::optional<std::uint32_t> color) : CoverFade(duration, color, OUT, 0) {}

namespace {
using T = FadeOutTransition;
// The fields color and rect belong to CoverFade, which is not registered, so they are added here
// beside the ones Transition registers.
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.FadeOutTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<double, std::optional<std::uint32_t>>()
                            .field<&T::color>("color")
                            .field<&T::rect>("rect")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
