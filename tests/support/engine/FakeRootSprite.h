#pragma once
// The root sprite with a logical size the test chooses.

#include "com/tessary/engine/RootSprite.h"
#include "support/engine/FakeNode.h"

#include <array>
#include <functional>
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
    void initScreen(bool full) override {
        screenSetups.push_back(full);
        if (onInitScreen) onInitScreen(full);
    }

    double width, height;
    bool mouseChildren = true, mouseEnabled = true;
    std::array<double, 4> scrollRect{};
    std::vector<bool> screenSetups;
    // What the screen set-up changes (the logical size, Engine::SCALE).
    std::function<void(bool)> onInitScreen;
};

}  // namespace testsupport
