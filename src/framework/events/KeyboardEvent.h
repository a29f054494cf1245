#pragma once
// A key went down (also for each automatic repeat) or up. `keyCode` is the
// key table's code (see KeyCodes), `charCode` the typed character or 0.

#include "framework/events/Event.h"

namespace fw {

class KeyboardEvent : public Event {
public:
    inline static const std::string KEY_DOWN = "keyDown";
    inline static const std::string KEY_UP = "keyUp";

    // The events the stage sends are cancelable, so that a handler can keep
    // the platform from acting on a key (the back key).
    explicit KeyboardEvent(std::string type = KEY_DOWN, int keyCode = 0, int charCode = 0, bool bubbles = true, bool cancelable = true)
        : Event(std::move(type), bubbles, cancelable), keyCode(keyCode), charCode(charCode) {}

    int keyCode;
    int charCode;
    bool shiftKey = false;
    bool ctrlKey = false;
    bool altKey = false;

    EventPtr clone() const override;
};

}  // namespace fw
