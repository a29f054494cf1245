#pragma once
// The lava drops of the fire and sand stories: every 200 ms a drop of the
// given type falls in at a random x while the scene's "Spawn Lava" holds;
// 3000 ms after the start the flag is cleared once. The periodic timer is
// not cancelled: it goes on and creates nothing, and ends with the scene.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::story {

class Lava {
public:
    Lava() = delete;

    static void start(com::tessary::behavior::Script& scene, int dropType);

    static constexpr const char* FLAG = "_SpawnLava";
};

}  // namespace scripts::story
