#pragma once
// The secret treasures, one of each of four worlds, also shown as trophies
// by the selects and the hub (where they collect themselves just the same).
// They sparkle while they exist; the first touch of anything grants the
// find, takes the player out of play behind a "Win" pose and either goes
// straight on in the World Tour (no mark, no save) or shows the banner and
// the jingle, and five seconds later records the mark, saves and returns
// to a select.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::treasures {

class SecretTreasure {
public:
    SecretTreasure() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int SPARKLE_MS = 600;
    // The sparkles' box ends this many px short of the treasure's right edge.
    static constexpr int SPARKLE_RIGHT_INSET = 3;
    static constexpr int PLAYER = 473;
    static constexpr int POSE = 603;
    static constexpr int BANNER = 1012;
    static constexpr int RETURN_MUSIC = 597;
    static constexpr int SAVE_DELAY_MS = 5000;
    static constexpr int RETURN_MUSIC_MS = 400;
    static constexpr int TOUR_MUSIC_MS = 900;
    static constexpr int WORLD_TOUR = 5;
};

}  // namespace scripts::treasures
