#include "framework/events/EnterFrameBroadcast.h"

#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"

#include <algorithm>
#include <cstdint>

namespace fw {

namespace {
// Observers only: an object withdraws itself in its destructor. Each
// enlisting gets a new number, so that an object made at the address of one
// that died during a broadcast is not taken for it.
struct Enlisted {
    EventDispatcher* dispatcher;
    std::uint64_t serial;
};

// Never destroyed: objects that die in static destructors, or in exit()
// called from inside a frame, still withdraw from a live list.
std::vector<Enlisted>& enlisted() {
    static auto* list = new std::vector<Enlisted>();
    return *list;
}

std::uint64_t nextSerial = 0;
}  // namespace

void EnterFrameBroadcast::enlist(EventDispatcher* dispatcher) {
    auto& list = enlisted();
    if (std::none_of(list.begin(), list.end(), [&](const Enlisted& e) { return e.dispatcher == dispatcher; }))
        list.push_back({dispatcher, ++nextSerial});
}

void EnterFrameBroadcast::withdraw(EventDispatcher* dispatcher) {
    auto& list = enlisted();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Enlisted& e) { return e.dispatcher == dispatcher; }), list.end());
}

void EnterFrameBroadcast::broadcast() {
    auto& list = enlisted();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Enlisted& e) { return !e.dispatcher->hasEventListener(Event::ENTER_FRAME); }),
               list.end());
    const std::vector<Enlisted> snapshot = list;
    for (const Enlisted& entry : snapshot) {
        // A listener may destroy another object of the snapshot, and a new
        // one may take its address: the same enlisting must still be there.
        auto& now = enlisted();
        if (std::none_of(now.begin(), now.end(),
                         [&](const Enlisted& e) { return e.dispatcher == entry.dispatcher && e.serial == entry.serial; }))
            continue;
        rt::ObjectPtr keep = entry.dispatcher->weak_from_this().lock();
        if (!keep) continue;
        entry.dispatcher->dispatchEvent(std::make_shared<Event>(Event::ENTER_FRAME));
    }
}

std::vector<EventDispatcher*> EnterFrameBroadcast::listeners() {
    std::vector<EventDispatcher*> out;
    for (const Enlisted& e : enlisted()) out.push_back(e.dispatcher);
    return out;
}

}  // namespace fw
