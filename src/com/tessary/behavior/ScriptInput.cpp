/*
 * Answers the scripts' questions about keys and the mouse straight from the statics of Input,
 * Engine and Script, and keeps no state of its own. Current mouse positions are converted to game
 * units on each call, and the world versions build on those by adding the camera. Press and
 * release positions are handed out as Script holds them.
 */
#include "com/tessary/behavior/ScriptInput.h"

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/Script.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::behavior {

bool ScriptInput::isKeyDown(const std::string& control) { return Input::check(control); }
bool ScriptInput::isKeyPressed(const std::string& control) { return Input::pressed(control); }
bool ScriptInput::isKeyReleased(const std::string& control) { return Input::released(control); }
// Shift and Ctrl are looked up like any other control, under names that Engine defines.
bool ScriptInput::isShiftDown() { return Input::check(Engine::INTERNAL_SHIFT); }
bool ScriptInput::isCtrlDown() { return Input::check(Engine::INTERNAL_CTRL); }
void ScriptInput::simulateKeyPress(const std::string& control) { Input::simulateKeyPress(control); }
void ScriptInput::simulateKeyRelease(const std::string& control) { Input::simulateKeyRelease(control); }

bool ScriptInput::isMouseDown() { return Input::mouseDown; }
bool ScriptInput::isMousePressed() { return Input::mousePressed; }
bool ScriptInput::isMouseReleased() { return Input::mouseReleased; }
// With Engine::SCALE at 2, an Input position of 300 is 150 game units.
double ScriptInput::getMouseX() { return Input::mouseX / Engine::SCALE; }
double ScriptInput::getMouseY() { return Input::mouseY / Engine::SCALE; }
// The camera is added after the division, so cameraX counts as game units: 300 at scale 2 with
// cameraX 500 gives 650.
double ScriptInput::getMouseWorldX() { return getMouseX() + Engine::cameraX; }
double ScriptInput::getMouseWorldY() { return getMouseY() + Engine::cameraY; }
// Unlike getMouseX, this and the next three return the stored value without dividing by
// Engine::SCALE.
double ScriptInput::getMousePressedX() { return Script::mpx; }
double ScriptInput::getMousePressedY() { return Script::mpy; }
double ScriptInput::getMouseReleasedX() { return Script::mrx; }
double ScriptInput::getMouseReleasedY() { return Script::mry; }

void ScriptInput::declareStatics(rt::ClassBuilder<Script>& table) {
    // Scripts find these functions by the strings, so a changed string breaks scripts that use the
    // old name.
    table.staticMethod<&ScriptInput::isKeyDown>("isKeyDown")
        .staticMethod<&ScriptInput::isKeyPressed>("isKeyPressed")
        .staticMethod<&ScriptInput::isKeyReleased>("isKeyReleased")
        .staticMethod<&ScriptInput::isShiftDown>("isShiftDown")
        .staticMethod<&ScriptInput::isCtrlDown>("isCtrlDown")
        .staticMethod<&ScriptInput::simulateKeyPress>("simulateKeyPress")
        .staticMethod<&ScriptInput::simulateKeyRelease>("simulateKeyRelease")
        .staticMethod<&ScriptInput::isMouseDown>("isMouseDown")
        .staticMethod<&ScriptInput::isMousePressed>("isMousePressed")
        .staticMethod<&ScriptInput::isMouseReleased>("isMouseReleased")
        .staticMethod<&ScriptInput::getMouseX>("getMouseX")
        .staticMethod<&ScriptInput::getMouseY>("getMouseY")
        .staticMethod<&ScriptInput::getMouseWorldX>("getMouseWorldX")
        .staticMethod<&ScriptInput::getMouseWorldY>("getMouseWorldY")
        .staticMethod<&ScriptInput::getMousePressedX>("getMousePressedX")
        .staticMethod<&ScriptInput::getMousePressedY>("getMousePressedY")
        .staticMethod<&ScriptInput::getMouseReleasedX>("getMouseReleasedX")
        .staticMethod<&ScriptInput::getMouseReleasedY>("getMouseReleasedY")
        .staticMethod<&ScriptInput::showKeyboard>("showKeyboard")
        .staticMethod<&ScriptInput::hideKeyboard>("hideKeyboard")
        .staticMethod<&ScriptInput::setKeyboardText>("setKeyboardText");
}

}  // namespace com::tessary::behavior
