#pragma once
// A scene layer that logs its per-step placement and its tile draws, with
// an overlay the test can read back.

#include "com/tessary/engine/SceneLayer.h"
#include "framework/display/Graphics.h"
#include "support/engine/EventLog.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeSceneLayer final : public com::tessary::engine::SceneLayer {
public:
    FakeSceneLayer(std::string name, EventLogPtr log) : name(std::move(name)), log_(std::move(log)) {}
    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double v) override { x_ = v; }
    void setY(double v) override { y_ = v; }
    double scaleX() const override { return sx_; }
    double scaleY() const override { return sy_; }
    void setScaleX(double s) override { sx_ = s; }
    void setScaleY(double s) override { sy_ = s; }
    void addChild(com::tessary::engine::DisplayObjectPtr child) override { children.push_back(std::move(child)); }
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
    std::vector<com::tessary::engine::DisplayObjectPtr> children;
    double lastCameraX = 0, lastCameraY = 0;
    std::shared_ptr<fw::Graphics> overlay = std::make_shared<fw::Graphics>();
    double scrollFactorX = 1, scrollFactorY = 1;
    bool cameraMoved = false;

private:
    EventLogPtr log_;
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1;
};

}  // namespace testsupport
