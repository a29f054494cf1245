// The cameras that follow an actor: the eased one closes 1/(Delay + 1) of
// the gap each step (a Delay below 0 holds it on the actor, traced), the
// follow camera keeps the actor at its offsets from the view's centre, the
// second one holds the scene's middle height, and a disabled one leaves the
// view alone.

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "scripts/player/PlayerGame.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>

namespace player_camera_test {

namespace {

using com::tessary::Engine;
using testsupport::ScriptBench;
using namespace playertest;

// The scene point at the middle of the view.
double viewCentreX() { return Engine::cameraX / Engine::SCALE + Engine::screenWidthHalf; }
double viewCentreY() { return Engine::cameraY / Engine::SCALE + Engine::screenHeightHalf; }

int tracesNaming(ScriptBench& bench, const std::string& part) {
    int n = 0;
    for (const auto& r : bench.log().all({.kind = "trace"})) n += r.name.find(part) != std::string::npos ? 1 : 0;
    return n;
}

TEST(SmoothCamera, EachStepClosesItsShareOfTheGapAndADelayBelowZeroSitsOnTheActor) {
    struct Case {
        int scene;
        int type;
        double shareLeft;  // of a 160 px gap after one step
        int traces;
    };
    const Case cases[] = {{SMOOTH_15, CAMERA_MAN, 150.0 / 160, 0}, {SMOOTH_0, CAMERA_MAN + 1, 0, 0}, {SMOOTH_MINUS_3, CAMERA_MAN + 2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        ScriptBench bench({.game = &playerGame(), .scene = c.scene});
        auto man = bench.actorOfType(c.type);
        ASSERT_TRUE(man);
        // It starts on the actor's centre, not at the scene's corner.
        EXPECT_DOUBLE_EQ(man->getValue("Smooth Camera", "_auxX").toFloat(), man->getXCenter());
        EXPECT_DOUBLE_EQ(man->getValue("Smooth Camera", "_auxY").toFloat(), man->getYCenter());
        bench.step();
        const double x0 = man->getXCenter();
        const double y0 = man->getYCenter();
        man->setX(man->getX(false) + 160);
        man->setY(man->getY(false) - 160);
        bench.step();
        EXPECT_NEAR(man->getXCenter() - man->getValue("Smooth Camera", "_auxX").toFloat(), 160 * c.shareLeft, 1e-9);
        EXPECT_NEAR(man->getValue("Smooth Camera", "_auxY").toFloat() - man->getYCenter(), 160 * c.shareLeft, 1e-9);
        EXPECT_NEAR(viewCentreX(), x0 + 160 * (1 - c.shareLeft), 1e-9);
        EXPECT_NEAR(viewCentreY(), y0 - 160 * (1 - c.shareLeft), 1e-9);
        bench.step(3);
        EXPECT_EQ(tracesNaming(bench, "Delay"), c.traces) << bench.log().text(true);
    }
}

TEST(FollowCamera, TheFirstKeepsTheActorAtItsOffsetsAndTheSecondTheScenesMiddleHeight) {
    {
        SCOPED_TRACE("offsets (0, -40)");
        ScriptBench bench({.game = &playerGame(), .scene = FOLLOW});
        auto man = bench.actorOfType(CAMERA_MAN + 3);
        ASSERT_TRUE(man);
        for (double y : {600.0, 500.0, 700.0}) {
            man->setY(y);
            bench.step();
            EXPECT_DOUBLE_EQ(viewCentreX(), man->getXCenter());
            EXPECT_DOUBLE_EQ(man->getYCenter() - viewCentreY(), 40) << "y " << y;
        }
        // At the scene's top edge the engine's limit stops the view.
        man->setY(10);
        bench.step();
        EXPECT_DOUBLE_EQ(Engine::cameraY, 0);
    }
    {
        SCOPED_TRACE("middle height of a scene 1280 px tall");
        ScriptBench bench({.game = &playerGame(), .scene = FOLLOW_2});
        auto man = bench.actorOfType(CAMERA_MAN + 4);
        ASSERT_TRUE(man);
        for (double y : {600.0, 200.0, 1000.0, 640.0}) {
            man->setY(y);
            man->setX(1200 + y / 10);
            bench.step();
            EXPECT_DOUBLE_EQ(viewCentreY(), 640) << "its Y Offset is never read";
            EXPECT_DOUBLE_EQ(viewCentreX(), man->getXCenter());
        }
    }
}

TEST(FollowCamera, ADisabledCameraLeavesTheViewWhereItWas) {
    struct Case {
        int scene;
        int type;
        const char* behaviour;
    };
    const Case cases[] = {{SMOOTH_15, CAMERA_MAN, "Smooth Camera"},
                          {FOLLOW, CAMERA_MAN + 3, "Camera Follow Player"},
                          {FOLLOW_2, CAMERA_MAN + 4, "Camera Follow Player2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        ScriptBench bench({.game = &playerGame(), .scene = c.scene});
        auto man = bench.actorOfType(c.type);
        ASSERT_TRUE(man);
        bench.step(2);
        const double x = Engine::cameraX;
        const double y = Engine::cameraY;
        man->disableBehavior(c.behaviour);
        man->setX(1400);
        man->setY(1000);
        bench.step(5);
        EXPECT_DOUBLE_EQ(Engine::cameraX, x);
        EXPECT_DOUBLE_EQ(Engine::cameraY, y);
    }
}

}  // namespace

}  // namespace player_camera_test
