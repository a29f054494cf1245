// The moving platform under both class names: legs and reversals, the
// smoothing profile, the axis codes, waiting for a top contact, and a
// disabled behaviour that freezes its counter but not the platform.

#include "PlatformGame.h"

#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform_motion_test {

namespace {

using com::tessary::models::Actor;
using testsupport::ScriptBench;
using namespace platformtest;

// Tolerance for velocities. On the smoothing ramps one step changes a speed of 5 by 0.05, five
// hundred times this value, so a profile that is off by a single step still fails.
constexpr double EPS = 1e-4;

// The position of a name in motionCases() is also the index that motionScene() and motionType()
// take. An unknown name throws, so a misspelt case stops its test instead of running on another
// case's scene.
int caseIndex(const std::string& name) {
    for (std::size_t i = 0; i < motionCases().size(); ++i)
        if (name == motionCases()[i].name) return static_cast<int>(i);
    throw std::invalid_argument("no platform case " + name);
}

// A platform case on its own scene, under one class name.
struct Platform {
    // The scene and the actor type both come from the same pair of case index and class, so they
    // have to change together. The throw makes a missing actor fail here, before vx() or
    // attribute() would dereference a null pointer.
    Platform(const std::string& name, int behaviour)
        : bench({.game = &platformGame(), .scene = motionScene(caseIndex(name), behaviour)}),
          behaviourName(behaviour == 352 ? "Platform Motion 2" : "Platform Motion") {
        actor = bench.actorOfType(motionType(caseIndex(name), behaviour));
        block = bench.actorOfType(BLOCK);
        if (!actor || !block) throw std::runtime_error("the case's scene lacks its platform");
    }
    double vx() const { return actor->getXVelocity(); }
    double vy() const { return actor->getYVelocity(); }
    // Looks the value up under the class name this platform was built with; the same attribute
    // names serve both classes.
    rt::Dynamic attribute(const std::string& name) const { return actor->behaviors->getAttribute(behaviourName, name); }

