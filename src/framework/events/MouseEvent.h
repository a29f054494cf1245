/*
 * Carries one mouse action as a type string, a position, wheel steps and a button flag, with
 * defaults for every constructor argument.
 */
#pragma once
// A mouse button, move or wheel event, in window pixels.

#include "framework/events/Event.h"

namespace fw {

class MouseEvent : public Event {
public:
    inline static const std::string MOUSE_DOWN = "mouseDown";
    inline static const std::string MOUSE_UP = "mouseUp";
    inline static const std::string MOUSE_MOVE = "mouseMove";
    inline static const std::string MOUSE_WHEEL = "mouseWheel";
    inline static const std::string RIGHT_MOUSE_DOWN = "rightMouseDown";
    inline static const std::string RIGHT_MOUSE_UP = "rightMouseUp";
    inline static const std::string MIDDLE_MOUSE_DOWN = "middleMouseDown";
    inline static const std::string MIDDLE_MOUSE_UP = "middleMouseUp";

    // With no arguments this is a mouseMove at (0, 0) that bubbles and is not cancelable.
    explicit MouseEvent(std::string type = MOUSE_MOVE, double stageX = 0, double stageY = 0, int delta = 0, bool bubbles = true,
                        bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), stageX(stageX), stageY(stageY), delta(delta) {}

    double stageX;
    double stageY;
    // Wheel steps, positive away from the user.
    int delta;
    // Set after construction, since the constructor has no argument for it; clone() copies it
    // separately for the same reason.
    bool buttonDown = false;

    EventPtr clone() const override;
};

}  // namespace fw
