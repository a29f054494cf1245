/*
 * Fills in an actor type from its definition and passes graphics requests on to the sprite it
 * names. The sprite is held only as an ID and looked up in the Data registry at each call, so no
 * pointer to it is kept here.
 */
#include "com/tessary/models/actor/ActorType.h"

#include "com/tessary/Data.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary::models::actor {

// Resource takes atlasID last while this constructor takes it second; both IDs are ints, so the
// compiler would not notice a swap. A null behaviorValues becomes an empty map.
ActorType::ActorType(int ID, int atlasID, std::string name, int groupID, int spriteID, rt::MapPtr behaviorValues,
                     physics::BodyDefinition bodyDef, int physicsMode, bool autoScale, bool pausable,
                     bool ignoreGravity)
    : Resource(ID, std::move(name), atlasID),
      groupID(groupID),
      spriteID(spriteID),
      behaviorValues(behaviorValues ? std::move(behaviorValues) : rt::Map::make()),
      bodyDef(bodyDef),
      physicsMode(physicsMode),
      autoScale(autoScale),
      pausable(pausable),
      ignoreGravity(ignoreGravity) {}

// Does nothing when the registry gives no resource for spriteID.
void ActorType::loadGraphics() {
    if (auto sprite = Data::get()->resource(spriteID)) sprite->loadGraphics();
}

void ActorType::unloadGraphics() {
    if (auto sprite = Data::get()->resource(spriteID)) sprite->unloadGraphics();
}

namespace {
const bool registered = rt::ClassBuilder<ActorType>("com.tessary.models.actor.ActorType", "com.tessary.models.Resource")
                            .field<&ActorType::groupID>("groupID")
                            .field<&ActorType::spriteID>("spriteID")
                            .field<&ActorType::behaviorValues>("behaviorValues")
                            .field<&ActorType::physicsMode>("physicsMode")
                            .field<&ActorType::autoScale>("autoScale")
                            .field<&ActorType::pausable>("pausable")
                            .field<&ActorType::ignoreGravity>("ignoreGravity")
                            .done();
}

}  // namespace com::tessary::models::actor
