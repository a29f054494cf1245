#pragma once
// The world-end treasure scenes. Each sets the hazards of its last stretch
// moving as it loads; a player entering region 0 completes the world: a
// pose runs on in the player's place, the world's mark and achievements
// are recorded, the game is saved, and the save's completion leads to the
// World Tour's next world, the time trial's results or the way on to the
// next world. The achievements are granted before the save, so the save
// that completes the world holds them.

#include "com/tessary/engine/SceneActor.h"

namespace com::tessary::behavior {
class Script;
}

namespace scripts::treasures {

class WorldTreasure {
public:
    WorldTreasure() = delete;

    // What a treasure scene's script does as it loads: its start-up, then
    // region 0 heard (scene 108's script registers its own listener).
    static void start(com::tessary::behavior::Script& self, int sceneID);
    // An actor entering a treasure scene's region 0: a player completes the
    // world once per load ("Level Completed" of `self`). The caller makes
    // the enabled test, as every listener does.
    static void collect(com::tessary::behavior::Script& self, int sceneID, const com::tessary::engine::SceneActorPtr& entering);

    static constexpr int TREASURE_REGION = 0;
    static constexpr int POSE = 603;
    static constexpr int RESULTS = 1109;
    static constexpr int RESULTS_JINGLE = 1121;
    static constexpr int RESULTS_MUSIC = 597;
    static constexpr int WORLD_TOUR = 5;
    // "Death Counter" below this earns the world's no-deaths achievement.
    static constexpr int NO_DEATHS_BELOW = 4;
    static constexpr int MUSIC_DELAY_MS = 1700;
};

}  // namespace scripts::treasures
