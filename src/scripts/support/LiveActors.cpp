/*
 * Runs an action on each usable actor of a type, straight over the engine's list without a copy.
 */
#include "scripts/support/LiveActors.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "runtime/Array.h"

namespace scripts::support {

void LiveActors::ofType(int actorTypeID, const std::function<void(const com::tessary::engine::SceneActorPtr&)>& action) {
    using com::tessary::behavior::ScriptActors;
    rt::ArrayPtr list = ScriptActors::getActorsOfType(ScriptActors::getActorType(actorTypeID));
    if (!list) return;
    for (int i = 0; i < list->length(); ++i) {
        auto actor = list->get(i).as<com::tessary::engine::SceneActor>();
        // Tested just before each call, so an actor killed by an earlier action is left out.
        if (!actor || actor->dead || actor->recycled) continue;
        action(actor);
    }
}

}  // namespace scripts::support
