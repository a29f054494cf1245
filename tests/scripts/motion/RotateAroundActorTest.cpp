// Orbiting: the actor's centre is put on a circle round the origin's centre
// every step, the angle advancing at "Speed" degrees a second and kept in
// [0, 2π); "Point Away" turns it outward less "Facing"; with "Fixed Radius"
// off a distance that moved past the threshold becomes the circle. A dead
// origin, or one that is no actor, leaves the actor where it is.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/generated/Design_361_361_RotateAroundActor.h"
#include "scripts/motion/MotionFixture.h"
#include "scripts/motion/MotionGame.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rotate_around_actor_test {

namespace {

using com::tessary::models::Actor;
using scripts::Design_361_361_RotateAroundActor;
using testsupport::ScriptBench;
using namespace motiontest;

constexpr double PI = 3.141592653589793;

// The two actors of the orbit scene and the orbiter's script, with offsets measured from centre to
// centre. Positive dy is below the origin.
struct Orbit {
    std::shared_ptr<Actor> origin;
    std::shared_ptr<Actor> actor;
    std::shared_ptr<Design_361_361_RotateAroundActor> script;

    double dx() const { return actor->getXCenter() - origin->getXCenter(); }
    double dy() const { return actor->getYCenter() - origin->getYCenter(); }
    double distance() const { return std::hypot(dx(), dy()); }
};

// Nothing is checked here: a missing actor or behaviour leaves a null member, so the tests assert
// all three before using them.
Orbit orbit(ScriptBench& bench) {
    Orbit o{bench.actorOfType(ORIGIN), bench.actorOfType(ORBITER), nullptr};
    o.script = scriptOf<Design_361_361_RotateAroundActor>(o.actor, ROTATE);
    return o;
}

// A hundred steps of 0.01 s make one second, and at 90 degrees a second the angle goes from 0 to
// π/2. The offset therefore goes from (50, 0) to (0, 50), straight below the origin.
TEST(RotateAroundActor, ASecondAtNinetyDegreesASecondTurnsItAQuarterDown) {
    ScriptBench bench({.game = &motionGame(), .scene = ORBIT});
    Orbit o = orbit(bench);
    ASSERT_TRUE(o.origin && o.actor && o.script);
    ASSERT_EQ(o.script->_OriginActor, o.origin) << "the content's actor id names the origin";
    EXPECT_TRUE(o.actor->alwaysSimulates());
    EXPECT_EQ(o.script->_StepSeconds, 0.01);
    // Set up from the placements: 50 px right.
    EXPECT_EQ(o.script->_Distance, 50);
    EXPECT_EQ(o.script->_Direction, 0);
    bench.step(100);
    EXPECT_NEAR(o.dx(), 0, 1);
    EXPECT_NEAR(o.dy(), 50, 1);
    EXPECT_NEAR(o.script->_Direction, PI / 2, 1e-9);
    // Outward (90°) less "Facing" 30°.
    EXPECT_NEAR(o.actor->getAngle(), 60 * 0.01745329251994278, 1e-6);
}

// Each case changes the script or the actors in its own way, so it runs on a scene of its own,
// starting 50 px right of the origin at angle 0.
TEST(RotateAroundActor, Cases) {
    struct Case {
        const char* name;
        std::function<void(Orbit&, ScriptBench&)> run;
    };
    const std::vector<Case> cases = {
        {"a negative speed turns the other way, the angle kept in [0, 2π)",
         [](Orbit& o, ScriptBench& bench) {
             o.script->_Speed = -90;
             // Stepping singly lets the range be checked after every step. The first one already
             // crosses zero: -0.9° has to come out as 359.1°. After a hundred steps -90° is kept
             // as 270°, or 1.5π. A failed ASSERT leaves only this lambda, and the remaining cases
             // still run.
             for (int s = 0; s < 100; ++s) {
                 bench.step();
                 ASSERT_GE(o.script->_Direction, 0);
                 ASSERT_LT(o.script->_Direction, 2 * PI);
             }
             EXPECT_NEAR(o.dx(), 0, 1);
             EXPECT_NEAR(o.dy(), -50, 1);
             EXPECT_NEAR(o.script->_Direction, 1.5 * PI, 1e-9);
         }},
        {"a moving origin moves the circle in the same step",
         [](Orbit& o, ScriptBench& bench) {
             bench.step(10);
             o.origin->setX(o.origin->getX() + 30);
             o.origin->setY(o.origin->getY() - 20);
             bench.step();
             EXPECT_NEAR(o.distance(), 50, 1);
             // After 11 steps the angle is 9.9°, well inside the range where atan2 and the
             // script's [0, 2π) agree, so the two can be compared directly.
             EXPECT_NEAR(std::atan2(o.dy(), o.dx()), o.script->_Direction, 0.03);
         }},
        {"with a fixed radius a pushed actor is back on the circle in the next step",
         [](Orbit& o, ScriptBench& bench) {
             bench.step(10);
             // The push is undone whatever its size, because the fixed radius is on by default and
             // the distance is not taken from where the actor now stands.
             o.actor->setX(o.actor->getX() + 40);
             bench.step();
             EXPECT_EQ(o.script->_Distance, 50);
             EXPECT_NEAR(o.distance(), 50, 1);
         }},
        {"without it a drift of the threshold is undone",
         [](Orbit& o, ScriptBench& bench) {
             o.script->_FixedRadius = false;
             // At angle 0 the shift lies along the radius, so the measured distance is exactly 50
             // + 10 = 60. That differs from the radius by the threshold of 10 but does not exceed
             // it, so 50 stays.
             o.actor->setX(o.actor->getX() + 10);
             bench.step();
             EXPECT_EQ(o.script->_NewDistance, 60);
             EXPECT_EQ(o.script->_Distance, 50);
             EXPECT_NEAR(o.distance(), 50, 1);
         }},
        {"and a drift past it becomes the radius",
         [](Orbit& o, ScriptBench& bench) {
             o.script->_FixedRadius = false;
             // One pixel more than the case before: 61 differs from 50 by 11, which is past the
             // threshold, so the radius follows.
             o.actor->setX(o.actor->getX() + 11);
             bench.step();
             EXPECT_EQ(o.script->_Distance, 61);
             EXPECT_NEAR(o.distance(), 61, 1);
             // The radius can still change during these steps, so this checks that the orbit's own
             // movement isn't mistaken for a new drift.
             bench.step(5);
             EXPECT_EQ(o.script->_Distance, 61);
         }},
        {"a recycled origin leaves the actor where it is",
         [](Orbit& o, ScriptBench& bench) {
             bench.step(10);
             com::tessary::behavior::ScriptActors::recycleActor(o.origin);
             // The reference position is taken after this step, so the comparison covers the 20
             // steps that follow it and not the one right after recycling.
             bench.step();
             const double x = o.actor->getX(), y = o.actor->getY(), angle = o.script->_Direction;
             bench.step(20);
             EXPECT_EQ(o.actor->getX(), x);
             EXPECT_EQ(o.actor->getY(), y);
             EXPECT_EQ(o.script->_Direction, angle);
         }},
        {"Initialize measures again",
         [](Orbit& o, ScriptBench&) {
             // Both actors are 16 px in size, so equal positions mean equal centres. Standing 80
             // px below the origin must then measure as distance 80 at angle π/2.
             o.actor->setX(o.origin->getX());
             o.actor->setY(o.origin->getY() + 80);
             o.actor->say(ROTATE, "_customEvent_Initialize", rt::Array::make());
             EXPECT_EQ(o.script->_Distance, 80);
             EXPECT_NEAR(o.script->_Direction, PI / 2, 1e-12);
             EXPECT_EQ(o.script->_DistanceY, 80);
         }},
        {"an origin written as a number becomes null and the actor waits",
         [](Orbit& o, ScriptBench& bench) {
             // The content uses this same number 1 to name the origin, but written while the game
             // runs it is not looked up as an actor id.
             o.actor->setValue(ROTATE, "_OriginActor", rt::Dynamic(1));
             EXPECT_FALSE(o.script->_OriginActor);
             const double x = o.actor->getX(), y = o.actor->getY();
             bench.step(20);
             EXPECT_EQ(o.actor->getX(), x);
             EXPECT_EQ(o.actor->getY(), y);
             // With no origin there is nothing to measure from, so the event has to leave the
             // earlier distance as it was.
             o.actor->say(ROTATE, "_customEvent_Initialize", rt::Array::make());
             EXPECT_EQ(o.script->_Distance, 50);
         }},
        {"without Point Away the angle is left alone",
         [](Orbit& o, ScriptBench& bench) {
             // Fifty steps carry the actor 45° round. Pointing away it would stand at 45° - 30° =
             // 15°, so an angle of 0 shows that the script left it alone.
             o.script->_PointAway = false;
             bench.step(50);
             EXPECT_NEAR(o.actor->getAngle(), 0, 1e-9);
         }},
        {"disabled it freezes, enabled it jumps back onto the circle",
         [](Orbit& o, ScriptBench& bench) {
             bench.step(10);
             o.actor->disableBehavior(ROTATE);
             const double angle = o.script->_Direction;
             // Ten steps have put the actor at 9°, about (49.4, 7.8) from the origin. The push
             // makes that (89.4, 7.8), a distance near 90 that remains while the behaviour is off.
             o.actor->setX(o.actor->getX() + 40);
             bench.step(10);
             EXPECT_EQ(o.script->_Direction, angle);
             EXPECT_GT(o.distance(), 60);
             o.actor->enableBehavior(ROTATE);
             // One step is enough to return, since the radius of 50 was kept while the behaviour
             // was disabled.
             bench.step();
             EXPECT_NEAR(o.distance(), 50, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &motionGame(), .scene = ORBIT});
        Orbit o = orbit(bench);
        ASSERT_TRUE(o.origin && o.actor && o.script);
        c.run(o, bench);
    }
}

TEST(RotateAroundActor, TheDrawingIsTheCircleAndTheRadiusInSceneCoordinates) {
    ScriptBench bench({.game = &motionGame(), .scene = ORBIT});
    Orbit o = orbit(bench);
    ASSERT_TRUE(o.origin && o.actor && o.script);
    // The camera is moved so that a drawing in screen coordinates would come out shifted. The
    // expected circle still has the origin's centre (100, 100), and the line runs to the actor's
    // centre at (150, 100).
    com::tessary::Engine::cameraX = 50 * com::tessary::Engine::SCALE;
    com::tessary::Engine::cameraY = 30 * com::tessary::Engine::SCALE;
    auto g = recordingContext();
    drawWith(*o.script, g);
    EXPECT_EQ(drawn(*g->graphics),
              (std::vector<std::string>{"style(3," + std::to_string(0xFF0000) + ")", "circle(100,100,50)", "line(100,100,150,100)"}));
    // Switches the drawing off through the scene behaviour that the script reads. A second context
    // is needed because the first already holds commands.
    com::tessary::behavior::Script::setValueForScene("Game Debugger", "_Enabled", rt::Dynamic(false));
    auto off = recordingContext();
    drawWith(*o.script, off);
    EXPECT_TRUE(off->graphics->commands().empty());
}

}  // namespace

}  // namespace rotate_around_actor_test
