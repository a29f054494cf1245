#pragma once
// The level's simple machines. A switch fires once on any contact and
// changes every part of the scene that hangs on it; a pressure plate fires
// once when a pushable block touches it; a pushable block moves away from
// a player walking into its side. Parts are reached by type, never kept.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::mechanisms {

class Machines {
public:
    Machines() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);

    static constexpr int SOUND_CHANNEL = 3;
    static constexpr double PUSH_MAGNITUDE = 2;
};

}  // namespace scripts::mechanisms
