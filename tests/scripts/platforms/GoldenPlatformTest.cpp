// The golden platform: slides from the start, stops on "Change" and 800 ms
// later slides away from where it started, every time.

#include "PlatformGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace golden_platform_test {

namespace {

using com::tessary::models::Actor;
using testsupport::ScriptBench;
using namespace platformtest;

const std::string GOLDEN_BEHAVIOUR = "Golden Platform Behavior";
// Speeds pass through a float, which cannot hold 4.4 exactly, so moving speeds are compared within
// this margin. A stopped platform is compared with exactly 0.
constexpr double EPS = 1e-4;

// Loads one scene of the shared game and keeps hold of its platform. A scene without that type
// throws here instead of leaving the tests a null pointer.
struct Golden {
    explicit Golden(int sceneID = GOLDEN_SCENE, int typeID = GOLDEN) : bench({.game = &platformGame(), .scene = sceneID}) {
        platform = bench.actorOfType(typeID);
        if (!platform) throw std::runtime_error("the scene lacks its golden platform");
    }
    void change() { platform->shout("_customEvent_Change", rt::Array::make()); }
    double vx() const { return platform->getXVelocity(); }
    std::string animation() const { return platform->getAnimation(); }

    // Declared before the platform because members are built in this order and destroyed in
    // reverse: the constructor needs the bench to look up the platform, and the platform's pointer
    // is released first.
    ScriptBench bench;
    std::shared_ptr<Actor> platform;
};

TEST(GoldenPlatform, ChangeStopsItAndEightHundredMillisecondsLaterItTurns) {
    Golden g;
    EXPECT_NEAR(g.vx(), 4.4, EPS);
    EXPECT_EQ(g.animation(), "2");
    EXPECT_EQ(g.platform->getYVelocity(), 0);
    g.bench.step(10);
    g.change();
    EXPECT_EQ(g.vx(), 0);
    EXPECT_EQ(g.animation(), "3");
    // 790 ms and then 10 ms bracket the turn: still stopped just before 800 ms, already moving at
    // 800 ms.
    g.bench.run(790);
    EXPECT_EQ(g.vx(), 0);
    EXPECT_EQ(g.animation(), "3");
    g.bench.run(10);
    EXPECT_NEAR(g.vx(), -4.4, EPS);
    EXPECT_EQ(g.animation(), "1");
    // Once turned it keeps going.
    g.bench.run(2000);
    EXPECT_NEAR(g.vx(), -4.4, EPS);
    EXPECT_EQ(g.platform->getYVelocity(), 0);
}

// Two changes 300 ms apart each start their own wait, so turns are due at 800 and at 1100 ms. The
// second change does not cancel the first.
TEST(GoldenPlatform, EveryChangeTurnsItTheSameWay) {
    Golden g;
    g.change();
    g.bench.run(300);
    g.change();
    EXPECT_EQ(g.vx(), 0);
    g.bench.run(500);
    // The first turn.
    EXPECT_NEAR(g.vx(), -4.4, EPS);
    EXPECT_EQ(g.animation(), "1");
    // The second, 800 ms after the second change, the same way.
    g.platform->setXVelocity(0);
    g.platform->setAnimation("3");
    g.bench.run(290);
    EXPECT_EQ(g.vx(), 0);
    g.bench.run(10);
    EXPECT_NEAR(g.vx(), -4.4, EPS);
    EXPECT_EQ(g.animation(), "1");
    EXPECT_FALSE(g.platform->behaviors->getAttribute(GOLDEN_BEHAVIOUR, "Moving Left").toBool());
}

TEST(GoldenPlatform, ChangeCalledByNameWorksWhileDisabled) {
    Golden g;
    g.platform->behaviors->disableBehavior(GOLDEN_BEHAVIOUR);
    auto* behaviour = g.platform->behaviors->find(GOLDEN_BEHAVIOUR);
    ASSERT_TRUE(behaviour && behaviour->script);
    // Fetching the handler as a field and calling it goes past the behaviour manager, so disabling
    // the behaviour does not stop it. The delayed turn comes as well.
    auto handler = behaviour->script->getFieldByName("_customEvent_Change").as<rt::Function>();
    ASSERT_TRUE(handler);
    (*handler)();
    EXPECT_EQ(g.vx(), 0);
    EXPECT_EQ(g.animation(), "3");
    g.bench.run(800);
    EXPECT_NEAR(g.vx(), -4.4, EPS);
    EXPECT_EQ(g.animation(), "1");
}

TEST(GoldenPlatform, APlatformRecycledBeforeItsTurnNeverTurns) {
    Golden g;
    g.change();
    g.bench.run(400);
    // Recycled 400 ms into the 800 ms wait. The 1000 ms run below goes well past the moment the
    // turn was due.
    g.bench.engine().recycleActor(g.platform);
    ASSERT_FALSE(g.platform->isAlive());
    // The pool put it back in its first animation: a turn would show "1".
    g.platform->setAnimation("3");
    ASSERT_EQ(g.animation(), "3");
    g.bench.run(1000);
    EXPECT_EQ(g.animation(), "3");
    EXPECT_EQ(g.vx(), 0);
}

// Uses the platform type whose "X-Speed" is 0. The animations still go from "2" to "3" to "1",
// while the position must not change at all.
TEST(GoldenPlatform, AZeroSpeedOnlyChangesTheAnimation) {
    Golden g(GOLDEN_STILL, SLOW_GOLDEN);
    const double x = g.platform->getX(false);
    EXPECT_EQ(g.animation(), "2");
    g.change();
    EXPECT_EQ(g.animation(), "3");
    g.bench.run(800);
    EXPECT_EQ(g.animation(), "1");
    EXPECT_EQ(g.vx(), 0);
    EXPECT_DOUBLE_EQ(g.platform->getX(false), x);
}

}  // namespace

}  // namespace golden_platform_test
