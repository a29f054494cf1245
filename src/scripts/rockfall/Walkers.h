#pragma once
// The shooter fires a walker 2300 ms after it starts and then on a chain
// of its own timers: sound and "2", the walker beside it, "1" 400 ms
// later, the next "Fire" 1800 ms after that. A walker falls at a fixed
// speed, walks right until a side contact turns it, and goes once its top
// is below the scene.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::rockfall {

class Walkers {
public:
    Walkers() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    static void fire(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int SHOOTER = 861;
    static constexpr int WALKER = 863;
    static constexpr int SOUND = 786;
    static constexpr int CHANNEL = 3;
    static constexpr int FIRST_MS = 2300;
    static constexpr int FIRING_MS = 400;
    static constexpr int PAUSE_MS = 1800;
    static constexpr double WALKER_OFFSET = 12;
    static constexpr double FALL_SPEED = 6.3;
    static constexpr double RIGHT_SPEED = 6.3;
    static constexpr double LEFT_SPEED = -6.5;
};

}  // namespace scripts::rockfall
