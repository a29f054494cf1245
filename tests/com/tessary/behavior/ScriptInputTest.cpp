// The scripts' input wrappers over the real input path.
#include "com/tessary/behavior/ScriptInput.h"

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "runtime/Array.h"
#include "support/engine/WindowInputRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

using com::tessary::Engine;
using com::tessary::Input;
using com::tessary::behavior::ScriptInput;

namespace {

TEST(ScriptInput, ControlsShiftAndControlFollowTheKeys) {
    testsupport::WindowInputRig rig;
    Input::define("Right", rt::Array::of({39}));
    rig.key(true, SDLK_RIGHT);
    rig.key(true, SDLK_LSHIFT);
    EXPECT_TRUE(ScriptInput::isKeyDown("Right"));
    EXPECT_TRUE(ScriptInput::isKeyPressed("Right"));
    EXPECT_TRUE(ScriptInput::isShiftDown());
    EXPECT_FALSE(ScriptInput::isCtrlDown());
    rig.step();
    rig.key(false, SDLK_RIGHT);
    rig.key(true, SDLK_RCTRL);
    EXPECT_FALSE(ScriptInput::isKeyDown("Right"));
    EXPECT_FALSE(ScriptInput::isKeyPressed("Right"));
    EXPECT_TRUE(ScriptInput::isKeyReleased("Right"));
    EXPECT_TRUE(ScriptInput::isCtrlDown());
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
    EXPECT_DOUBLE_EQ(ScriptInput::getMouseX(), 50);
    EXPECT_DOUBLE_EQ(ScriptInput::getMouseY(), 30);
    EXPECT_DOUBLE_EQ(ScriptInput::getMouseWorldX(), 80) << "the camera is added undivided";
    EXPECT_DOUBLE_EQ(ScriptInput::getMouseWorldY(), 34);
    EXPECT_TRUE(ScriptInput::isMouseDown());
    EXPECT_FALSE(ScriptInput::isMousePressed()) << "taken off by the update";
    rig.mouse(false, 1, 100, 60);
    EXPECT_TRUE(ScriptInput::isMouseReleased());
    Engine::SCALE = 1;
    Engine::cameraX = Engine::cameraY = 0;
}

}  // namespace
