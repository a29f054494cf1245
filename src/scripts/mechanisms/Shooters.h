#pragma once
// Shooters firing shots sideways on a fixed rhythm, and the shots. Every
// "StartShoot" runs one chain of timers of the shooter: wind up at 500 ms,
// fire 1000 ms later, start again 1000 ms after that. A shot kills the
// player it touches, breaks and drops on any contact and goes 800 ms later
// or once it has fallen out of the scene.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::mechanisms {

class Shooters {
public:
    Shooters() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    static void startShoot(com::tessary::behavior::Script& self, int actorTypeID);
    static void startShot(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int SHOT = 1206;
    static constexpr int WIND_UP_MS = 500;
    static constexpr int FIRE_MS = 1000;
    static constexpr int AGAIN_MS = 1000;
    static constexpr int BROKEN_MS = 800;
    static constexpr double SHOT_SPEED = 12;
    static constexpr double SHOT_OFFSET = 8;
    static constexpr double FALL_SPEED = 12;
};

}  // namespace scripts::mechanisms
