// The scripts' input wrappers over the real input path.
#include "com/tessary/behavior/ScriptInput.h"

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "support/engine/WindowInputRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace script_input_test {

using com::tessary::Engine;
using com::tessary::Input;
using com::tessary::behavior::ScriptInput;

namespace {

TEST(ScriptInput, ControlsShiftAndControlFollowTheKeys) {
    testsupport::WindowInputRig rig;
    // The control is defined by key code 39, and the SDL right arrow sent below has to arrive as
    // that code for the control to react.
    Input::define("Right", rt::Array::of({39}));
    rig.key(true, SDLK_RIGHT);
    rig.key(true, SDLK_LSHIFT);
    EXPECT_TRUE(ScriptInput::isKeyDown("Right"));
    EXPECT_TRUE(ScriptInput::isKeyPressed("Right"));
    EXPECT_TRUE(ScriptInput::isShiftDown());
    EXPECT_FALSE(ScriptInput::isCtrlDown());
    // The step ends the press: without it isKeyPressed would still be true from the earlier event.
    // The release comes after the step, so isKeyReleased can still see it.
    rig.step();
    rig.key(false, SDLK_RIGHT);
    rig.key(true, SDLK_RCTRL);
    EXPECT_FALSE(ScriptInput::isKeyDown("Right"));
    EXPECT_FALSE(ScriptInput::isKeyPressed("Right"));
    EXPECT_TRUE(ScriptInput::isKeyReleased("Right"));
    EXPECT_TRUE(ScriptInput::isCtrlDown());
    // Simulated keys name the control instead of a key and take effect at once, with no step
    // between.
    ScriptInput::simulateKeyPress("Right");
    EXPECT_TRUE(ScriptInput::isKeyDown("Right"));
    ScriptInput::simulateKeyRelease("Right");
    EXPECT_FALSE(ScriptInput::isKeyDown("Right"));
}

TEST(ScriptInput, MouseInGameUnitsAndTheWorld) {
    testsupport::WindowInputRig rig;
    Engine::SCALE = 2;
    Engine::cameraX = 30;
    Engine::cameraY = 4;
    rig.moveMouse(100, 60);
    rig.mouse(true, 1, 100, 60);
    Input::update();
    // Window pixels are divided by SCALE: 100 / 2 = 50 and 60 / 2 = 30. The camera is then added
    // as it is, so the world position is 50 + 30 = 80 and 30 + 4 = 34.
    EXPECT_DOUBLE_EQ(ScriptInput::getMouseX(), 50);
    EXPECT_DOUBLE_EQ(ScriptInput::getMouseY(), 30);
    EXPECT_DOUBLE_EQ(ScriptInput::getMouseWorldX(), 80) << "the camera is added undivided";
    EXPECT_DOUBLE_EQ(ScriptInput::getMouseWorldY(), 34);
    EXPECT_TRUE(ScriptInput::isMouseDown());
    // The button is still held, but the press lasts only until Input::update, which ran above.
    EXPECT_FALSE(ScriptInput::isMousePressed()) << "taken off by the update";
    rig.mouse(false, 1, 100, 60);
    EXPECT_TRUE(ScriptInput::isMouseReleased());
    // Scale and camera are static, so they are put back for the tests that run later.
    Engine::SCALE = 1;
    Engine::cameraX = Engine::cameraY = 0;
}

// The step hands the last press and release to the scripts in game units;
// the getters read them as they were left, by name too.
TEST(ScriptInput, TheLastPressAndReleaseAsTheStepLeftThem) {
    com::tessary::behavior::ScriptEngineLink link;
    // The link writes the values that the getters read, so no mouse event is needed here.
    link.setMousePressed(12, 7);
    link.setMouseReleased(40, 3);
    EXPECT_EQ(ScriptInput::getMousePressedX(), 12);
    EXPECT_EQ(ScriptInput::getMousePressedY(), 7);
    EXPECT_EQ(ScriptInput::getMouseReleasedX(), 40);
    EXPECT_EQ(ScriptInput::getMouseReleasedY(), 3);
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    ASSERT_TRUE(cls);
    // Writing the static by name replaces the 3 set through the link, and getMouseReleasedY then
    // gives 9 as a floating-point number although an integer was written.
    EXPECT_TRUE(cls->setStatic("mry", 9));
    EXPECT_EQ(cls->getStaticFunction("getMouseReleasedY")->call({}), rt::Dynamic(9.0));
    EXPECT_EQ(cls->getStaticFunction("getMousePressedX")->call({}), rt::Dynamic(12.0));
    // These positions are static too and would otherwise be seen by later tests.
    link.setMousePressed(0, 0);
    link.setMouseReleased(0, 0);
}

}  // namespace

}  // namespace script_input_test
