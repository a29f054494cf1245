#pragma once
// A recognised gesture; `extra` carries what the gesture measured (a swipe:
// its displacement as a Point).

#include "framework/events/Event.h"

namespace fw {

class GestureEvent : public Event {
public:
    inline static const std::string GESTURE_SWIPE = "rox_gesture_swipe";

    explicit GestureEvent(std::string type = GESTURE_SWIPE, rt::Dynamic extra = rt::Dynamic(), bool bubbles = false)
        : Event(std::move(type), bubbles, false), extra(std::move(extra)) {}

    rt::Dynamic extra;

    EventPtr clone() const override;
};

}  // namespace fw
