#pragma once
// Covers the screen with a colour whose opacity grows from 0 to 1.

#include "com/tessary/graphics/transitions/Transition.h"

namespace com::tessary::graphics::transitions {

class FadeOutTransition : public Transition {
public:
    // ARGB; the top byte is not used. Null: black.
    FadeOutTransition(double duration, std::optional<std::uint32_t> color);

    void start() override;
    void cleanup() override;

    std::uint32_t color;
    // The cover; null before start and after cleanup.
    std::shared_ptr<fw::Shape> rect;
};

}  // namespace com::tessary::graphics::transitions
