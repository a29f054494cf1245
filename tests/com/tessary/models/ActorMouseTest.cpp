// The mouse over an actor: the states its listeners hear step by step, and
// the hit test through scrolling, the HUD, scale and rotation.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/models/PhysicsMode.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "framework/tween/Actuate.h"
#include "support/engine/ActorRig.h"
#include "support/engine/FakeSceneLayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace actor_mouse_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::PhysicsMode;

// The rig drives a fake input, so a test sets the mouse position and button flags directly. The
// flags keep their values until they are changed again.
class ActorMouseTest : public ::testing::Test {
protected:
    ActorMouseTest() {
        // The camera position is static and outlives a test, so a scroll left by another one would
        // shift the hit tests here.
        Engine::cameraX = Engine::cameraY = 0;
        rig.harness.engine->gravityX = rig.harness.engine->gravityY = 0;
    }
    ~ActorMouseTest() override { fw::Actuate::reset(); }

    // A w by h actor with its top-left corner at (x, y) and its origin at the centre.
    std::shared_ptr<Actor> actor(double x, double y, int w = 20, int h = 20) {
        Actor::Args a;
        a.physicsMode = PhysicsMode::SIMPLE_PHYSICS;
        a.sprite = testsupport::ActorRig::sprite({testsupport::ActorRig::animation(1, "idle", w, h)});
        auto made = rig.make(a);
        made->setXY(x, y);
        // Refreshes the matrix after the move, so that it matches the new position before the
        // mouse is tested against it.
        made->updateDrawingMatrix();
        return made;
    }
    void mouseAt(double x, double y) {
        rig.harness.input->mx = x;
        rig.harness.input->my = y;
    }

    testsupport::ActorRig rig;
};

// One step's input. pressed and released mark a change within that step, while held is the
// button's level.
struct Step {
    bool over, pressed, held, released;
};

