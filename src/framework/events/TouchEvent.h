#pragma once
// A finger touched, moved on or left the window; positions in window pixels.

#include "framework/events/Event.h"

namespace fw {

class TouchEvent : public Event {
public:
    inline static const std::string TOUCH_BEGIN = "touchBegin";
    inline static const std::string TOUCH_MOVE = "touchMove";
    inline static const std::string TOUCH_END = "touchEnd";

    explicit TouchEvent(std::string type = TOUCH_BEGIN, int touchPointID = 0, double stageX = 0, double stageY = 0, bool bubbles = true,
                        bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), touchPointID(touchPointID), stageX(stageX), stageY(stageY) {}

    // Small and stable while the finger is down; reused after it lifts.
    int touchPointID;
    double stageX;
    double stageY;
    double pressure = 1;

    EventPtr clone() const override;
};

}  // namespace fw
