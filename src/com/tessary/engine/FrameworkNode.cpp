/*
 * Carries child operations on engine display nodes over to the framework objects behind them.
 * Calls that take a child unwrap it first, and do nothing when it has no framework object or this
 * node's own object is no container. Index handling differs: lookup and removal ignore an index
 * out of range, moving clamps it, and insertion passes it on unchanged.
 */
#include "com/tessary/engine/FrameworkNode.h"

#include "com/tessary/engine/DisplayObject.h"
#include "framework/display/DisplayObject.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"

namespace com::tessary::engine {

// A null node fails both casts and comes out as null, which callers test before touching the
// container.
std::shared_ptr<fw::DisplayObject> FrameworkNode::unwrap(const std::shared_ptr<DisplayObject>& node) {
    if (auto* backed = dynamic_cast<FrameworkNode*>(node.get())) return backed->object_;
    // Scene layers are framework sprites and engine nodes at once.
    return std::dynamic_pointer_cast<fw::DisplayObject>(node);
}

void FrameworkNode::addFrameworkChild(const std::shared_ptr<DisplayObject>& child) {
    auto container = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(object_);
    auto fwChild = unwrap(child);
    if (container && fwChild) container->addChild(fwChild);
}

void FrameworkNode::removeFrameworkChild(const std::shared_ptr<DisplayObject>& child) {
    auto container = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(object_);
    auto fwChild = unwrap(child);
    if (container && fwChild) container->removeChild(fwChild);
}

// Null for an object that is neither a sprite nor a shape.
std::shared_ptr<fw::Graphics> FrameworkNode::graphicsOf(const std::shared_ptr<fw::DisplayObject>& object) {
    if (auto sprite = std::dynamic_pointer_cast<fw::Sprite>(object)) return sprite->get_graphics();
    if (auto shape = std::dynamic_pointer_cast<fw::Shape>(object)) return shape->get_graphics();
    return nullptr;
}

namespace {
std::shared_ptr<fw::DisplayObjectContainer> containerOf(const std::shared_ptr<fw::DisplayObject>& object) {
    return std::dynamic_pointer_cast<fw::DisplayObjectContainer>(object);
}
}  // namespace

int FrameworkNode::frameworkChildCount() const {
    auto container = containerOf(object_);
    return container ? container->get_numChildren() : 0;
}

// Null can also mean that the child at a valid index is a plain framework object, so it does not
// mark the end of the children.
std::shared_ptr<DisplayObject> FrameworkNode::frameworkChildAt(int index) const {
    auto container = containerOf(object_);
    if (!container || index < 0 || index >= container->get_numChildren()) return nullptr;
    // Scene layers are framework sprites and engine nodes at once.
    return std::dynamic_pointer_cast<DisplayObject>(container->getChildAt(index));
}

void FrameworkNode::insertFrameworkChildAt(const std::shared_ptr<DisplayObject>& child, int index) {
    auto container = containerOf(object_);
    auto fwChild = unwrap(child);
    if (container && fwChild) container->addChildAt(fwChild, index);
}

void FrameworkNode::moveFrameworkChildTo(const std::shared_ptr<DisplayObject>& child, int index) {
    auto container = containerOf(object_);
    auto fwChild = unwrap(child);
    // A child that is not in this container is left alone, so a move never adds one.
    if (!container || !fwChild || container->getChildIndex(fwChild) < 0) return;
    const int last = container->get_numChildren() - 1;
    // With four children, last is 3: index 9 becomes 3 and -2 becomes 0.
    container->setChildIndex(fwChild, index < 0 ? 0 : index > last ? last : index);
}

void FrameworkNode::removeFrameworkChildAt(int index) {
    auto container = containerOf(object_);
    if (container && index >= 0 && index < container->get_numChildren()) container->removeChildAt(index);
}

}  // namespace com::tessary::engine
