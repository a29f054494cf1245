#pragma once
// The engine's root over the game's root sprite; the logical screen size
// comes from whoever decided the screen scaling.

#include "com/tessary/engine/framework/FrameworkBacked.h"
#include "com/tessary/engine/RootSprite.h"

#include <functional>
#include <utility>

namespace fw {
class Sprite;
}

namespace com::tessary::engine {

class FrameworkRootSprite final : public FrameworkBacked<RootSprite> {
public:
    // Game pixels: (width, height).
    using LogicalSize = std::function<std::pair<double, double>()>;
    // The screen set-up for a full-screen state.
    using ScreenSetup = std::function<void(bool full)>;

    FrameworkRootSprite(std::shared_ptr<fw::Sprite> sprite, LogicalSize logicalSize, ScreenSetup screenSetup = {});

    double logicalWidth() const override { return logicalSize_().first; }
    double logicalHeight() const override { return logicalSize_().second; }
    void setMouseEnabled(bool children, bool self) override;
    void setScrollRect(double x, double y, double width, double height) override;
    void initScreen(bool full) override {
        if (screenSetup_) screenSetup_(full);
    }

private:
    LogicalSize logicalSize_;
    ScreenSetup screenSetup_;
};

}  // namespace com::tessary::engine
