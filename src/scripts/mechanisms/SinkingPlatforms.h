#pragma once
// The sink trigger and the sinking platforms. The trigger, once touched,
// sinks every platform of the scene 300 ms later; a platform glides 82 px
// down while the screen trembles, and once the player or its body has
// touched it, it holds the death bodies at its top.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::mechanisms {

class SinkingPlatforms {
public:
    SinkingPlatforms() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    // A platform's glide; a second one starts again from where it is.
    static void sink(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int TRIGGER = 1245;
    static constexpr int PLATFORM = 1240;
    static constexpr int DELAY_MS = 300;
    static constexpr double DEPTH = 82;
    static constexpr double SECONDS = 3.5;
    // Bodies lie this far above the platform's top.
    static constexpr double BODY_LIFT = 24;
};

}  // namespace scripts::mechanisms
