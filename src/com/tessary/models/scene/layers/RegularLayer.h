#pragma once
// The common base of scene layers: a display container with the layer's
// identity, drawing order and scroll factors, moved with the camera once per
// step through updatePosition.

#include "com/tessary/engine/SceneLayer.h"
#include "framework/display/Sprite.h"
#include "runtime/Dynamic.h"

#include <string>

namespace com::tessary::models::scene::layers {

class RegularLayer : public fw::Sprite, public engine::SceneLayer {
public:
    RegularLayer() : RegularLayer(0, "", 0, 0, 0, 1, rt::Dynamic()) {}
    // `opacity` goes to the display alpha (clamped there), not into the
    // `opacity` field; a null blend mode is the normal one.
    RegularLayer(int ID, std::string layerName, int order, double scrollFactorX, double scrollFactorY, double opacity,
                 const rt::Dynamic& blendMode);

    // Camera top-left in scaled pixels, elapsed milliseconds. Does nothing here.
    void updatePosition(double x, double y, double elapsed) override;

    // The engine's view of the layer as a display node.
    double x() const override { return get_x(); }
    double y() const override { return get_y(); }
    void setX(double v) override { set_x(v); }
    void setY(double v) override { set_y(v); }
    double scaleX() const override { return get_scaleX(); }
    double scaleY() const override { return get_scaleY(); }
    void setScaleX(double s) override { set_scaleX(s); }
    void setScaleY(double s) override { set_scaleY(s); }
    // Adds `child` when a framework display object stands behind it; others
    // are ignored.
    void addChild(std::shared_ptr<engine::SceneNode> child) override;
    using fw::DisplayObjectContainer::addChild;
    // Takes out what addChild put in, wherever under the layer it went.
    void removeChild(const std::shared_ptr<engine::SceneNode>& child) override;
    using fw::DisplayObjectContainer::removeChild;
    // The layer is its own framework display object.
    std::shared_ptr<fw::DisplayObject> displayObject() override;
    std::shared_ptr<fw::Graphics> graphics() override { return get_graphics(); }
    double getScrollFactorX() const override { return scrollFactorX; }
    double getScrollFactorY() const override { return scrollFactorY; }
    int getLayerID() const override { return ID; }
    std::string getLayerName() const override { return layerName; }
    int getOrder() const override { return order; }
    void setOrder(int o) override { order = o; }
    void setScrollFactors(double x, double y) override {
        scrollFactorX = x;
        scrollFactorY = y;
    }

    int ID = 0;
    std::string layerName;
    int order = 0;
    double scrollFactorX = 0;
    double scrollFactorY = 0;
    // Reachable by name only; the visible opacity is the display alpha.
    double opacity = 0;
};

using RegularLayerPtr = std::shared_ptr<RegularLayer>;

}  // namespace com::tessary::models::scene::layers
