#pragma once
// What laser shots and reflectors do on contact. A shot tells a live
// player it touches "KillPlayerLaser" on every contact reported. An armed
// reflector touched by a shot shows "2", takes the shot onto its own
// top-left corner and ignores shots for 100 ms, then shows "1" again. The
// shot's flight and its turn at the reflector are its movement behaviour's.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::golden {

class LaserContacts {
public:
    LaserContacts() = delete;

    static void startShot(com::tessary::behavior::Script& self, int actorTypeID);
    static void startReflector(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int SHOT = 977;
    static constexpr int PLAYERS_GROUP = 0;
    static constexpr int REARM_MS = 100;
};

}  // namespace scripts::golden
