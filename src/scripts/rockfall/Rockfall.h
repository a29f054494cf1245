#pragma once
// The rockfall scenes: one cycle routine over a table of rows (the event,
// the rocks of each column, the delays between columns). A cycle lives only
// in its one pending scene timer; the last timer shouts the event again,
// which makes the first column at once. Nothing guards against a second
// cycle shouted from elsewhere. The catch regions turn each rock of their
// kind that reaches them into a sinking rock on the back layer.
//
// The Sand treasure run adds its gated first cycle, its larger second one
// started once by region 2, the clearing of the rock shooters by regions 1
// and 4 and the sand waves' speed steps. Its treasure region is wired apart.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::rockfall {

class Rockfall {
public:
    Rockfall() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
    // The scene's cycle event ("Rocksfall", "Rocks" or the run's "Rocks1").
    static void fall(com::tessary::behavior::Script& self, int sceneID);
    // The run's second cycle, "Rocks2".
    static void fall2(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int ROLLING = 1198;
    static constexpr int RIDEABLE = 1234;
    static constexpr int SINKING = 1247;
    static constexpr int SAND_WAVE = 1293;
    static constexpr int SHOOTERS[] = {1208, 1204};
    static constexpr double ROCK_Y = -31;
    // The run's shooters left of this x go when region 1 is reached.
    static constexpr int CLEAR_BEFORE_X = 1000;
    static constexpr double WAVE_SPEEDS[] = {4.0, 4.1, 4.2};
    static constexpr int WAVE_TOP_MS = 100;
    static constexpr int WAVE_STEP_MS = 10000;
};

}  // namespace scripts::rockfall
