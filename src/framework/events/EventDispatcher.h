#pragma once
// Keeps listeners by event type and sends events to them.
//
// A listener is identified by callable equality: the same method of the same
// object counts once per phase, however it was looked up. Higher priority
// runs first, equal priority in registration order. A dispatch walks the
// listeners present when it started: one removed meanwhile still runs, one
// added meanwhile waits for the next dispatch.

#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
struct MethodInfo;
}

namespace fw {

class Event;
class EventDispatcher;
using EventDispatcherPtr = std::shared_ptr<EventDispatcher>;

class EventDispatcher : public rt::Object {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    virtual void addEventListener(const std::string& type, const rt::FunctionPtr& listener, bool useCapture = false, int priority = 0);
    virtual void removeEventListener(const std::string& type, const rt::FunctionPtr& listener, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    // Listeners of `type` in both phases.
    int listenerCount(const std::string& type) const;
    // Whether this object or one on its propagation path listens to `type`.
    bool willTrigger(const std::string& type) const;
    // Returns false when a listener prevented the default action.
    virtual bool dispatchEvent(const std::shared_ptr<Event>& event);
    void removeAllListeners();

protected:
    // The objects an event sent here travels through, nearest first
    // (a display object's ancestors). None by default.
    virtual std::vector<std::shared_ptr<EventDispatcher>> propagationPath() const { return {}; }
    // Runs the listeners of one phase on this object.
    void invokeListeners(const std::shared_ptr<Event>& event, bool capturePhase);

private:
    struct Entry {
        // A method bound to this very object is kept without its strong
        // reference, so an object listening to itself is no cycle.
        rt::FunctionPtr fn;
        const rt::MethodInfo* selfMethod = nullptr;
        bool useCapture = false;
        int priority = 0;
    };
    bool matches(const Entry& e, const rt::FunctionPtr& listener, bool useCapture) const;

    std::map<std::string, std::vector<Entry>, std::less<>> listeners_;
};

}  // namespace fw
