#pragma once
// A node of the display list as far as the engine places it: position,
// scale, children in stacking order (later children lie in front) and the
// vector graphics of a sprite or shape.

#include <memory>

namespace fw {
class DisplayObject;
class Graphics;
}

namespace com::tessary::engine {

class SceneNode {
public:
    virtual ~SceneNode() = default;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void setX(double x) = 0;
    virtual void setY(double y) = 0;
    virtual double scaleX() const = 0;
    virtual double scaleY() const = 0;
    virtual void setScaleX(double s) = 0;
    virtual void setScaleY(double s) = 0;
    virtual void addChild(std::shared_ptr<SceneNode> child) = 0;
    // Does nothing when `child` is not a child of this node.
    virtual void removeChild(const std::shared_ptr<SceneNode>& child) = 0;
    // Null for a node that cannot be drawn into.
    virtual std::shared_ptr<fw::Graphics> graphics() { return nullptr; }
    // The framework display object that shows this node; null for a node
    // of another kind (a test double).
    virtual std::shared_ptr<fw::DisplayObject> displayObject() { return nullptr; }

    // The children by stacking index (0 at the back), as the layer
    // operations rearrange the container of the scene's layers. A node that
    // holds no children answers 0 and null and ignores the changes.
    virtual int childCount() const { return 0; }
    // Null outside 0 .. childCount() - 1.
    virtual std::shared_ptr<SceneNode> childAt(int) const { return nullptr; }
    // The index is clamped to 0 .. childCount().
    virtual void insertChildAt(std::shared_ptr<SceneNode>, int) {}
    // The index is clamped to 0 .. childCount() - 1; nothing for a node
    // that is not a child.
    virtual void moveChildTo(const std::shared_ptr<SceneNode>&, int) {}
    // Nothing outside 0 .. childCount() - 1.
    virtual void removeChildAtIndex(int) {}
};

using SceneNodePtr = std::shared_ptr<SceneNode>;

// Null for a null node too.
inline std::shared_ptr<fw::DisplayObject> displayObjectOf(const SceneNodePtr& node) {
    return node ? node->displayObject() : nullptr;
}

}  // namespace com::tessary::engine
