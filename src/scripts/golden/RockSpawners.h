#pragma once
// Sand levels that drop a rolling rock from just above the scene's top
// edge every 3700 ms, from a scene timer started at load; two drop one
// at once as well, the first of the world after resetting the death count.
// The rock's own script does the rest.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::golden {

class RockSpawners {
public:
    RockSpawners() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int ROCK = 1234;
    static constexpr int PERIOD_MS = 3700;
    static constexpr double TOP = -31;  // pixels, above the scene
};

}  // namespace scripts::golden
