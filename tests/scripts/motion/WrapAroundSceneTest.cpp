// Wrapping: an actor wholly beyond the margin line near an edge comes back
// just inside the margin line near the opposite one, in the scene of 640 by
// 360 pixels; its velocity is left alone.

#include "com/tessary/models/Actor.h"
#include "scripts/motion/MotionFixture.h"
#include "scripts/motion/MotionGame.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrap_around_scene_test {

namespace {

using testsupport::ScriptBench;
using namespace motiontest;

TEST(WrapAroundScene, Cases) {
    struct Case {
        const char* name;
        double x, y;         // placed at, top-left
        double vx, vy;       // physics units: 1 moves 0.1 px a step
        double margin;       // both axes; below 0: the content's 16
        bool enabled;
        int steps;
        double wantX, wantY;
        double lastBeforeX;  // the left edge in the step before the wrap (NaN: not checked)
    };
    const double none = std::nan("");
    const std::vector<Case> cases = {
        {"moving left it wraps once its left edge is below -16", -10, 100, -10, 0, -1, true, 400, 624, 100, -16},
        {"moving right it wraps once its left edge passes 624", 618, 100, 10, 0, -1, true, 400, -16, 100, 624},
        {"a corner wraps both axes in one step", -20, -20, 0, 0, -1, true, 1, 624, 344, none},
        {"the far corner too", 630, 350, 0, 0, -1, true, 1, -16, -16, none},
        {"margins 0 leave an actor partly inside", -20, -20, 0, 0, 0, true, 3, -20, -20, none},
        {"margins 0 wrap one wholly outside, to touch the far edge", -33, 361, 0, 0, 0, true, 1, 640, -32, none},
        {"disabled, none", -40, -40, 0, 0, -1, false, 3, -40, -40, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &motionGame(), .scene = WRAP});
        auto actor = bench.actorOfType(WRAPPER);
        ASSERT_TRUE(actor);
        ASSERT_EQ(actor->getWidth(), 32);
        if (c.margin >= 0) {
            actor->setValue(WRAP_AROUND, "_WrapX", rt::Dynamic(c.margin));
            actor->setValue(WRAP_AROUND, "_WrapY", rt::Dynamic(c.margin));
        }
        if (!c.enabled) actor->disableBehavior(WRAP_AROUND);
        actor->setX(c.x);
        actor->setY(c.y);
        actor->setXVelocity(c.vx);
        actor->setYVelocity(c.vy);
        double before = actor->getX();
        bool wrapped = false;
        for (int s = 0; s < c.steps && !wrapped; ++s) {
            const double last = actor->getX();
            bench.step();
            if (std::abs(actor->getX() - last) > 100) {
                wrapped = true;
                before = last;
            }
        }
        EXPECT_EQ(actor->getX(), c.wantX);
        EXPECT_EQ(actor->getY(), c.wantY);
        if (!std::isnan(c.lastBeforeX)) {
            EXPECT_TRUE(wrapped);
            EXPECT_EQ(before, c.lastBeforeX);
            // Still moving the same way, and not wrapped back.
            EXPECT_NEAR(actor->getXVelocity(), c.vx, 1e-4);
            bench.step(3);
            EXPECT_LT(std::abs(actor->getX() - c.wantX), 5);
        }
    }
}

}  // namespace

}  // namespace wrap_around_scene_test
