// The camera, screen and physics statics on an engine built on doubles,
// called by name as scripts call them.

#include "com/tessary/behavior/ScriptCamera.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "framework/display/BitmapData.h"
#include "framework/geom/Point.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/RecordingWorld.h"
#include "support/engine/ScriptStaticCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace script_camera_test {

namespace {

using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptEngineLink;
using rt::Dynamic;

// Checks the view, shake, unit, gravity and debug statics by calling them by name and comparing
// the results with the engine's state. SetUp links the harness's engine to the scripts, and
// TearDown drops that link again. Most calls go through a helper that takes loosely typed
// arguments, while gravity is also read directly, because there the identity of the returned
// vector matters.
class ScriptCameraStatics : public ::testing::Test {
protected:
    void SetUp() override { ScriptEngineLink().setEngine(h.engine.get()); }
    void TearDown() override { Script::engine.reset(); }
    static Dynamic call(const std::string& name, std::vector<Dynamic> args = {}) { return testsupport::callScriptStatic(name, std::move(args)); }
    testsupport::EngineHarness h;
};

TEST_F(ScriptCameraStatics, TheViewInScenePixelsAndItsCentre) {
    Engine::cameraX = 200;
    Engine::cameraY = 60;
    Engine::SCALE = 2;
    Engine::screenWidth = 568;
    Engine::screenHeight = 320;
    // Camera positions are divided by the scale: 200 / 2 = 100 across and 60 / 2 = 30 down.
    EXPECT_EQ(call("getScreenX"), Dynamic(100.0));
    EXPECT_EQ(call("getScreenY"), Dynamic(30.0));
    // Half the logical screen is not divided by the scale.
    EXPECT_EQ(call("getScreenXCenter"), Dynamic(384.0));
    // 30 + 320 / 2 = 190, as 100 + 568 / 2 = 384 above. Scaling the half as well would give 110
    // and 242.
    EXPECT_EQ(call("getScreenYCenter"), Dynamic(190.0));
    EXPECT_EQ(call("getScreenWidth"), Dynamic(568));
    EXPECT_EQ(call("getScreenHeight"), Dynamic(320));
    EXPECT_EQ(call("getStageWidth"), Dynamic(h.stage->width));
    EXPECT_EQ(call("getStageHeight"), Dynamic(h.stage->height));
    auto camera = h.addActor(9);
    h.engine->camera = camera;
    EXPECT_EQ(call("getCamera"), Dynamic(camera));
}

TEST_F(ScriptCameraStatics, TolerancesAreCutTowardZeroInTheirOrder) {
    // The order is top, left, bottom, right. The negative value tells cutting from flooring: -3.7
    // becomes -3, not -4, and 10.9 becomes 10 rather than being rounded to 11.
    call("setOffscreenTolerance", {10.9, -3.7, 0.0, 5.0});
    EXPECT_EQ((std::vector<int>{Engine::paddingTop, Engine::paddingLeft, Engine::paddingBottom, Engine::paddingRight}),
              (std::vector<int>{10, -3, 0, 5}));
}

TEST_F(ScriptCameraStatics, ShakingFillsEachMissingArgumentAlone) {
    struct Case {
        std::vector<Dynamic> args;
        double intensity;
        int timer;  // milliseconds
    };
    // The three cases are no arguments, a missing second one, and a null first one with the second
    // given. The duration is passed in seconds and kept in milliseconds, so 2.0 becomes 2000.
    for (const Case& c : {Case{{}, 0.05, 500}, Case{{0.2}, 0.2, 500}, Case{{Dynamic(), 2.0}, 0.05, 2000}}) {
        call("startShakingScreen", c.args);
        EXPECT_TRUE(h.engine->isShaking);
        EXPECT_DOUBLE_EQ(h.engine->shakeIntensity, c.intensity);
        EXPECT_EQ(h.engine->shakeTimer, c.timer);
        // Stopping in each round also makes the next round's isShaking check meaningful, since the
        // flag starts out false again.
        call("stopShakingScreen");
        EXPECT_FALSE(h.engine->isShaking);
    }
}

TEST_F(ScriptCameraStatics, UnitsAndStepSize) {
    // Ten pixels make one physical unit, so 35 pixels are 3.5 units, and the way back returns 35.
    EXPECT_EQ(call("toPhysicalUnits", {35.0}), Dynamic(3.5));
    EXPECT_EQ(call("toPixelUnits", {call("toPhysicalUnits", {35.0})}), Dynamic(35.0));
    EXPECT_EQ(call("getStepSize"), Dynamic(10));
}

TEST_F(ScriptCameraStatics, GravityInSimplePhysicsIsTheSharedScratchVector) {
    Engine::NO_PHYSICS = true;
    h.engine->gravityX = 1;
    h.engine->gravityY = 20;
    auto first = ScriptCamera::getGravity();
    auto second = ScriptCamera::getGravity();
    // These are shared pointers, so equality means the same object, not equal coordinates.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, Script::dummyVec);
    EXPECT_EQ(first->y, 20);
    call("setGravity", {3.0, -4.0});
    EXPECT_EQ(h.engine->gravityX, 3);
    // setGravity changes the engine but not the vector already handed out. A caller that keeps the
    // result across another getGravity call sees it change, so values needed later have to be
    // copied.
    EXPECT_EQ(first->x, 1) << "overwritten only by the next call";
    EXPECT_EQ(ScriptCamera::getGravity()->y, -4);
}

TEST_F(ScriptCameraStatics, GravityInPhysicsIsTheWorldsAndSettingSetsBoth) {
    auto world = std::make_shared<testsupport::RecordingWorld>(h.log);
    // Only the world is given this value, so reading 9.5 back shows that the world, not the
    // engine's gravityY, is the source.
    world->gravity[1] = 9.5;
    h.engine->world = world;
    auto g = ScriptCamera::getGravity();
    EXPECT_EQ(g->y, 9.5);
    EXPECT_NE(g, ScriptCamera::getGravity()) << "a new vector per call";
    call("setGravity", {0.5, 2.0});
    EXPECT_EQ(world->gravity[0], 0.5);
    EXPECT_EQ(world->gravity[1], 2);
    // The engine's own copy has to follow the world's, so both are checked after one call.
    EXPECT_EQ(h.engine->gravityY, 2);
}

TEST_F(ScriptCameraStatics, TheBox2DWorldsGravityAndContinuousSwitch) {
    b2AABB bounds;
    bounds.lowerBound.Set(-10, -10);
    bounds.upperBound.Set(10, 10);
    auto world = std::make_shared<com::tessary::engine::Box2DWorld>(b2Vec2(0, 10), bounds);
    h.engine->world = world;
    EXPECT_EQ(ScriptCamera::getGravity()->y, 10);
    call("setGravity", {-1.5, 4.0});
    // Box2D keeps floats; -1.5 and 4 have exact float forms, so exact comparison works here and on
    // the way back to double.
    EXPECT_EQ(world->world().GetGravity(), b2Vec2(-1.5f, 4));
    EXPECT_EQ(ScriptCamera::getGravity()->x, -1.5);

    world->setContinuousPhysics(false);
    // The switch is read from the Box2D world itself here and through the wrapper's getter below,
    // so both sides are covered.
    EXPECT_FALSE(world->world().GetContinuousPhysics());
    world->setContinuousPhysics(true);
    EXPECT_TRUE(world->continuousPhysics());
}

TEST_F(ScriptCameraStatics, DebugDrawingAndTheScreenshotOffTheFrameworkStage) {
    call("enableDebugDrawing");
    EXPECT_TRUE(Engine::DEBUG_DRAW);
    call("disableDebugDrawing");
    EXPECT_FALSE(Engine::DEBUG_DRAW);

    // A stage that is not the framework's pictures nothing: the image is
    // the stage's size and stays transparent.
    auto shot = call("captureScreenshot").as<fw::BitmapData>();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->get_width(), h.stage->width);
    EXPECT_EQ(shot->get_height(), h.stage->height);
    EXPECT_TRUE(shot->get_transparent());
    EXPECT_EQ(shot->getPixel32(10, 10), 0u);
}

}  // namespace

}  // namespace script_camera_test
