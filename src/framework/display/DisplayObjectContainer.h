#pragma once
// A display object with children, drawn in index order (0 first, so later
// children cover earlier ones).

#include "framework/display/DisplayObject.h"

#include <algorithm>
#include <vector>

namespace fw {

class DisplayObjectContainer;
using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // On top; a child of another parent leaves that parent first.
    DisplayObjectPtr addChild(const DisplayObjectPtr& child);
    // The index is clamped to [0, numChildren].
    DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
    // Null when `child` is not a child of this container.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChildAt(int index);
    // Whether removeChild then addChild of `child` would change nothing but
    // this container's version: it is the top child here and no listener
    // would hear it go or come.
    bool readdWouldBeUnheard(const DisplayObject& child) const;
    // Removes children from `begin` to `end` inclusive (end -1: to the last).
    void removeChildren(int begin = 0, int end = 0x7fffffff);
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    // -1 when not a child.
    int getChildIndex(const DisplayObjectPtr& child) const;
    // The same, for a child known by reference (no count change).
    int indexOfChild(const DisplayObject& child) const;
    void setChildIndex(const DisplayObjectPtr& child, int index);
    void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    void swapChildrenAt(int a, int b);
    int get_numChildren() const { return static_cast<int>(children_.size() - holes_); }
    // True for this container itself and for any descendant.
    bool contains(const DisplayObjectPtr& child) const;
    bool get_mouseChildren() const { return mouseChildren_; }
    bool set_mouseChildren(bool v) { return mouseChildren_ = v; }

    const std::vector<DisplayObjectPtr>& children() const {
        squeeze();
        return children_;
    }
    // Every child in order, for walks that need no positions: the holes
    // removals left are passed over rather than squeezed out.
    template <class F>
    void forEachChild(F&& f) const {
        for (const auto& c : children_)
            if (c) f(c);
    }

    void localBounds(Bounds& out, bool withStrokes) override;

private:
    void detach(std::size_t slot);
    // The child's slot in children_, -1 when it is none of ours.
    std::ptrdiff_t slotOf(const DisplayObject& child) const;
    // Holes in the slots below `slot`: a slot less them is a position.
    std::size_t holesBelow(std::size_t slot) const;
    // Takes the holes out, keeping the order: before anything but a look
    // for a child's position or a step past its neighbour goes by position.
    void squeeze() const {
        if (holes_ > 0) squeezeHoles();
    }
    void squeezeHoles() const;
    // Children from `slot` on may have moved.
    void moved(std::size_t slot) const { counted_ = std::min(counted_, slot); }

    // In drawing order; a removed child leaves a hole (null) rather than
    // moving every child above it, so taking one actor out of a layer of
    // hundreds neither shifts nor recounts them. The last slot is never a
    // hole.
    mutable std::vector<DisplayObjectPtr> children_;
    mutable std::size_t holes_ = 0;
    // No hole below this slot.
    mutable std::size_t firstHole_ = 0;
    // Children below this slot know their slot.
    mutable std::size_t counted_ = 0;
    bool mouseChildren_ = true;
};

}  // namespace fw
