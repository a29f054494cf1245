#pragma once
// The root sprite with a logical size the test chooses.

#include "com/tessary/engine/RootSprite.h"
#include "support/engine/FakeNode.h"

#include <array>
#include <string>
#include <vector>

namespace testsupport {

class FakeRootSprite final : public FakeNode<com::tessary::engine::RootSprite> {
public:
    FakeRootSprite(double width, double height) : width(width), height(height) {}
    double logicalWidth() const override { return width; }
    double logicalHeight() const override { return height; }
    void setMouseEnabled(bool c, bool s) override { mouseChildren = c, mouseEnabled = s; }
    void setScrollRect(double x, double y, double w, double h) override { scrollRect = {x, y, w, h}; }

    double width, height;
    bool mouseChildren = true, mouseEnabled = true;
    std::array<double, 4> scrollRect{};
};

}  // namespace testsupport
