#pragma once
// A grid of circles, one placed at random in each square cell, growing
// until they cover their cells: "in" shows the live scene through them over
// a coloured screen, "out" draws them in the colour over the live scene.
// Any other direction draws nothing.

#include "com/tessary/graphics/transitions/Transition.h"
#include "runtime/Array.h"

namespace com::tessary::graphics::transitions {

class BubblesTransition : public Transition {
public:
    // Bubbles asked for null: 50; colour null: black. The grid keeps at
    // most that many.
    BubblesTransition(std::optional<std::string> direction, double duration, std::optional<int> numBubbles,
                      std::optional<std::uint32_t> color);

    void start() override;
    void draw(const std::shared_ptr<fw::Graphics>& g) override;
    void cleanup() override;

    std::uint32_t color;
    int numBubbles;
    // Pixels (tweened).
    double radius = 0;
    double beginRadius = 0;
    double endRadius = 0;
    std::shared_ptr<fw::Shape> rect;
    std::shared_ptr<fw::Graphics> graphics;
    std::shared_ptr<fw::BitmapData> drawBitmap;
    // Centres (points), in drawing order.
    rt::ArrayPtr bubblePositions;
    int screenWidth = 0;
    int screenHeight = 0;
};

}  // namespace com::tessary::graphics::transitions
