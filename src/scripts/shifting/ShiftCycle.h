#pragma once
// The shifting levels' timed cycle: each "Shift" plays the cycle's sound,
// starts every live shifting actor on its chain of animations (one scene
// timer per actor and step), plays the sound again part-way and shouts the
// next "Shift" at the cycle's end. Nothing guards against overlap: every
// "Shift" adds a full cycle. One level waits for its switch and also lifts
// its lava on "Shift2"; one shifts only while its "Begin" holds.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::shifting {

class ShiftCycle {
public:
    ShiftCycle() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
    static void shift(com::tessary::behavior::Script& self, int sceneID);
    static void shift2(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int FLAMES = 843;
    static constexpr int LAVA = 841;
    static constexpr double LAVA_RISE = -0.6;
    static constexpr int LAVA_DELAY_MS = 1000;
    static constexpr int RETRY_MS = 1500;
};

}  // namespace scripts::shifting
