#pragma once
// Uncovers the screen from a colour whose opacity falls from 1 to 0.

#include "com/tessary/graphics/transitions/CoverFade.h"

namespace com::tessary::graphics::transitions {

class FadeInTransition : public CoverFade {
public:
    // Colour null: black.
    FadeInTransition(double duration, std::optional<std::uint32_t> color);
};

}  // namespace com::tessary::graphics::transitions
