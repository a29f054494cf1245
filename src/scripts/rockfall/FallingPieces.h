#pragma once
// The light block: a player's side contact pushes it away, and a floor
// piece it touches starts falling; the piece goes once its top is below
// the scene. Every contact report acts again.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::rockfall {

class FallingPieces {
public:
    FallingPieces() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int BLOCK = 822;
    static constexpr int PIECE = 820;
    static constexpr double PUSH_MAGNITUDE = 0.6;
    static constexpr double FALL_SPEED = 3;
};

}  // namespace scripts::rockfall
