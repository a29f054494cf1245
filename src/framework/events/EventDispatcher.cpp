/*
 * Stores listeners per event type in running order and carries an event through an object's
 * ancestors and the object itself. A dispatch fixes its path first, then goes down in the capture
 * phase, runs the target's listeners, and climbs back up if the event bubbles. Each object on the
 * way runs a copy of its list, so listeners may add or remove others freely. Listening to
 * "enterFrame" also enlists the object for the per-frame broadcast.
 */
#include "framework/events/EventDispatcher.h"

#include "framework/events/EnterFrameBroadcast.h"
#include "framework/events/Event.h"
#include "runtime/BoundMethod.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>

namespace fw {

// The broadcast list holds raw pointers, so the object has to leave it before its memory goes.
EventDispatcher::~EventDispatcher() { EnterFrameBroadcast::withdraw(this); }

bool EventDispatcher::matches(const Entry& e, const rt::FunctionPtr& listener, bool useCapture) const {
    if (e.useCapture != useCapture) return false;
    // Such an entry has a null fn, so it must be decided here and never reach the sameAs call.
    if (e.selfMethod) {
        auto* bm = dynamic_cast<const rt::BoundMethod*>(listener.get());
        return bm && bm->target().get() == this && bm->method() == e.selfMethod;
    }
    return e.fn->sameAs(*listener);
}

void EventDispatcher::addEventListener(const std::string& type, const rt::FunctionPtr& listener, bool useCapture, int priority) {
    if (!listener) return;
    auto& list = listeners_[type];
    for (const Entry& e : list) {
        // Adding a listener again keeps its old place and priority, even when a different priority
        // is given.
        if (matches(e, listener, useCapture)) return;
    }
    Entry entry;
    entry.useCapture = useCapture;
    entry.priority = priority;
    auto* bm = dynamic_cast<const rt::BoundMethod*>(listener.get());
    if (bm && bm->target().get() == this) {
        entry.selfMethod = bm->method();
    } else {
        entry.fn = listener;
    }
    // Inserts before the first lower priority, which puts equals in order of arrival: a new 5 in
    // 10, 5, 0 goes between 5 and 0.
    auto pos = std::find_if(list.begin(), list.end(), [priority](const Entry& e) { return e.priority < priority; });
    list.insert(pos, std::move(entry));
    if (type == Event::ENTER_FRAME) EnterFrameBroadcast::enlist(this);
}

void EventDispatcher::removeEventListener(const std::string& type, const rt::FunctionPtr& listener, bool useCapture) {
    if (!listener) return;
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return matches(e, listener, useCapture); }), list.end());
    // Dropping the empty list lets hasEventListener take its quick exit again. The object stays
    // enlisted for "enterFrame" until the next broadcast sorts it out.
    if (list.empty()) listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    // Most display objects have none: no hashing of the type then.
    if (listeners_.empty()) return false;
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

int EventDispatcher::listenerCount(const std::string& type) const {
    auto it = listeners_.find(type);
    return it == listeners_.end() ? 0 : static_cast<int>(it->second.size());
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    if (hasEventListener(type)) return true;
    for (const auto& d : propagationPath()) {
        if (d && d->hasEventListener(type)) return true;
    }
    return false;
}

void EventDispatcher::removeAllListeners() { listeners_.clear(); }

void EventDispatcher::invokeListeners(const std::shared_ptr<Event>& event, bool capturePhase) {
    auto it = listeners_.find(event->type);
    if (it == listeners_.end()) return;
    // A copy, because a listener may change or erase the stored list while the loop runs. It also
    // holds the callables until the loop ends.
    const std::vector<Entry> snapshot = it->second;
    // Keeps this object alive while its own listeners run.
    rt::ObjectPtr keep = weak_from_this().lock();
    event->currentTarget = keep;
    for (const Entry& e : snapshot) {
        if (e.useCapture != capturePhase) continue;
        std::vector<rt::Dynamic> args{rt::Dynamic(event)};
        if (e.selfMethod) {
            // Pads the arguments up to the method's arity: a method taking two gets the event and
            // a default Dynamic. The event is passed even when the arity is 0.
            args.resize(std::max<std::size_t>(args.size(), static_cast<std::size_t>(e.selfMethod->arity)));
            e.selfMethod->invoke(this, args);
        } else {
            e.fn->call(args);
        }
        if (event->isImmediatePropagationStopped()) break;
    }
}

bool EventDispatcher::dispatchEvent(const std::shared_ptr<Event>& event) {
    if (!event) return true;
    rt::ObjectPtr keep = weak_from_this().lock();
    // Taken once, before any listener runs: moving the object in the tree meanwhile does not
    // change the route, and the shared pointers keep the ancestors alive.
    auto path = propagationPath();
    event->target = keep;
    event->resetPropagation();

    event->eventPhase = Event::CAPTURING_PHASE;
    // The path is nearest first, so capture walks it backwards: for parent, stage the order is
    // stage, parent, and bubbling later goes parent, stage.
    for (auto it = path.rbegin(); it != path.rend() && !event->isPropagationStopped(); ++it) {
        (*it)->invokeListeners(event, true);
    }
    if (!event->isPropagationStopped()) {
        event->eventPhase = Event::AT_TARGET;
        // Passes false, so capture listeners on the target itself do not run for an event sent to
        // it.
        invokeListeners(event, false);
    }
    if (event->bubbles) {
        event->eventPhase = Event::BUBBLING_PHASE;
        for (auto it = path.begin(); it != path.end() && !event->isPropagationStopped(); ++it) {
            (*it)->invokeListeners(event, false);
        }
    }
    // Only the walk's state is cleared; target remains readable after the dispatch.
    event->currentTarget = nullptr;
    event->eventPhase = Event::NONE;
    return !event->isDefaultPrevented();
}

static const bool registered = rt::ClassBuilder<EventDispatcher>("openfl.events.EventDispatcher")
                                   .method<&EventDispatcher::addEventListener>("addEventListener")
                                   .method<&EventDispatcher::removeEventListener>("removeEventListener")
                                   .method<&EventDispatcher::hasEventListener>("hasEventListener")
                                   .method<&EventDispatcher::willTrigger>("willTrigger")
                                   .method<&EventDispatcher::dispatchEvent>("dispatchEvent")
                                   .done();

}  // namespace fw
