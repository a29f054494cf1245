#pragma once
// A physics world that logs its step.

#include "com/tessary/engine/PhysicsWorld.h"
#include "support/engine/EventLog.h"

#include <string>

namespace testsupport {

class RecordingWorld final : public com::tessary::engine::PhysicsWorld {
public:
    explicit RecordingWorld(EventLogPtr log) : log_(std::move(log)) {}
    void step(double dt, int vi, int pi) override {
        log_->add("world.step");
        lastStep = dt, velocityIterations = vi, positionIterations = pi;
    }
    void clearForces() override { log_->add("world.clearForces"); }
    void drawDebugData() override { log_->add("world.drawDebugData"); }
    double lastStep = 0;
    int velocityIterations = 0, positionIterations = 0;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
