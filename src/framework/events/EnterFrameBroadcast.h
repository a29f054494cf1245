#pragma once
// "enterFrame" goes once per frame to every object that listens to it, on the
// stage or not, in the order in which each object first began to listen.
// Objects enlist themselves when such a listener is added and are dropped
// when they die or no longer listen.

#include <vector>

namespace fw {

class EventDispatcher;

class EnterFrameBroadcast {
public:
    static void enlist(EventDispatcher* dispatcher);
    static void withdraw(EventDispatcher* dispatcher);
    // Sends one "enterFrame" event to each enlisted object that still
    // listens; objects enlisted during the broadcast wait for the next one.
    static void broadcast();
    // The enlisted objects, for tests.
    static std::vector<EventDispatcher*> listeners();
};

}  // namespace fw
