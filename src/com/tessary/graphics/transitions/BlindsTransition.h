#pragma once
// Vertical coloured blinds, one per equal slot across the screen: "out"
// blinds grow rightwards from each slot's left edge until they meet, "in"
// blinds shrink towards each slot's right edge.

#include "com/tessary/graphics/transitions/Transition.h"

namespace fw {
class Rectangle;
}

namespace com::tessary::graphics::transitions {

class BlindsTransition : public Transition {
public:
    // Blinds null: 10. Any direction but "in" or "out" is traced and
    // complete at once.
    BlindsTransition(std::optional<std::string> direction, double duration, std::optional<int> numBlinds, std::uint32_t color);

    void start() override;
    void draw(const std::shared_ptr<fw::Graphics>& g) override;
    void cleanup() override;

    std::uint32_t color;
    int numBlinds;
    // Pixels (tweened).
    double blindWidth = 0;
    double beginBlindWidth = 0;
    double endBlindWidth = 0;
    std::shared_ptr<fw::Rectangle> blindRect;
    std::shared_ptr<fw::Shape> rect;
    std::shared_ptr<fw::Graphics> graphics;

private:
    // The width of one slot.
    double slotWidth() const { return screenW() / numBlinds; }
};

}  // namespace com::tessary::graphics::transitions
