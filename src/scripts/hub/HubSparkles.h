#pragma once
// The hub's sparkles: anywhere on a screen-sized square at the scene's
// top-left corner (not the view's, as in the levels), from scene timers.

namespace scripts::hub {

class HubSparkles {
public:
    HubSparkles() = delete;

    // A "1" sparkle every 800 ms and a "0" one every 1300 ms, each first
    // one interval after the call.
    static void startSpawning();
    static void spawn(const char* animation);

    static constexpr int SPARKLE = 497;
};

}  // namespace scripts::hub
