#pragma once
// The switch that fires once, at its first collision with anything while
// enabled: its look, a sound, a short shake, "Shift" then "Shift2" to the
// scene, then its linked parts turn. And a linked part another switch
// turns, kept at the bottom of its layer.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::shifting {

class Switches {
public:
    Switches() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int SWITCH = 845;
    static constexpr int PART = 537;
    static constexpr int LINKED = 526;
    static constexpr int SOUND = 530;
    static constexpr int CHANNEL = 3;
    static constexpr double SHAKE = 0.01;
    static constexpr double SHAKE_SECONDS = 0.1;
};

}  // namespace scripts::shifting
