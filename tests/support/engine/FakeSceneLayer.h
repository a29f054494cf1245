#pragma once
// A scene layer that logs its per-step placement and its tile draws, with
// an overlay the test can read back.

#include "com/tessary/engine/SceneLayer.h"
#include "framework/display/Graphics.h"
#include "support/engine/FakeNode.h"
#include "support/engine/EventLog.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeSceneLayer final : public FakeNode<com::tessary::engine::SceneLayer> {
public:
    FakeSceneLayer(std::string name, EventLogPtr log) : name(std::move(name)), log_(std::move(log)) {}
    void updatePosition(double cx, double cy, double) override {
        lastCameraX = cx, lastCameraY = cy;
        if (log_) log_->add("layer " + name);
    }
    std::shared_ptr<fw::Graphics> overlayGraphics() override { return overlay; }
    double getScrollFactorX() const override { return scrollFactorX; }
    double getScrollFactorY() const override { return scrollFactorY; }
    bool isCameraMoved() const override { return cameraMoved; }
    void setCameraMoved(bool moved) override { cameraMoved = moved; }
    void drawTiles(int x, int y) override {
        if (log_) log_->add("tiles " + name + " " + std::to_string(x) + "," + std::to_string(y));
    }

    std::string name;
    double lastCameraX = 0, lastCameraY = 0;
    std::shared_ptr<fw::Graphics> overlay = std::make_shared<fw::Graphics>();
    double scrollFactorX = 1, scrollFactorY = 1;
    bool cameraMoved = false;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
