#pragma once
// Levels left through an exit region: the player leaves play (a pose
// actor runs or falls on in its place in some), the on-screen controls
// go, and the game switches to the level's next scene behind a fade in the
// level's colour with a jingle, then a loop that carries into that scene.
// In a time trial the exit reloads the level instead. Some of these levels
// also have kill regions, sparkles, or a region that drops their one-way
// platforms.

#include "runtime/Dynamic.h"

#include <vector>

namespace com::tessary::behavior {
class Script;
}

namespace scripts::levels {

class ExitRegions {
public:
    ExitRegions() = delete;

    // What the level's script registers while it loads.
    static void start(com::tessary::behavior::Script& self, int sceneID);
    // A kill region's entry handler: a live player entering is told
    // "KillPlayer". Register it guarded, so a disabled script ignores it.
    static rt::Dynamic killEntered(com::tessary::behavior::Script& self, std::vector<rt::Dynamic>& args);

    static constexpr int POSE = 603;
    static constexpr int JINGLE = 638;
    static constexpr int PLATFORM = 743;
    // The placed actor whose entry drops the platforms.
    static constexpr int PLATFORM_DROPPER = 65;
};

}  // namespace scripts::levels
