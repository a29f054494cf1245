#pragma once
// Covers the screen with a colour around a centred rectangular window onto
// the live scene: "in" opens the window from nothing to the whole screen,
// "out" closes it.

#include "com/tessary/graphics/transitions/Transition.h"

namespace com::tessary::graphics::transitions {

class RectangleTransition : public Transition {
public:
    // Any direction but "in" or "out" is traced and complete at once.
    RectangleTransition(std::optional<std::string> direction, double duration, std::uint32_t color);

    void start() override;
    void draw(const std::shared_ptr<fw::Graphics>& g) override;
    void cleanup() override;

    std::shared_ptr<fw::BitmapData> rectangleImg;
    std::shared_ptr<fw::Graphics> graphics;
    std::uint32_t color;
    // Window size in whole pixels (tweened).
    int width = 0;
    int height = 0;
    int beginWidth = 0;
    int endWidth = 0;
    int beginHeight = 0;
    int endHeight = 0;
    std::shared_ptr<fw::Shape> rect;
};

}  // namespace com::tessary::graphics::transitions
