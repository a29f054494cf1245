/*
 * Writes the forwarding code once as a template, so that different engine interfaces can share it.
 * Position and scale go straight to the wrapped object's getters and setters, while child
 * operations go through the helpers inherited from FrameworkNode. This class caches none of these
 * values, so a change made directly on the framework object shows in the next read.
 */
#pragma once
// The engine's display node operations carried out on a framework object;
// Base is the engine interface (SceneNode, RootSprite, SceneLayer).

#include "com/tessary/engine/framework/FrameworkNode.h"
#include "framework/display/DisplayObject.h"

namespace com::tessary::engine {

// Base needs a default constructor, since none is called explicitly below, and has to declare each
// overridden method as virtual with a matching signature, or the build fails.
template <class Base>
class FrameworkBacked : public Base, public FrameworkNode {
public:
    explicit FrameworkBacked(std::shared_ptr<fw::DisplayObject> object) : FrameworkNode(std::move(object)) {}

    double x() const override { return object()->get_x(); }
    double y() const override { return object()->get_y(); }
    void setX(double x) override { object()->set_x(x); }
    void setY(double y) override { object()->set_y(y); }
    double scaleX() const override { return object()->get_scaleX(); }
    double scaleY() const override { return object()->get_scaleY(); }
    void setScaleX(double s) override { object()->set_scaleX(s); }
    void setScaleY(double s) override { object()->set_scaleY(s); }
    void addChild(std::shared_ptr<SceneNode> child) override { addFrameworkChild(child); }
    void removeChild(const std::shared_ptr<SceneNode>& child) override { removeFrameworkChild(child); }
    std::shared_ptr<fw::Graphics> graphics() override { return graphicsOf(object()); }
    std::shared_ptr<fw::DisplayObject> displayObject() override { return object(); }
    int childCount() const override { return frameworkChildCount(); }
    std::shared_ptr<SceneNode> childAt(int index) const override { return frameworkChildAt(index); }
    void insertChildAt(std::shared_ptr<SceneNode> child, int index) override { insertFrameworkChildAt(child, index); }
    void moveChildTo(const std::shared_ptr<SceneNode>& child, int index) override { moveFrameworkChildTo(child, index); }
    void removeChildAtIndex(int index) override { removeFrameworkChildAt(index); }
};

}  // namespace com::tessary::engine
