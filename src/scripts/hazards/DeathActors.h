#pragma once
// The actors the player turns into when electricity, fire, lava or water
// kills it: each clears the player-side actors, plays its death sound,
// counts the death and reloads the level after a short delay. Everything
// happens while the actor is made, but the reload.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::hazards {

class DeathActors {
public:
    DeathActors() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int FLASH = 910;
    static constexpr int DEATH_CHANNEL = 2;
};

}  // namespace scripts::hazards
