/*
 * Mirrors engine tree edits onto the framework's display list. A child node is resolved to its
 * framework object with displayObjectOf, and this node's own object is cast to a container; when
 * either gives null the edit is dropped without error. Indices are positions in the framework
 * container, so lookups by index have to cast the found object back to an engine node.
 */
#include "com/tessary/engine/framework/FrameworkNode.h"

#include "com/tessary/engine/SceneNode.h"
#include "framework/display/DisplayObject.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"

namespace com::tessary::engine {

void FrameworkNode::addFrameworkChild(const std::shared_ptr<SceneNode>& child) {
    auto container = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(object_);
    auto fwChild = displayObjectOf(child);
    if (container && fwChild) container->addChild(fwChild);
}

void FrameworkNode::removeFrameworkChild(const std::shared_ptr<SceneNode>& child) {
    auto container = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(object_);
    auto fwChild = displayObjectOf(child);
    if (container && fwChild) container->removeChild(fwChild);
}

// The casts are tried in turn, sprite first, and a null object fails both and gives null.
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

std::shared_ptr<SceneNode> FrameworkNode::frameworkChildAt(int index) const {
    auto container = containerOf(object_);
    if (!container || index < 0 || index >= container->get_numChildren()) return nullptr;
    // Scene layers are framework sprites and engine nodes at once.
    return std::dynamic_pointer_cast<SceneNode>(container->getChildAt(index));
}

// Unlike a move, an insert passes the index on unclamped, so the caller must supply one that
// addChildAt accepts.
void FrameworkNode::insertFrameworkChildAt(const std::shared_ptr<SceneNode>& child, int index) {
    auto container = containerOf(object_);
    auto fwChild = displayObjectOf(child);
    if (container && fwChild) container->addChildAt(fwChild, index);
}

void FrameworkNode::moveFrameworkChildTo(const std::shared_ptr<SceneNode>& child, int index) {
    auto container = containerOf(object_);
    auto fwChild = displayObjectOf(child);
    // Past this check the container holds at least the child itself, so last is 0 or more and the
    // clamp below has a valid target.
    if (!container || !fwChild || container->getChildIndex(fwChild) < 0) return;
    const int last = container->get_numChildren() - 1;
    // With 3 children last is 2, so an index of 7 becomes 2 and -4 becomes 0.
    container->setChildIndex(fwChild, index < 0 ? 0 : index > last ? last : index);
}

void FrameworkNode::removeFrameworkChildAt(int index) {
    auto container = containerOf(object_);
    if (container && index >= 0 && index < container->get_numChildren()) container->removeChildAt(index);
}

}  // namespace com::tessary::engine
