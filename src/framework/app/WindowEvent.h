#pragma once
// A platform event as the window back ends report it.

#include <cstdint>

namespace fw {

// One platform event, in window pixels.
struct WindowEvent {
    enum class Kind {
        Quit,
        FocusGained,
        FocusLost,
        Resized,
        Restored,
        Minimized,
        Maximized,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        FingerDown,
        FingerMove,
        FingerUp,
        JoyAdded,
        JoyRemoved,
        JoyAxis,
        JoyButtonDown,
        JoyButtonUp,
        JoyHat,
        JoyBall,
    };
    Kind kind = Kind::Quit;
    // Resized: new size; mouse: position; fingers: position in pixels.
    double x = 0, y = 0;
    // Keys: SDL key symbol, scancode and whether it is an automatic repeat.
    std::int32_t sym = 0;
    int scancode = 0;
    bool repeat = false;
    bool shift = false, ctrl = false, alt = false;
    // Mouse button 1 left, 2 middle, 3 right; wheel steps (positive away from the user).
    int button = 0;
    int wheel = 0;
    // Fingers: the platform's finger id. Joysticks: the platform's instance id.
    std::int64_t id = 0;
    // Joysticks: axis, button, hat or ball index; axis raw value; hat flags; ball motion.
    int index = 0;
    int value = 0;
    double dx = 0, dy = 0;
};

}  // namespace fw
