/*
 * Joins a layer's identity and scroll values to a framework sprite, and lets the engine add and
 * remove children through its own node type. Both child calls first translate the engine node into
 * the display object behind it and do nothing when there is none.
 */
#include "com/tessary/models/scene/layers/RegularLayer.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene::layers {

RegularLayer::RegularLayer(int ID, std::string layerName, int order, double scrollFactorX, double scrollFactorY, double opacity,
                           const rt::Dynamic& blendMode)
    : ID(ID), layerName(std::move(layerName)), order(order), scrollFactorX(scrollFactorX), scrollFactorY(scrollFactorY) {
    set_alpha(opacity);
    set_blendMode(blendMode);
}

void RegularLayer::updatePosition(double, double, double) {}

std::shared_ptr<fw::DisplayObject> RegularLayer::displayObject() { return std::static_pointer_cast<fw::DisplayObject>(self()); }

void RegularLayer::addChild(std::shared_ptr<engine::SceneNode> child) {
    // The qualified name picks the container's own addChild for the translated node.
    if (auto node = engine::displayObjectOf(child)) fw::DisplayObjectContainer::addChild(node);
}

void RegularLayer::removeChild(const std::shared_ptr<engine::SceneNode>& child) {
    auto node = engine::displayObjectOf(child);
    // The layer itself is ruled out first: if contains counts the container as its own content,
    // the layer would otherwise be taken out of its parent.
    if (!node || node.get() == static_cast<fw::DisplayObject*>(this) || !contains(node)) return;
    // Removal goes through the node's direct parent, since contains also accepts nodes nested
    // deeper than the layer's own children.
    if (auto* parent = node->parentPointer()) parent->removeChild(node);
}

namespace {
const bool registered = rt::ClassBuilder<RegularLayer>("com.tessary.models.scene.layers.RegularLayer", "openfl.display.Sprite")
                            .constructor<int, std::string, int, double, double, double, rt::Dynamic>()
                            .field<&RegularLayer::ID>("ID")
                            .field<&RegularLayer::layerName>("layerName")
                            .field<&RegularLayer::order>("order")
                            .field<&RegularLayer::scrollFactorX>("scrollFactorX")
                            .field<&RegularLayer::scrollFactorY>("scrollFactorY")
                            .field<&RegularLayer::opacity>("opacity")
                            .method<&RegularLayer::updatePosition>("updatePosition")
                            .done();
}

}  // namespace com::tessary::models::scene::layers
