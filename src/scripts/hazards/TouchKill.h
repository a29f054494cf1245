#pragma once
// Hazards that kill the player on touch. One handler serves every actor
// type that kills so: it tells a live actor of the Players group
// "KillPlayer" on every contact reported (the player's death handling
// ignores the repeats).

#include "runtime/Dynamic.h"

#include <vector>

namespace com::tessary::behavior {
class Script;
}

namespace scripts::hazards {

class TouchKill {
public:
    TouchKill() = delete;

    // The hazard's place in its layer, then the handler on its actor.
    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    // The handler itself, for any script that kills on touch; register it
    // guarded (ScriptHandler with `guarded` set) so a disabled behaviour
    // ignores contacts.
    static rt::Dynamic touched(com::tessary::behavior::Script& self, std::vector<rt::Dynamic>& args);
    // Registers `touched` on the script's actor.
    static void listen(com::tessary::behavior::Script& self);
};

}  // namespace scripts::hazards
