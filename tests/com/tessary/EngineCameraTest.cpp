/*
 * Checks how the engine places its view and moves it, with a real Engine inside a test harness and
 * fake actors as the camera. Calls go in through the engine, and results are read back from its
 * static fields, such as cameraX and screenWidth, or from its display nodes. The expected numbers
 * rest on an unzoomed view of 1136 x 640, so half a view is 568 x 320.
 */
#include "com/tessary/Engine.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneNode.h"
#include "support/engine/FakeSceneLayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine_camera_test {

using com::tessary::Engine;
using testsupport::EngineHarness;

struct CameraCase {
    int sceneWidth, sceneHeight;
    double scale;
    double x, y;
    double cameraX, cameraY;
};

TEST(EngineCamera, MoveCameraClampsToTheScene) {
    // The view's corner is the target less half a view, held between 0 and scene size less view
    // size, then multiplied by the scale. For 2000 x 800, target 1000,400 gives 432,80, while
    // 1990,790 stops at 864,160, or 1728,320 at scale 2. A scene smaller than the view stays at 0.
    const CameraCase cases[] = {
        {2000, 800, 1, 100, 100, 0, 0},   {2000, 800, 1, 1990, 790, 864, 160}, {2000, 800, 1, 1000, 400, 432, 80},
        {800, 400, 1, 1000, 400, 0, 0},   {800, 400, 1, 100, 100, 0, 0},       {2000, 800, 2, 1990, 790, 1728, 320},
        {2000, 800, 2, 1000, 400, 864, 160},
    };
    for (const CameraCase& c : cases) {
        EngineHarness h;
        auto cam = h.addActor(99);
        h.engine->camera = cam;
        Engine::sceneWidth = c.sceneWidth;
        Engine::sceneHeight = c.sceneHeight;
        Engine::SCALE = c.scale;
        h.engine->moveCamera(c.x, c.y);
        EXPECT_DOUBLE_EQ(Engine::cameraX, c.cameraX) << c.x << "," << c.y << " scale " << c.scale;
        EXPECT_DOUBLE_EQ(Engine::cameraY, c.cameraY) << c.x << "," << c.y << " scale " << c.scale;
        // The camera actor keeps the unclamped centre.
        EXPECT_DOUBLE_EQ(cam->realX, c.x);
    }
}

TEST(EngineCamera, CameraFollowCentresOnTheBox) {
    EngineHarness h;
    h.engine->camera = h.addActor(99);
    auto a = h.addActor(1);
    a->colX = 968;
    a->colY = 384;  // box 32 x 32: centre (984, 400)
    h.engine->cameraFollow(a);
    EXPECT_DOUBLE_EQ(Engine::cameraX, 984 - 568);
    EXPECT_DOUBLE_EQ(Engine::cameraY, 80);
}

// Zoom 2 halves the 1136 x 640 view, multiplies the root's 1.5 scale to 3 and gives the HUD the
// inverse, 0.5. A zoom of 0 is only traced, and the previous multiplier stays.
TEST(EngineCamera, ZoomShrinksTheViewAndRefusesNonPositive) {
    EngineHarness h;
    h.engine->camera = h.addActor(99);
    Engine::unzoomedScaleX = Engine::unzoomedScaleY = 1.5;
    h.engine->setZoom(2);
    EXPECT_EQ(Engine::screenWidth, 568);
    EXPECT_EQ(Engine::screenHeight, 320);
    EXPECT_EQ(Engine::screenWidthHalf, 284);
    EXPECT_EQ(Engine::screenHeightHalf, 160);
    EXPECT_DOUBLE_EQ(h.root->scaleX(), 3);
    EXPECT_DOUBLE_EQ(h.engine->hudLayer->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(h.root->scrollRect[2], 568);

    rt::TraceCapture traces;
    h.engine->setZoom(0);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"You cannot set Zoom less than or equal to 0"}));
    EXPECT_DOUBLE_EQ(h.engine->zoomMultiplier, 2);
}

TEST(EngineCamera, ShakeStaysInBoundsAndEndsAtRest) {
    EngineHarness h;
    auto& e = *h.engine;
    e.shakeScreen(0.05, 0.5);
    EXPECT_EQ(e.shakeTimer, 500);
    double maxX = 0, maxY = 0;
    // 49 steps of 10 ms use 490 of the 500 ms, so the shake must still be running; the fiftieth
    // step ends it. The limits are 0.05 of the view: 56.8 across and 32 down.
    for (int step = 1; step <= 49; ++step) {
        e.update(10);
        ASSERT_TRUE(e.isShaking) << step;
        maxX = std::max(maxX, std::abs(e.master->x()));
        maxY = std::max(maxY, std::abs(e.master->y()));
        ASSERT_LE(std::abs(e.master->x()), 56.8) << step;
        ASSERT_LE(std::abs(e.master->y()), 32.0) << step;
    }
    // The random draws do move it across most of the range.
    EXPECT_GT(maxX, 40);
    EXPECT_GT(maxY, 20);
    e.update(10);
    EXPECT_FALSE(e.isShaking);
    EXPECT_EQ(e.shakeTimer, 0);
    EXPECT_DOUBLE_EQ(e.master->x(), 0);
    EXPECT_DOUBLE_EQ(e.master->y(), 0);
}

TEST(EngineCamera, ShakeOffsetFollowsTheRandomDraws) {
    EngineHarness h;
    auto& e = *h.engine;
    Engine::SCALE = 2;
    // The first draw goes to x and the second to y, each mapped from 0..1 to -1..1. So 0.0 gives
    // -56.8 and 0.75 gives half of 32, both then doubled by SCALE.
    h.random->values = {0.0, 0.75};
    e.shakeScreen(0.05, 1);
    e.update(10);
    EXPECT_NEAR(e.master->x(), 2 * -56.8, 1e-9);
    EXPECT_NEAR(e.master->y(), 2 * 16.0, 1e-9);

    // Shorter than one step: the next step stops it.
    e.shakeScreen(0.05, 0.0049);
    // 4.9 ms is cut to whole milliseconds, not rounded.
    EXPECT_EQ(e.shakeTimer, 4);
    e.update(10);
    EXPECT_FALSE(e.isShaking);
}

TEST(EngineCamera, OffscreenToleranceTakesTopLeftBottomRight) {
    EngineHarness h;
    // Four different values, so that any two swapped sides would show.
    h.engine->setOffscreenTolerance(1, 2, 3, 4);
    EXPECT_EQ(Engine::paddingTop, 1);
    EXPECT_EQ(Engine::paddingLeft, 2);
    EXPECT_EQ(Engine::paddingBottom, 3);
    EXPECT_EQ(Engine::paddingRight, 4);
}

}  // namespace engine_camera_test
