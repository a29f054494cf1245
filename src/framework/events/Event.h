#pragma once
// An event handed to listeners: its type, where it was sent and how far it
// may travel.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace fw {

class Event;
using EventPtr = std::shared_ptr<Event>;

class Event : public rt::Object {
public:
    inline static const std::string ACTIVATE = "activate";
    inline static const std::string ADDED = "added";
    inline static const std::string ADDED_TO_STAGE = "addedToStage";
    inline static const std::string CHANGE = "change";
    inline static const std::string CLOSE = "close";
    inline static const std::string COMPLETE = "complete";
    inline static const std::string DEACTIVATE = "deactivate";
    inline static const std::string ENTER_FRAME = "enterFrame";
    inline static const std::string REMOVED = "removed";
    inline static const std::string REMOVED_FROM_STAGE = "removedFromStage";
    inline static const std::string RENDER = "render";
    inline static const std::string RESIZE = "resize";

    enum Phase { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

    explicit Event(std::string type = {}, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

    std::string type;
    bool bubbles;
    bool cancelable;
    // Set by the dispatch.
    rt::ObjectPtr target;
    rt::ObjectPtr currentTarget;
    int eventPhase = NONE;

    // Only a cancelable event can have its default action prevented.
    void preventDefault() {
        if (cancelable) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    // Ends the walk after the current object's listeners.
    void stopPropagation() { stopped_ = true; }
    // Ends the walk after the current listener.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool isPropagationStopped() const { return stopped_; }
    bool isImmediatePropagationStopped() const { return stoppedNow_; }
    // Starting a new dispatch clears the walk flags.
    void resetPropagation() { stopped_ = stoppedNow_ = false; }

    virtual EventPtr clone() const;
    std::string toString() const override;

private:
    bool defaultPrevented_ = false;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

}  // namespace fw
