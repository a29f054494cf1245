#pragma once
// Covers the screen with a colour whose opacity grows from 0 to 1.

#include "com/tessary/graphics/transitions/CoverFade.h"

namespace com::tessary::graphics::transitions {

class FadeOutTransition : public CoverFade {
public:
    // Colour null: black.
    FadeOutTransition(double duration, std::optional<std::uint32_t> color);
};

}  // namespace com::tessary::graphics::transitions
