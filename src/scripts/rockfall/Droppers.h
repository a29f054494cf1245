#pragma once
// The dropper lets a drop fall at random intervals: a wait of 4 to 8 whole
// seconds, a 500 ms wind-up on "2", the drop just under its top edge, a
// 200 ms rest, "1" and the next "Drop". Every timer is tied to the
// dropper, so recycling it ends the chain. A drop turns into one splash on
// its first contact with anything.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::rockfall {

class Droppers {
public:
    Droppers() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    static void drop(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int DROPPER = 683;
    static constexpr int DROP = 685;
    static constexpr int SPLASH = 687;
    // Seconds of the wait, both included.
    static constexpr int WAIT_LOW = 4;
    static constexpr int WAIT_HIGH = 8;
    static constexpr int WIND_UP_MS = 500;
    static constexpr int REST_MS = 200;
    static constexpr double DROP_BELOW = 7;
    static constexpr double SPLASH_ABOVE = 4;
};

}  // namespace scripts::rockfall
