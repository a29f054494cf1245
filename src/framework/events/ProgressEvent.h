/*
 * Carries a loaded and a total byte count with an event that by default neither bubbles nor is
 * cancelable; both counts start at 0, so check the total before dividing by it.
 */
#pragma once
// Loading progress in bytes.

#include "framework/events/Event.h"

namespace fw {

class ProgressEvent : public Event {
public:
    inline static const std::string PROGRESS = "progress";

    explicit ProgressEvent(std::string type = PROGRESS, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
                           double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    double bytesLoaded;
    double bytesTotal;

    EventPtr clone() const override;
};

}  // namespace fw
