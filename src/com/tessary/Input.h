#pragma once
// The game's input, all static: named controls over key codes, the keyboard
// state and typed text, the mouse, touch points, swipes, the accelerometer
// and gamepads, whose inputs press and release the controls bound to them. The window's events change the state between frames; the
// engine's steps read it, and update() after every step empties what
// belongs to one step.

#include "runtime/Dynamic.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class GestureEvent;
class Joystick;
class KeyboardEvent;
class MouseEvent;
class SwipeRecognizer;
class TouchEvent;
}  // namespace fw

namespace com::tessary {

class Engine;

class Input {
public:
    Input() = delete;

    // ---- keyboard and controls ----
    // Control name -> list of key codes; a negative code stands for any key.
    static rt::MapPtr _control;
    // Held keys by code; reading past the end is "not held".
    static inline std::vector<bool> _key;
    static inline int _keyNum = 0;
    // Codes that went down (up) since the last update: the first
    // _pressNum (_releaseNum) entries are live, the rest hold -1.
    static inline std::vector<int> _press;
    static inline int _pressNum = 0;
    static inline std::vector<int> _release;
    static inline int _releaseNum = 0;
    // Letters, digits and blanks typed; at most 101 characters.
    static inline std::string keyString;
    static inline int lastKey = 0;
    static inline std::shared_ptr<fw::KeyboardEvent> lastEvent;
    static inline bool _enabled = false;

    // ---- mouse, touch, swipes, accelerometer ----
    // Scaled pixels of the root sprite (the camera is not applied).
    static inline double mouseX = 0;
    static inline double mouseY = 0;
    static inline bool mouseDown = false;
    static inline bool mouseUp = false;
    static inline bool mousePressed = false;
    static inline bool mouseReleased = false;
    static inline bool rightMouseDown = false;
    static inline bool rightMouseUp = false;
    static inline bool rightMousePressed = false;
    static inline bool rightMouseReleased = false;
    static inline bool middleMouseDown = false;
    static inline bool middleMouseUp = false;
    static inline bool middleMousePressed = false;
    static inline bool middleMouseReleased = false;
    // Set by the first wheel event and never cleared by update.
    static inline bool mouseWheel = false;
    static inline int mouseWheelDelta = 0;
    static inline bool multiTouchEnabled = false;
    // Touch point id as decimal text -> its latest touch event.
    static inline rt::MapPtr multiTouchPoints;
    static inline int numTouches = 0;
    static inline std::shared_ptr<fw::SwipeRecognizer> roxAgent;
    // Waiting for the next update: -1 none, 0 left, 1 right, 2 up, 3 down.
    static inline int swipeDirection = 0;
    static inline bool swipedLeft = false;
    static inline bool swipedRight = false;
    static inline bool swipedUp = false;
    static inline bool swipedDown = false;
    static inline double accelX = 0;
    static inline double accelY = 0;
    static inline double accelZ = 0;

    // ---- gamepads (InputJoystick.cpp) ----
    static inline bool _joystickEnabled = false;
    // Dead zone of the analogue axes.
    static inline double joySensitivity = 0.12;
    // Gamepad input id ("0, 7", "0, -axis 1", "0, up hat") -> control name.
    static rt::MapPtr _joyControlMap;
    // Control name -> list of the JoystickButton bound to it.
    static rt::MapPtr _controlButtonMap;
    // By device id. Only device events grow the lists; reading past the end
    // of one is "not pressed".
    static inline std::map<int, std::vector<bool>> _joyButtonState;
    // Per axis -1, 0 or +1: outside the dead zone, and on which side.
    static inline std::map<int, std::vector<int>> _joyAxisState;
    // Per axis the last raw value, -1 to 1.
    static inline std::map<int, std::vector<double>> _joyAxisPressure;
    // [horizontal, vertical], each -1 (left, up), 0 or +1 (right, down).
    static inline std::map<int, std::vector<int>> _joyHatState;
    // The record being saved or loaded; null otherwise.
    static inline rt::MapPtr joyData;

