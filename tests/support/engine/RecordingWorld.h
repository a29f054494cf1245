/*
 * Simulates nothing: a step only logs its name and keeps its arguments, so bodies do not move.
 * Gravity and the continuous switch read back just what was last set. The log pointer must not be
 * null, because the logging calls use it unchecked.
 */
#pragma once
// A physics world that logs its step and keeps its gravity and switch.

#include "com/tessary/engine/PhysicsWorld.h"
#include "support/engine/EventLog.h"

#include <string>

namespace testsupport {

class RecordingWorld final : public com::tessary::engine::PhysicsWorld {
public:
    explicit RecordingWorld(EventLogPtr log) : log_(std::move(log)) {}
    void step(double dt, int vi, int pi) override {
        log_->add("world.step");
        // Each step overwrites these, so they describe the latest one; count the log entries to
        // learn how many ran.
        lastStep = dt, velocityIterations = vi, positionIterations = pi;
    }
    void clearForces() override { log_->add("world.clearForces"); }
    void drawDebugData() override { log_->add("world.drawDebugData"); }
    double gravityX() const override { return gravity[0]; }
    double gravityY() const override { return gravity[1]; }
    void setGravity(double x, double y) override { gravity[0] = x, gravity[1] = y; }
    bool continuousPhysics() const override { return continuous; }
    void setContinuousPhysics(bool on) override { continuous = on; }
    // x first, then y.
    double gravity[2] = {0, 0};
    bool continuous = false;
    double lastStep = 0;
    int velocityIterations = 0, positionIterations = 0;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
