#pragma once
// Spikes, blades and traps that kill the player on touch, by sending it
// "KillPlayer" on every step of contact. Some skip a player already on its
// way out; the sliding traps stop each other sideways when one kills; the
// falling trap drops on its marker; the moving trap travels a fixed path
// when its switch says "Move".

namespace com::tessary::behavior {
class Script;
}

namespace scripts::hazards {

class Traps {
public:
    Traps() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    // The moving trap's path, one chain of timers per call.
    static void move(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int FALL_MARKER = 766;
    static constexpr double FALL_SPEED = 20;
    static constexpr int FALL_LIFETIME_MS = 2500;
};

}  // namespace scripts::hazards
