/*
 * Implements the child list and transform once for several display doubles. Children are held by
 * shared pointer in list order, and out-of-range indexes are tolerated: reads give null, removals
 * do nothing and insertions are clamped to the nearest end.
 */
#pragma once
// What every fake display node shares: it keeps its position, scale and
// children, and draws nothing. `Base` is the engine interface faked.

#include "com/tessary/engine/SceneNode.h"

#include <algorithm>
#include <vector>

namespace testsupport {

template <class Base>
class FakeNode : public Base {
public:
    int childCount() const override { return static_cast<int>(children.size()); }
    com::tessary::engine::SceneNodePtr childAt(int i) const override {
        return i >= 0 && i < childCount() ? children[static_cast<std::size_t>(i)] : nullptr;
    }
    void insertChildAt(com::tessary::engine::SceneNodePtr child, int i) override {
        children.insert(children.begin() + std::clamp(i, 0, childCount()), std::move(child));
    }
    void moveChildTo(const com::tessary::engine::SceneNodePtr& child, int i) override {
        auto it = std::find(children.begin(), children.end(), child);
        // A node that is not a child is ignored, not added.
        if (it == children.end()) return;
        children.erase(it);
        // The index applies to the list after the removal: moving A to 1 in A, B, C gives B, A, C.
        // The clamp also uses the shortened count, so a large index means last.
        children.insert(children.begin() + std::clamp(i, 0, childCount()), child);
    }
    void removeChildAtIndex(int i) override {
        if (i >= 0 && i < childCount()) children.erase(children.begin() + i);
    }

    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double v) override { x_ = v; }
    void setY(double v) override { y_ = v; }
    double scaleX() const override { return sx_; }
    double scaleY() const override { return sy_; }
    void setScaleX(double s) override { sx_ = s; }
    void setScaleY(double s) override { sy_ = s; }
    void addChild(com::tessary::engine::SceneNodePtr child) override { children.push_back(std::move(child)); }
    // Drops every occurrence of the child, whereas removeChildAtIndex() takes out a single entry.
    void removeChild(const com::tessary::engine::SceneNodePtr& child) override { std::erase(children, child); }

    std::vector<com::tessary::engine::SceneNodePtr> children;

private:
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1;
};

}  // namespace testsupport
