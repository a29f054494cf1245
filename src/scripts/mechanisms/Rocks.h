#pragma once
// Rolling rocks that level scripts drop: each falls until it lies on
// tiles, then rolls and turns back at tile walls, and goes once it has
// fallen out of the scene. The rideable rock kills from the side and from
// below and carries a player on top; the killer rock kills on any touch;
// the sinking rock only drifts down.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::mechanisms {

class Rocks {
public:
    Rocks() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    static void goLeft(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr double FALL_SPEED = 12;
    static constexpr double ROLL_SPEED = 7;
    static constexpr double SINK_SPEED = 1.5;
    // Down while rolling in simple physics: a tenth of a pixel a step, so the
    // floor under the rock touches it every step.
    static constexpr double PRESS_SPEED = 1;
    // A player whose top is this far above the rock's top is beside it.
    static constexpr double SIDE_MARGIN = 16;
    static constexpr int DUST = 476;
};

}  // namespace scripts::mechanisms
