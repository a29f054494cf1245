/*
 * Finds the game actor a script works on, by casting the script to an actor script and then its
 * actor to the game's class; a cast that fails gives null.
 */
#include "scripts/support/OwnActor.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/models/Actor.h"
#include "runtime/TypeCast.h"

namespace scripts::support {

std::shared_ptr<com::tessary::models::Actor> OwnActor::of(com::tessary::behavior::Script& script) {
    auto* own = rt::TypeCast::cast<com::tessary::behavior::ActorScript>(&script);
    return own ? as(own->actor) : nullptr;
}

std::shared_ptr<com::tessary::models::Actor> OwnActor::as(const com::tessary::engine::SceneActorPtr& actor) {
    return rt::TypeCast::cast<com::tessary::models::Actor>(actor);
}

}  // namespace scripts::support
