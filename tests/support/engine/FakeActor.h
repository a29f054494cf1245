#pragma once
// An actor whose steps are logged and whose reactions a test scripts.

#include "com/tessary/engine/SceneActor.h"
#include "support/engine/EventLog.h"

#include <functional>
#include <string>

namespace testsupport {

class FakeActor final : public com::tessary::engine::SceneActor {
public:
    FakeActor(int id, EventLogPtr log) : log_(std::move(log)) {
        ID = id;
        physicsMode = 1;
        cacheWidth = cacheHeight = 32;
    }

    bool hasBody() const override { return body; }
    bool isBodyActive() const override { return body && bodyActive; }
    void innerUpdate(double elapsed, bool flag) override {
        ++updates;
        if (log_) log_->add("actor " + std::to_string(ID) + (flag ? " region" : ""));
        if (onUpdate) onUpdate();
    }
    void updateDrawingMatrix() override { ++matrixUpdates; }
    void setLocation(double x, double y) override {
        realX = x;
        realY = y;
    }
    void pause() override {
        if (pausable) paused = true;
    }
    void unpause() override {
        if (pausable) paused = false;
    }
    bool animationNeedsUpdate() const override { return frameChanged; }
    void showAnimationFrame(bool smoothing) override {
        frameChanged = false;
        ++framesShown;
        lastSmoothing = smoothing;
    }

    void setBodyAlwaysActive(bool on) override { bodyAlwaysActive = on; }

    bool body = false;
    bool bodyAlwaysActive = false;
    bool bodyActive = true;
    bool pausable = true;
    bool frameChanged = false;
    bool lastSmoothing = false;
    int updates = 0;
    int matrixUpdates = 0;
    int framesShown = 0;
    std::function<void()> onUpdate;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
