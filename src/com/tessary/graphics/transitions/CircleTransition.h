#pragma once
// Covers the screen with a colour around a centred circular window onto the
// live scene: "in" opens the circle up to the screen's corners, "out"
// closes it. Any other direction keeps the window shut.

#include "com/tessary/graphics/transitions/Transition.h"

namespace com::tessary::graphics::transitions {

class CircleTransition : public Transition {
public:
    // Colour null: black.
    CircleTransition(std::optional<std::string> direction, double duration, std::optional<std::uint32_t> color);

    void start() override;
    void draw(const std::shared_ptr<fw::Graphics>& g) override;
    void cleanup() override;

    std::uint32_t color;
    // Whole pixels (tweened).
    int radius = 0;
    int beginRadius = 0;
    int endRadius = 0;
    std::shared_ptr<fw::BitmapData> circleImg;
    std::shared_ptr<fw::Shape> s;
};

}  // namespace com::tessary::graphics::transitions
