/*
 * Looks up the type, creates a recycled actor from it and hands that actor back; a missing type
 * returns null before anything is created.
 */
#include "scripts/front/FrontActors.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"

#include <string>

namespace scripts::front {

namespace {
constexpr const char* kClass = "scripts.front.FrontActors";
}

std::shared_ptr<com::tessary::models::Actor> FrontActors::create(int typeID, double x, double y, int layerOrder, const char* animation) {
    using com::tessary::behavior::ScriptActors;
    auto type = ScriptActors::getActorType(typeID);
    if (!type) {
        RT_TRACE(kClass, "No actor type " + std::to_string(typeID) + " in the content; it is not shown");
        return nullptr;
    }
    ScriptActors::createRecycledActor(type, x, y, layerOrder);
    // Read straight after the creation, before another actor can become the last one; the result
    // is also null if it is not a models::Actor.
    auto actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(ScriptActors::getLastCreatedActor());
    if (actor && animation) actor->setAnimation(animation);
    return actor;
}

}  // namespace scripts::front
