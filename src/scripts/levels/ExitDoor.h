#pragma once
// The door out of a level into the story scene: the touching player
// vanishes into it, the on-screen controls go, the music fades, and a
// second later the game switches scene behind a slow black fade. It acts
// on any player contact outside a transition, whatever it shows, also off
// screen.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::levels {

class ExitDoor {
public:
    ExitDoor() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int TARGET = 75;
    static constexpr int SWITCH_DELAY_MS = 1000;
};

}  // namespace scripts::levels
