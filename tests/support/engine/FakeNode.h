#pragma once
// What every fake display node shares: it keeps its position, scale and
// children, and draws nothing. `Base` is the engine interface faked.

#include "com/tessary/engine/DisplayObject.h"

#include <vector>

namespace testsupport {

template <class Base>
class FakeNode : public Base {
public:
    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double v) override { x_ = v; }
    void setY(double v) override { y_ = v; }
    double scaleX() const override { return sx_; }
    double scaleY() const override { return sy_; }
    void setScaleX(double s) override { sx_ = s; }
    void setScaleY(double s) override { sy_ = s; }
    void addChild(com::tessary::engine::DisplayObjectPtr child) override { children.push_back(std::move(child)); }
    void removeChild(const com::tessary::engine::DisplayObjectPtr& child) override { std::erase(children, child); }

    std::vector<com::tessary::engine::DisplayObjectPtr> children;

private:
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1;
};

}  // namespace testsupport
