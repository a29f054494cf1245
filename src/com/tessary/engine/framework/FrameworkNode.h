#pragma once
// What every framework-backed engine display node has: the framework object
// it stands for. Children handed to such a node are found through it.

#include <memory>

namespace fw {
class DisplayObject;
class Graphics;
}

namespace com::tessary::engine {

class SceneNode;

class FrameworkNode {
public:
    explicit FrameworkNode(std::shared_ptr<fw::DisplayObject> object) : object_(std::move(object)) {}
    virtual ~FrameworkNode() = default;

    const std::shared_ptr<fw::DisplayObject>& object() const { return object_; }
    // Adds the child's framework object under this node's, when this one is
    // a container and the child is framework-backed.
    void addFrameworkChild(const std::shared_ptr<SceneNode>& child);
    // Takes the child's framework object out again when it is a child here.
    void removeFrameworkChild(const std::shared_ptr<SceneNode>& child);
    // The vector graphics of a framework sprite or shape; null for others.
    static std::shared_ptr<fw::Graphics> graphicsOf(const std::shared_ptr<fw::DisplayObject>& object);

    // The children of this node's framework container by index; a child
    // that is no engine node (an image a script attached) reads as null.
    int frameworkChildCount() const;
    std::shared_ptr<SceneNode> frameworkChildAt(int index) const;
    void insertFrameworkChildAt(const std::shared_ptr<SceneNode>& child, int index);
    void moveFrameworkChildTo(const std::shared_ptr<SceneNode>& child, int index);
    void removeFrameworkChildAt(int index);

private:
    std::shared_ptr<fw::DisplayObject> object_;
};

}  // namespace com::tessary::engine
