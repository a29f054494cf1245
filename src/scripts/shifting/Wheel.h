#pragma once
// The water wheel: a player's touch while it rests turns it. Every wheel
// shows the turn and every water surface sinks, stays low, then rises;
// the touched wheel rests again once the water is back up. Each wheel
// keeps its own flag, so a second wheel touched meanwhile turns as well.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::shifting {

class Wheel {
public:
    Wheel() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int WHEEL = 751;
    static constexpr int WATER = 725;
    static constexpr double LOW = 264;
    static constexpr double HIGH = 104;
    static constexpr double MOVE_SECONDS = 5;
    static constexpr int RISE_MS = 7300;
    static constexpr int REST_MS = 6000;
};

}  // namespace scripts::shifting
