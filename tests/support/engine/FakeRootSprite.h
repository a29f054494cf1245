#pragma once
// The root sprite with a logical size the test chooses.

#include "com/tessary/engine/RootSprite.h"

#include <array>
#include <string>
#include <vector>

namespace testsupport {

class FakeRootSprite final : public com::tessary::engine::RootSprite {
public:
    FakeRootSprite(double width, double height) : width(width), height(height) {}
    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double v) override { x_ = v; }
    void setY(double v) override { y_ = v; }
    double scaleX() const override { return sx_; }
    double scaleY() const override { return sy_; }
    void setScaleX(double s) override { sx_ = s; }
    void setScaleY(double s) override { sy_ = s; }
    void addChild(com::tessary::engine::DisplayObjectPtr child) override { children.push_back(std::move(child)); }
    double logicalWidth() const override { return width; }
    double logicalHeight() const override { return height; }
    void setMouseEnabled(bool c, bool s) override { mouseChildren = c, mouseEnabled = s; }
    void setScrollRect(double x, double y, double w, double h) override { scrollRect = {x, y, w, h}; }

    double width, height;
    std::vector<com::tessary::engine::DisplayObjectPtr> children;
    bool mouseChildren = true, mouseEnabled = true;
    std::array<double, 4> scrollRect{};

private:
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1;
};

}  // namespace testsupport
