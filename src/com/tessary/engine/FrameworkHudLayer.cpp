#include "com/tessary/engine/FrameworkHudLayer.h"

#include "framework/display/Sprite.h"

namespace com::tessary::engine {

FrameworkHudLayer::FrameworkHudLayer() : FrameworkBacked(std::make_shared<fw::Sprite>()) { object()->set_name("__hud__"); }

// Scroll factors 0: the camera does not move it.
void FrameworkHudLayer::updatePosition(double, double, double) {
    object()->set_x(0);
    object()->set_y(0);
}

}  // namespace com::tessary::engine