    // ---- controls ----
    // Keeps the list itself, not a copy.
    static void define(const std::string& control, const rt::ArrayPtr& codes);
    static bool check(const std::string& control);
    static bool pressed(const std::string& control);
    static bool released(const std::string& control);
    static bool checkKey(int code);
    static bool pressedKey(int code);
    static bool releasedKey(int code);
    static rt::MapPtr getControlMap() { return _control; }
    static int indexOf(const rt::ArrayPtr& list, int value);
    // As if the control's first key (0 for an empty list) went down or up;
    // a control without a key list is ignored.
    static void simulateKeyPress(const std::string& control);
    static void simulateKeyRelease(const std::string& control);
    // The control's first key going down or up as the keyboard reports it:
    // its listeners hear it in the next step, once (a simulated press also
    // walks them at once). What a player's key does.
    static void typeKey(const std::string& control, bool down);
    // Defines every control of the configuration's "keys".
    static void loadInputConfig();

    // ---- event handlers ----
    static void onKeyDown(const std::shared_ptr<fw::KeyboardEvent>& event);
    static void onKeyUp(const std::shared_ptr<fw::KeyboardEvent>& event);
    // The platform's back key as presses and releases of the Escape controls.
    static void ignoreBackKey(const std::shared_ptr<fw::KeyboardEvent>& event);
    static void onMouseDown(const std::shared_ptr<fw::MouseEvent>& event);
    static void onMouseUp(const std::shared_ptr<fw::MouseEvent>& event);
    static void onRightMouseDown(const std::shared_ptr<fw::MouseEvent>& event);
    static void onRightMouseUp(const std::shared_ptr<fw::MouseEvent>& event);
    static void onMiddleMouseDown(const std::shared_ptr<fw::MouseEvent>& event);
    static void onMiddleMouseUp(const std::shared_ptr<fw::MouseEvent>& event);
    static void onMouseWheel(const std::shared_ptr<fw::MouseEvent>& event);
    static void onTouchBegin(const std::shared_ptr<fw::TouchEvent>& event);
    static void onTouchMove(const std::shared_ptr<fw::TouchEvent>& event);
    static void onTouchEnd(const std::shared_ptr<fw::TouchEvent>& event);
    static void onSwipe(const std::shared_ptr<fw::GestureEvent>& event);
    // Swipes are recognised from enable on; these change nothing.
    static void enableSwipeDetection() {}
    static void disableSwipeDetection() {}

    // ---- gamepads ----
    // Follows every connected and later connected gamepad, once; nothing
    // without an engine stage.
    static void enableJoystick();
    static void onJoyAxisMove(const std::shared_ptr<fw::Joystick>& device, int axis, double value);
    static void onJoyButtonDown(const std::shared_ptr<fw::Joystick>& device, int button);
    static void onJoyButtonUp(const std::shared_ptr<fw::Joystick>& device, int button);
    // `position` holds the hat flags of fw::Joystick; the hat number is not
    // part of the ids.
    static void onJoyHatMove(const std::shared_ptr<fw::Joystick>& device, int hat, int position);
    static void onJoyBallMove(const std::shared_ptr<fw::Joystick>& device, int trackball, double x, double y);
    // A gamepad input went down (up): the bound control's first key is
    // pressed (released), and the any-gamepad listeners hear the id.
    static void joyPress(const std::string& id);
    static void joyRelease(const std::string& id);
    // Binds one id to one control, unbinding what either had.
    static void mapJoystickButton(const std::string& id, const std::string& control);
    // 0 to 1: an axis's deflection, 1 for a hat or button, else whether the
    // control's keys are held.
    static double getButtonPressure(const std::string& control);
    static void setJoySensitivity(double value) { joySensitivity = value; }
    static void clearJoystickConfig();
    // The bindings and the sensitivity in the save record "_jc-" + name.
    static void saveJoystickConfig(const std::string& name);
    // A missing record changes nothing.
    static void loadJoystickConfig(const std::string& name);

    // ---- life cycle ----
    // Subscribes to the framework stage behind the engine's stage, once;
    // nothing without one.
    static void enable();
    // After every step; allocates nothing.
    static void update();
    // Whole-game reload: unsubscribes and puts every static back.
    static void resetStatics();

private:
    // Walks a list of the live engine with `args`. The engine and the list
    // are held meanwhile: a listener may reload the game.
    static void walkEngineListeners(rt::ArrayPtr Engine::*list, std::initializer_list<rt::Dynamic> args, const char* method, int line);
    // The gamepad part of resetStatics, subscriptions included.
    static void resetJoystickStatics();
};

}  // namespace com::tessary
