/*
 * The constructor puts the overlay into the HUD sprite first, because addChild places each node by
 * the overlay's index.
 */
#include "com/tessary/engine/FrameworkHudLayer.h"

#include "framework/display/Sprite.h"

namespace com::tessary::engine {

FrameworkHudLayer::FrameworkHudLayer() : FrameworkBacked(std::make_shared<fw::Sprite>()), overlay_(std::make_shared<fw::Sprite>()) {
    object()->set_name("__hud__");
    std::static_pointer_cast<fw::Sprite>(object())->addChild(overlay_);
}

// Scroll factors 0: the camera does not move it.
void FrameworkHudLayer::updatePosition(double, double, double) {
    object()->set_x(0);
    object()->set_y(0);
}

std::shared_ptr<fw::Graphics> FrameworkHudLayer::overlayGraphics() { return overlay_->get_graphics(); }

void FrameworkHudLayer::addChild(std::shared_ptr<DisplayObject> child) {
    auto hud = std::static_pointer_cast<fw::Sprite>(object());
    auto node = unwrap(child);
    if (!node) return;
    // Inserting at the overlay's index pushes it up: with the overlay at 2, a new actor takes 2
    // and the overlay 3.
    hud->addChildAt(node, hud->getChildIndex(overlay_));
}

}  // namespace com::tessary::engine
