#pragma once
// Redraws the live scene as square blocks of one colour each, the block
// size moving in whole pixels from the begin to the end size; at size 1 it
// leaves the shape as it last drew it.

#include "com/tessary/graphics/transitions/Transition.h"

namespace fw {
class Rectangle;
}

namespace com::tessary::graphics::transitions {

class PixelizeTransition : public Transition {
public:
    PixelizeTransition(double duration, int beginPixelSize, int endPixelSize);

    void start() override;
    void draw(const std::shared_ptr<fw::Graphics>& g) override;
    void cleanup() override;

    // Pixels (tweened).
    int pixelSize;
    int beginPixelSize;
    int endPixelSize;
    std::shared_ptr<fw::Shape> rect;
    std::shared_ptr<fw::Graphics> graphics;
    std::shared_ptr<fw::BitmapData> srcImg;
    // Blocks across and down this frame.
    int c = 0;
    int r = 0;
    // How far the blocks reach past the screen, pixels.
    int xOverflow = 0;
    int yOverflow = 0;
    std::shared_ptr<fw::Rectangle> pixelRect;
    int halfSize = 0;
};

}  // namespace com::tessary::graphics::transitions
