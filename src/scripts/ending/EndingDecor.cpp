/*
 * Fades the script's own actor in zero seconds, keeps it simulated and sends it to the bottom;
 * without an actor it does nothing.
 */
#include "scripts/ending/EndingDecor.h"

#include "scripts/story/StoryActors.h"

#include "com/tessary/models/Actor.h"
#include "framework/tween/Linear.h"

namespace scripts::ending {

void EndingDecor::faint(com::tessary::behavior::Script& self, int) {
    auto actor = story::StoryActors::own(self);
    if (!actor) return;
    actor->fadeTo(0.6, 0, fw::Linear::easeNone());
    actor->makeAlwaysSimulate();
    actor->moveToBottom();
}

}  // namespace scripts::ending
