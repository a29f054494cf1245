#include "com/tessary/models/scene/layers/RegularLayer.h"

#include "com/tessary/engine/FrameworkNode.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene::layers {

RegularLayer::RegularLayer(int ID, std::string layerName, int order, double scrollFactorX, double scrollFactorY, double opacity,
                           const rt::Dynamic& blendMode)
    : ID(ID), layerName(std::move(layerName)), order(order), scrollFactorX(scrollFactorX), scrollFactorY(scrollFactorY) {
    set_alpha(opacity);
    set_blendMode(blendMode);
}

void RegularLayer::updatePosition(double, double, double) {}

void RegularLayer::addChild(std::shared_ptr<engine::DisplayObject> child) {
    if (auto node = engine::FrameworkNode::unwrap(child)) fw::DisplayObjectContainer::addChild(node);
}

void RegularLayer::removeChild(const std::shared_ptr<engine::DisplayObject>& child) {
    auto node = engine::FrameworkNode::unwrap(child);
    if (!node || node.get() == static_cast<fw::DisplayObject*>(this) || !contains(node)) return;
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
