/*
 * Applies the engine root's mouse and clipping settings to the framework sprite it was built over.
 * The size and screen callbacks are only stored here and run when asked for.
 */
#include "com/tessary/engine/framework/FrameworkRootSprite.h"

#include "framework/display/Sprite.h"
#include "framework/geom/Rectangle.h"

namespace com::tessary::engine {

FrameworkRootSprite::FrameworkRootSprite(std::shared_ptr<fw::Sprite> sprite, LogicalSize logicalSize, ScreenSetup screenSetup)
    : FrameworkBacked(std::move(sprite)), logicalSize_(std::move(logicalSize)), screenSetup_(std::move(screenSetup)) {}

void FrameworkRootSprite::setMouseEnabled(bool children, bool self) {
    // The static cast relies on the constructor taking nothing but an fw::Sprite.
    auto sprite = std::static_pointer_cast<fw::Sprite>(object());
    sprite->set_mouseChildren(children);
    sprite->set_mouseEnabled(self);
}

void FrameworkRootSprite::setScrollRect(double x, double y, double width, double height) {
    object()->set_scrollRect(std::make_shared<fw::Rectangle>(x, y, width, height));
}

}  // namespace com::tessary::engine
