/*
 * Narrows engine objects to the actor class with dynamic casts: own() reads the actor off an actor
 * script, and eachLive() filters what LiveActors finds before recycleLive() or another caller acts
 * on it.
 */
#include "scripts/story/StoryActors.h"

#include "scripts/support/LiveActors.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"

namespace scripts::story {

StoryActors::ActorPtr StoryActors::own(com::tessary::behavior::Script& self) {
    auto* script = dynamic_cast<com::tessary::behavior::ActorScript*>(&self);
    return script ? std::dynamic_pointer_cast<com::tessary::models::Actor>(script->actor) : nullptr;
}

void StoryActors::eachLive(int actorType, const std::function<void(const ActorPtr&)>& action) {
    support::LiveActors::ofType(actorType, [&action](const com::tessary::engine::SceneActorPtr& found) {
        // An actor of another class is skipped, so the action is not given null.
        if (auto a = std::dynamic_pointer_cast<com::tessary::models::Actor>(found)) action(a);
    });
}

void StoryActors::recycleLive(int actorType) {
    eachLive(actorType, [](const ActorPtr& a) { com::tessary::behavior::ScriptActors::recycleActor(a); });
}

}  // namespace scripts::story
