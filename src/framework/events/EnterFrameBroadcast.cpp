#include "framework/events/EnterFrameBroadcast.h"

#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"

#include <algorithm>

namespace fw {

namespace {
// Observers only: an object withdraws itself in its destructor.
std::vector<EventDispatcher*>& enlisted() {
    static std::vector<EventDispatcher*> list;
    return list;
}
}  // namespace

void EnterFrameBroadcast::enlist(EventDispatcher* dispatcher) {
    auto& list = enlisted();
    if (std::find(list.begin(), list.end(), dispatcher) == list.end()) list.push_back(dispatcher);
}

void EnterFrameBroadcast::withdraw(EventDispatcher* dispatcher) {
    auto& list = enlisted();
    list.erase(std::remove(list.begin(), list.end(), dispatcher), list.end());
}

void EnterFrameBroadcast::broadcast() {
    auto& list = enlisted();
    list.erase(std::remove_if(list.begin(), list.end(), [](EventDispatcher* d) { return !d->hasEventListener(Event::ENTER_FRAME); }),
               list.end());
    const std::vector<EventDispatcher*> snapshot = list;
    for (EventDispatcher* d : snapshot) {
        // A listener may destroy another object of the snapshot: check it is still enlisted.
        auto& now = enlisted();
        if (std::find(now.begin(), now.end(), d) == now.end()) continue;
        rt::ObjectPtr keep = d->weak_from_this().lock();
        if (!keep) continue;
        d->dispatchEvent(std::make_shared<Event>(Event::ENTER_FRAME));
    }
}

std::vector<EventDispatcher*> EnterFrameBroadcast::listeners() {
    return enlisted();
}

}  // namespace fw