    // Declared first, so it is built before the constructor body asks it for actors, and destroyed
    // after the pointers below have been released.
    ScriptBench bench;
    std::string behaviourName;
    std::shared_ptr<Actor> actor;
    std::shared_ptr<Actor> block;
};

class PlatformMotion : public ::testing::TestWithParam<int> {};

// Every TEST_P here runs once per class name, as Design_242 and Design_352, so both must behave
// alike.
INSTANTIATE_TEST_SUITE_P(BothClassNames, PlatformMotion, ::testing::ValuesIn(MOTION_CLASSES),
                         [](const auto& info) { return "Design_" + std::to_string(info.param); });

TEST_P(PlatformMotion, LegsLastThePeriodAndEachReversalFlipsTheSpeed) {
    struct Case {
        const char* name;
        double first;  // vx from init
    };
    // The two cases mirror each other: the sign of the first leg is the opposite of the configured
    // speed's, and all later expectations follow from it.
    for (const Case& c : {Case{"Horizontal", -5}, Case{"Reversed start", 5}}) {
        SCOPED_TRACE(c.name);
        Platform p(c.name, GetParam());
        EXPECT_DOUBLE_EQ(p.attribute("Period").toFloat(), 2000);
        EXPECT_NEAR(p.vx(), c.first, EPS);
        // A step lasts 10 ms, so a period of 2000 makes a leg of 200 steps. Step 199 is the last
        // at the old speed; step 200 flips the sign and puts the counter back to 0.
        p.bench.step(199);
        EXPECT_NEAR(p.vx(), c.first, EPS);
        EXPECT_DOUBLE_EQ(p.attribute("Elapsed Time").toFloat(), 199);
        p.bench.step(1);
        EXPECT_NEAR(p.vx(), -c.first, EPS);
        EXPECT_DOUBLE_EQ(p.attribute("Elapsed Time").toFloat(), 0);
        p.bench.step(199);
        EXPECT_NEAR(p.vx(), -c.first, EPS);
        p.bench.step(1);
        EXPECT_NEAR(p.vx(), c.first, EPS);
        // Horizontal legs leave y alone.
        EXPECT_NEAR(p.vy(), 0, EPS);
        EXPECT_DOUBLE_EQ(p.attribute("Current Speed").toFloat(), c.first);
    }
}

// The share of the leg's speed on step k of a leg of `leg` steps.
double profile(int k, int leg) {
    // The order of the tests matters, because easing out wins where the ramps overlap. With a leg
    // of 150, step 49 gives 0.49 and step 50 already 1.00; with a leg of 75 there is no easing in
    // at all, and step 1 gives 0.74.
    if (k == 0) return 1;
    // Easing out over the last 100 steps, from 1.00 down to 0.01.
    if (k >= leg - 100) return (leg - k) / 100.0;
    // Easing in over the first 100, then holding 0.99.
    return k < 100 ? k / 100.0 : 0.99;
}

TEST_P(PlatformMotion, SmoothingRampsEachLegOverAHundredSteps) {
    struct Case {
        const char* name;
        int leg;
    };
    // One leg longer than both ramps together, one in which they overlap, and one shorter than a
    // single ramp.
    for (const Case& c : {Case{"Smooth 300", 300}, Case{"Smooth 150", 150}, Case{"Smooth 75", 75}}) {
        SCOPED_TRACE(c.name);
        Platform p(c.name, GetParam());
        // init gives step 0 of the first leg, to the left; each reversal
        // is step 0 of the next.
        ASSERT_NEAR(p.vx(), -5, EPS);
        // Two legs in a row show that the profile starts afresh after a reversal and is the same
        // in both directions.
        for (const double speed : {-5.0, 5.0}) {
            for (int k = 1; k < c.leg; ++k) {
                p.bench.step();
                ASSERT_NEAR(p.vx(), speed * profile(k, c.leg), EPS) << "leg at " << speed << ", step " << k;
            }
            p.bench.step();
            ASSERT_NEAR(p.vx(), -speed, EPS) << "reversal of the leg at " << speed;
        }
        EXPECT_NEAR(p.vy(), 0, EPS);
    }
}

TEST_P(PlatformMotion, AZeroPeriodReversesEveryStepAndAZeroSpeedNeverMoves) {
    {
        Platform flipping("Period 0", GetParam());
        // The first speed is -5, so odd steps show 5 and even steps -5.
        for (int i = 1; i <= 6; ++i) {
            flipping.bench.step();
            EXPECT_NEAR(flipping.vx(), i % 2 == 1 ? 5 : -5, EPS) << "step " << i;
        }
    }
    Platform still("Speed 0", GetParam());
    // Positions are compared as well as speeds, so a drift that leaves the velocity at 0 would
    // also be caught.
    const double x = still.actor->getX(false), y = still.actor->getY(false);
    for (int i = 0; i < 120; ++i) {
        still.bench.step();
        ASSERT_EQ(still.vx(), 0);
        ASSERT_EQ(still.vy(), 0);
    }
    EXPECT_DOUBLE_EQ(still.actor->getX(false), x);
    EXPECT_DOUBLE_EQ(still.actor->getY(false), y);
}

TEST_P(PlatformMotion, TheAxisCodeChoosesTheComponents) {
    // "Speed" 5 starts as -5.
    struct Case {
        const char* name;
        double vx, vy;
    };
    // Horizontal moves x only, Vertical y only, and 2 moves both with the same sign. The values 3,
    // 2.5 and -1 all give opposite signs, so any of these other codes ends in the same diagonal.
    // After a leg of 200 steps each component is negated.
    for (const Case& c : {Case{"Horizontal", -5, 0}, Case{"Direction 2", -5, -5}, Case{"Direction 3", 5, -5},
                          Case{"Direction 2.5", 5, -5}, Case{"Direction -1", 5, -5}, Case{"Vertical", 0, -5}}) {
        SCOPED_TRACE(c.name);
        Platform p(c.name, GetParam());
        EXPECT_NEAR(p.vx(), c.vx, EPS);
        EXPECT_NEAR(p.vy(), c.vy, EPS);
        p.bench.step(200);
        EXPECT_NEAR(p.vx(), -c.vx, EPS);
        EXPECT_NEAR(p.vy(), -c.vy, EPS);
    }
}

TEST_P(PlatformMotion, AVerticalPlatformKeepsTheHorizontalSpeedItIsGiven) {
    Platform p("Vertical", GetParam());
    // This speed comes from outside the behaviour. It must outlive the reversal at step 200, which
    // shows that the vertical case writes y alone.
    p.actor->setXVelocity(3);
    p.bench.step(200);
    EXPECT_NEAR(p.vx(), 3, EPS);
    EXPECT_NEAR(p.vy(), 5, EPS);
}

TEST_P(PlatformMotion, AWaitingPlatformStartsAtItsFirstTopContactOnly) {
    Platform p("Waiting", GetParam());
    p.bench.step(10);
    EXPECT_EQ(p.vy(), 0);
    EXPECT_DOUBLE_EQ(p.attribute("Elapsed Time").toFloat(), 0);
    // The three sides that must not start the platform come first, while it still waits; after the
    // top contact they could no longer prove anything.
    p.bench.collide(p.actor, p.block, {.left = true});
    p.bench.collide(p.actor, p.block, {.right = true});
    p.bench.collide(p.actor, p.block, {.bottom = true});
    p.bench.step(10);
    EXPECT_EQ(p.vy(), 0);
    EXPECT_TRUE(p.attribute("Start Moving When On Top?").toBool());

    p.bench.collide(p.actor, p.block, {.top = true});
    EXPECT_NEAR(p.vy(), -5, EPS);
    EXPECT_FALSE(p.attribute("Start Moving When On Top?").toBool());
    // The counter runs from the contact, not from the start of the scene: the 20 steps spent
    // waiting are not in it.
    p.bench.step(50);
    EXPECT_DOUBLE_EQ(p.attribute("Elapsed Time").toFloat(), 50);
    // Later top contacts change nothing.
    p.bench.collide(p.actor, p.block, {.top = true});
    EXPECT_NEAR(p.vy(), -5, EPS);
    EXPECT_DOUBLE_EQ(p.attribute("Speed").toFloat(), -5);
    // 50 and 150 steps make up the leg of 200 counted from the first contact. Had the second
    // contact restarted the counter, the platform would still be moving at -5 here.
    p.bench.step(150);
    EXPECT_NEAR(p.vy(), 5, EPS);
}

TEST_P(PlatformMotion, ADisabledPlatformFreezesItsCounterAndKeepsItsVelocity) {
    {
        // A waiting platform that is disabled ignores a top contact.
        Platform waiting("Waiting", GetParam());
        waiting.actor->behaviors->disableBehavior(waiting.behaviourName);
        waiting.bench.collide(waiting.actor, waiting.block, {.top = true});
        waiting.bench.step(5);
        EXPECT_EQ(waiting.vy(), 0);
        EXPECT_TRUE(waiting.attribute("Start Moving When On Top?").toBool());
    }
    Platform p("Horizontal", GetParam());
    p.bench.step(50);
    p.actor->behaviors->disableBehavior(p.behaviourName);
    // Longer than a whole leg, so a counter that kept running would have reversed the platform in
    // the meantime.
    p.bench.step(300);
    EXPECT_DOUBLE_EQ(p.attribute("Elapsed Time").toFloat(), 50);
    EXPECT_NEAR(p.vx(), -5, EPS);
    p.actor->behaviors->enableBehavior(p.behaviourName);
    // The counter resumes at 50: 149 more steps bring it to 199, still on the first leg, and the
    // next one reverses it.
    p.bench.step(149);
    EXPECT_NEAR(p.vx(), -5, EPS);
    p.bench.step(1);
    EXPECT_NEAR(p.vx(), 5, EPS);
}

}  // namespace

}  // namespace platform_motion_test
