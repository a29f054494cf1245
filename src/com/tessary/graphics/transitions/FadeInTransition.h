#pragma once
// Uncovers the screen from a colour whose opacity falls from 1 to 0.

#include "com/tessary/graphics/transitions/Transition.h"

namespace com::tessary::graphics::transitions {

class FadeInTransition : public Transition {
public:
    // ARGB; the top byte is not used. Null: black.
    FadeInTransition(double duration, std::optional<std::uint32_t> color);

    void start() override;
    void cleanup() override;

    std::uint32_t color;
    // The cover; null before start and after cleanup.
    std::shared_ptr<fw::Shape> rect;
};

}  // namespace com::tessary::graphics::transitions
