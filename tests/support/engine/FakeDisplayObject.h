/*
 * Holds display state in plain fields without drawing or computing anything from it. Setters store
 * values unchanged, children collect in the order added, and a new node sits at 0,0 with scale 1.
 */
#pragma once
// A display node that only keeps its position, scale, children and graphics.

#include "com/tessary/engine/DisplayObject.h"
#include "framework/display/Graphics.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeDisplayObject : public com::tessary::engine::DisplayObject {
public:
    explicit FakeDisplayObject(std::string name = {}) : name(std::move(name)) {}
    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double v) override { x_ = v; }
    void setY(double v) override { y_ = v; }
    double scaleX() const override { return sx_; }
    double scaleY() const override { return sy_; }
    void setScaleX(double s) override { sx_ = s; }
    void setScaleY(double s) override { sy_ = s; }
    // Appends without checking for null or duplicates, and the child is told nothing about its
    // parent.
    void addChild(com::tessary::engine::DisplayObjectPtr child) override { children.push_back(std::move(child)); }
    std::shared_ptr<fw::Graphics> graphics() override { return graphics_; }

    std::string name;
    std::vector<com::tessary::engine::DisplayObjectPtr> children;

private:
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1;
    // Created with the node and shared by every graphics() call, so drawing done through one
    // result is visible through the next.
    std::shared_ptr<fw::Graphics> graphics_ = std::make_shared<fw::Graphics>();
};

}  // namespace testsupport
