#pragma once
// The Golden world's levels: every one shows sparkles in the view, and
// some attach fixed reactions to their regions: beam switches (an emitter
// of group 9 crossing the region's edge, in or out, is told "Beam"), kill
// regions (a live player entering is told "KillPlayer"), the laser
// catcher (a shot entering is recycled) and the removal region of 964.
// The world's first level resets the death count, its secret level turns
// the player to the left.

#include "runtime/Dynamic.h"

#include <vector>

namespace com::tessary::behavior {
class Script;
}

namespace scripts::golden {

class GoldenLevels {
public:
    GoldenLevels() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);

    // The region handlers, registered guarded (a disabled script ignores them).
    static rt::Dynamic beamSwitch(com::tessary::behavior::Script& self, std::vector<rt::Dynamic>& args);
    static rt::Dynamic catchShot(com::tessary::behavior::Script& self, std::vector<rt::Dynamic>& args);
    static rt::Dynamic removeSpawner(com::tessary::behavior::Script& self, std::vector<rt::Dynamic>& args);

    static constexpr int BEAM_GROUP = 9;
    static constexpr int SHOT = 977;
    static constexpr int SPAWNER = 964;
    static constexpr int PLAYER = 473;
};

}  // namespace scripts::golden
