/*
 * Starts the shared cover fade fully opaque so that it ends clear; start and cleanup are inherited
 * from CoverFade.
 */
#include "com/tessary/graphics/transitions/FadeInTransition.h"

#include "framework/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::transitions {

FadeInTransition::FadeInTransition(double duration, std::optional<std::uint32_t> color) : CoverFade(duration, color, IN, 1) {}

namespace {
using T = FadeInTransition;
// Names Transition as the base because CoverFade registers no class of its own, which is why its
// color and rect are listed here.
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.FadeInTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<double, std::optional<std::uint32_t>>()
                            .field<&T::color>("color")
                            .field<&T::rect>("rect")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
