#pragma once
// The scripts' input wrappers: controls and the mouse as Input keeps them,
// the mouse in game units. Script's statics of the same names forward here.

#include <string>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::behavior {

class Script;

class ScriptInput {
public:
    ScriptInput() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    static bool isKeyDown(const std::string& control);
    static bool isKeyPressed(const std::string& control);
    static bool isKeyReleased(const std::string& control);
    static bool isShiftDown();
    static bool isCtrlDown();
    static void simulateKeyPress(const std::string& control);
    static void simulateKeyRelease(const std::string& control);

    static bool isMouseDown();
    static bool isMousePressed();
    static bool isMouseReleased();
    // Game pixels of the screen.
    static double getMouseX();
    static double getMouseY();
    // Plus the camera's edge, which is not divided by the scale.
    static double getMouseWorldX();
    static double getMouseWorldY();
    // Where the last press and release were, as the step recorded them.
    static double getMousePressedX();
    static double getMousePressedY();
    static double getMouseReleasedX();
    static double getMouseReleasedY();

    // On-screen keyboards are not part of this system.
    static void showKeyboard() {}
    static void hideKeyboard() {}
    static void setKeyboardText(const std::string&) {}
};

}  // namespace com::tessary::behavior
