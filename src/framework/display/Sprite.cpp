/*
 * Joins a drawing of its own to a container's children, so the bounds cover both and edits to the
 * drawing reach the sprite as its owner.
 */
#include "framework/display/Sprite.h"

#include "runtime/ClassBuilder.h"

namespace fw {

Sprite::Sprite() : graphics_(std::make_shared<Graphics>()) { graphics_->setOwner(this); }

// A drawing still held elsewhere must not report to a destroyed sprite.
Sprite::~Sprite() { graphics_->setOwner(nullptr); }

void Sprite::localBounds(Bounds& out, bool withStrokes) {
    graphics_->bounds(out, withStrokes);
    DisplayObjectContainer::localBounds(out, withStrokes);
}

static const bool registered = rt::ClassBuilder<Sprite>("openfl.display.Sprite", "openfl.display.DisplayObjectContainer")
                                   .method<&Sprite::get_graphics>("get_graphics")
                                   .method<&Sprite::get_buttonMode>("get_buttonMode")
                                   .method<&Sprite::set_buttonMode>("set_buttonMode")
                                   .done();

}  // namespace fw
