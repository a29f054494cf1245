#pragma once
// Two undrawn hot spots in the top corners of a screen. Each counts the
// releases of the mouse button over it up to five; the sixth and every
// later one act: the left one adds the unlock entries to the progress, the
// right one empties it. Both then save and reload the scene (whose fresh
// hot spots count from 0 again), except when the left one finds the
// progress already unlocked: then it only adds the secret treasures.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::menus {

class HiddenCounter {
public:
    HiddenCounter() = delete;

    static void start(com::tessary::behavior::Script& self, int classNumber);

    static constexpr int UNLOCK = 641;
    static constexpr int LOCK = 639;
};

}  // namespace scripts::menus
