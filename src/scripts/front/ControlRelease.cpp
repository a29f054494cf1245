/*
 * Simulates the release of Up, then Left, then Right; neither the script nor the scene id is read.
 */
#include "scripts/front/ControlRelease.h"

#include "com/tessary/behavior/ScriptInput.h"

namespace scripts::front {

void ControlRelease::start(com::tessary::behavior::Script&, int) {
    using com::tessary::behavior::ScriptInput;
    ScriptInput::simulateKeyRelease("Up");
    ScriptInput::simulateKeyRelease("Left");
    ScriptInput::simulateKeyRelease("Right");
}

}  // namespace scripts::front
