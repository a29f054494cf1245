#pragma once
// The level selects: the camera centred, the world's secret treasure shown
// once found, sparkles in the Golden world, and a timed run's counters
// reset so every run begun here starts clean.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::front {

class LevelSelect {
public:
    LevelSelect() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
};

}  // namespace scripts::front
