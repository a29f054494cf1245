#pragma once
// Lava and water surfaces: once the player or a death body has touched one
// (never undone), it holds every live death actor of its liquid and every
// death body at its own top minus a fixed height, in every step, x kept.
// Always simulated, so the holding goes on off screen.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::shifting {

class Surfaces {
public:
    Surfaces() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int PLAYER = 473;
    static constexpr int BODY = 511;
};

}  // namespace scripts::shifting