TEST_F(ActorMouseTest, TheStatesListenersHearStepByStep) {
    const Step away{false, false, false, false}, over{true, false, false, false};
    const Step press{true, true, true, false}, hold{true, false, true, false}, release{true, false, false, true};
    const Step click{true, true, false, true};
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> states;
    };
    // The cases fix the states: 1 arriving, 2 staying over, 3 pressed while over, 4 held, 5
    // released, -1 leaving, 0 away. Arrival wins over a press or hold in the same step, which is
    // why {press, hold} gives 1, 4 and not 3, 4. Release wins over press, so a click in one step
    // gives 5.
    const Case cases[] = {
        {"over, over, away, away", {over, over, away, away}, {1, 2, -1, 0}},
        {"staying away", {away, away}, {0, 0}},
        {"held over, then released", {hold, hold, hold, release, over}, {1, 4, 4, 5, 2}},
        {"pressed in the arrival step", {press, hold}, {1, 4}},
        {"pressed once over", {over, press, hold}, {1, 3, 4}},
        {"pressed and released in one step", {over, click}, {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh actor per case, because the state depends on the previous step and must start
        // from away.
        auto a = actor(100, 100);
        std::vector<int> heard;
        a->mouseOverListeners->push(rt::Dynamic(rt::makeClosure("m", 2, [&](std::vector<rt::Dynamic>& args) {
            heard.push_back(args[0].toInt());
            return rt::Dynamic();
        })));
        for (const Step& s : c.steps) {
            // 105 lies inside the actor's box from 100 to 120, and 50 lies outside it.
            mouseAt(s.over ? 105 : 50, s.over ? 105 : 50);
            rig.harness.input->mouseWentDown = s.pressed;
            rig.harness.input->buttonHeld = s.held;
            rig.harness.input->mouseWentUp = s.released;
            // The listener hears one state per update, even when nothing changed, so heard grows
            // in step with the input.
            a->innerUpdate(10, false);
        }
        EXPECT_EQ(heard, c.states);
    }
}

TEST_F(ActorMouseTest, TheQueriesReadTheButtonOverTheActor) {
    auto a = actor(100, 100);
    mouseAt(110, 110);
    EXPECT_TRUE(a->isMouseOver());
    EXPECT_FALSE(a->isMouseHover()) << "no release yet in the game";
    rig.harness.input->buttonUp = true;
    EXPECT_TRUE(a->isMouseHover());
    // buttonUp stays set from above: these flags are independent fields of the fake, not a
    // simulated button.
    rig.harness.input->buttonHeld = true;
    rig.harness.input->mouseWentDown = true;
    EXPECT_TRUE(a->isMouseDown());
    EXPECT_TRUE(a->isMousePressed());
    EXPECT_FALSE(a->isMouseReleased());
    // The button flags are still set, so it is the position alone that makes this query false.
    mouseAt(10, 10);
    EXPECT_FALSE(a->isMouseDown());
    EXPECT_EQ(a->mouseState, 0) << "queries leave the state alone";
}

TEST_F(ActorMouseTest, TheHitTest) {
    // The box includes its left and top edges but not its right and bottom ones. Scaled by 2 about
    // the centre it spans x 80 to 160 and y 90 to 130. Turned by 90 degrees, a mouse 15 right of
    // the centre reads as 15 vertically, beyond the half height of 10; 15 below reads as 15
    // horizontally, within the half width of 20.
    struct Case {
        const char* what;
        std::function<void(Actor&)> set;
        double mx, my;
        bool over;
    };
    // The actor: 40 by 20, top-left at (100, 100), centre (120, 110).
    const Case cases[] = {
        {"on the left edge", [](Actor&) {}, 100, 105, true},
        {"on the right edge", [](Actor&) {}, 140, 105, false},
        {"on the top edge", [](Actor&) {}, 105, 100, true},
        {"on the bottom edge", [](Actor&) {}, 105, 120, false},
        {"scaled by 2: 20 more on each side", [](Actor& a) { a.growTo(2, 2, 0), a.updateDrawingMatrix(); }, 80, 92, true},
        {"scaled by 2: the grown box's right edge", [](Actor& a) { a.growTo(2, 2, 0), a.updateDrawingMatrix(); }, 160, 110, false},
        {"turned: right of the centre reads as above it", [](Actor& a) { a.realAngle = 90, a.updateDrawingMatrix(); }, 135, 110,
         false},
        {"turned: below the centre reads as right of it", [](Actor& a) { a.realAngle = 90, a.updateDrawingMatrix(); }, 120, 125,
         true},
        {"scrolled camera", [](Actor&) { Engine::cameraX = 50; }, 55, 105, true},
        {"a HUD actor ignores the camera", [](Actor& a) { a.isHUD = true, Engine::cameraX = 50; }, 55, 105, false},
        {"a HUD actor, zoomed out: half the box", [](Actor& a) { a.isHUD = true; }, 55, 52, true},
        {"a HUD actor, zoomed out: outside the halved box", [](Actor& a) { a.isHUD = true; }, 105, 105, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases change the static camera and the engine's zoom, so the defaults are restored
        // before each one.
        Engine::cameraX = 0;
        rig.harness.engine->zoomMultiplier = 1;
        rig.harness.engine->isHUDZoomable = true;
        auto a = actor(100, 100, 40, 20);
        c.set(*a);
        // The zoom setup is chosen by the word "zoomed" in the title, so rewording a title can
        // change what its case tests. With a multiplier of 2 and a HUD that does not zoom, the
        // mouse is doubled: (55, 52) reads as (110, 104) and hits, while (105, 105) reads as (210,
        // 210) and misses.
        if (std::string(c.what).find("zoomed") != std::string::npos) {
            rig.harness.engine->zoomMultiplier = 2;
            rig.harness.engine->isHUDZoomable = false;
        }
        mouseAt(c.mx, c.my);
        EXPECT_EQ(a->isMouseOver(), c.over);
    }
    Engine::cameraX = 0;
}

TEST_F(ActorMouseTest, TheLayersScrollFactorScalesTheCamera) {
    auto a = actor(100, 100);
    auto layer = std::make_shared<testsupport::FakeSceneLayer>("slow", nullptr);
    // At the full camera offset the mouse would read as 155, outside the box from 100 to 120, so a
    // hit depends on this factor.
    layer->scrollFactorX = layer->scrollFactorY = 0.5;
    a->layer = layer;
    Engine::cameraX = 100;
    mouseAt(55, 105);
    EXPECT_TRUE(a->isMouseOver()) << "0.5 * 100 + 55";
    Engine::cameraX = 0;
}

}  // namespace

}  // namespace actor_mouse_test
