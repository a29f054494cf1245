#pragma once
// The window went into or out of full screen.

#include "framework/events/Event.h"

namespace fw {

class FullScreenEvent : public Event {
public:
    inline static const std::string FULL_SCREEN = "fullScreen";

    explicit FullScreenEvent(std::string type = FULL_SCREEN, bool bubbles = false, bool cancelable = false, bool fullScreen = false,
                             bool interactive = false)
        : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}

    bool fullScreen;
    bool interactive;

    EventPtr clone() const override;
};

}  // namespace fw
