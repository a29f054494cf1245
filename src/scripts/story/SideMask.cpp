#include "scripts/generated/ActorEvents_1314.h"

#include "scripts/story/StoryActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/models/Actor.h"

// A side mask: once, 20 ms after it appears, it goes to the top of its
// layer, so it ends above whatever its scene made beside it (the skip
// button among them). Tied to the actor: a paused mask waits.

namespace scripts {

void ActorEvents_1314::init() { runLater(20, support::ScriptHandler::timer<&ActorEvents_1314::raise>(*this, "SideMask.raise"), actor); }

rt::Dynamic ActorEvents_1314::raise(std::vector<rt::Dynamic>&) {
    if (auto self = story::StoryActors::own(*this)) self->moveToTop();
    return rt::Dynamic();
}

}  // namespace scripts
