#pragma once
// One kind of actor: its group, sprite, behaviours and physics body.

#include "com/tessary/models/Resource.h"
#include "com/tessary/models/physics/BodyDefinition.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace com::tessary::models::actor {

class ActorType : public Resource {
public:
    ActorType() = default;
    ActorType(int ID, int atlasID, std::string name, int groupID, int spriteID, rt::MapPtr behaviorValues,
              physics::BodyDefinition bodyDef, int physicsMode, bool autoScale, bool pausable, bool ignoreGravity);

    std::string toString() const override { return name; }
    // The graphics are the sprite's, fetched (and made) through the registry.
    void loadGraphics() override;
    void unloadGraphics() override;

    int groupID = 0;
    int spriteID = 0;
    // Behaviour ID text -> BehaviorInstance.
    rt::MapPtr behaviorValues;
    physics::BodyDefinition bodyDef;
    // 0 normal, 1 simple, 2 minimal physics.
    int physicsMode = 0;
    bool autoScale = false;
    bool pausable = false;
    bool ignoreGravity = false;
};

using ActorTypePtr = std::shared_ptr<ActorType>;

}  // namespace com::tessary::models::actor
