#include "com/tessary/models/ActorMaker.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/collision/Mask.h"

namespace com::tessary::models {

engine::SceneActorPtr ActorMaker::createActor(const ActorSpec& spec) {
    Actor::Args a;
    a.ID = spec.ID;
    a.groupID = spec.groupID;
    a.x = spec.x;
    a.y = spec.y;
    a.layerID = spec.layerID;
    a.width = spec.width;
    a.height = spec.height;
    a.sprite = spec.sprite;
    a.behaviorValues = spec.behaviorValues;
    a.actorType = spec.type;
    a.bodyDef = spec.bodyDef;
    a.isSensor = spec.sensor;
    a.isStationary = spec.isStatic;
    a.isKinematic = spec.kinematic;
    a.canRotate = spec.canRotate;
    a.mask = std::dynamic_pointer_cast<collision::Mask>(spec.mask);
    a.autoScale = spec.autoScale;
    a.ignoreGravity = spec.ignoreGravity;
    a.physicsMode = spec.physicsMode;
    auto actor = Actor::create(Engine::engine, a);
    if (!spec.name.empty()) {
        actor->name = spec.name;
        actor->set_name(spec.name);
    }
    if (!spec.visible) actor->set_visible(false);
    return actor;
}

void ActorMaker::addToGroup(int groupID, const engine::SceneActorPtr& actor) {
    if (!Engine::engine || !actor) return;
    if (auto group = Engine::engine->getGroup(groupID)) group->addChild(actor);
}

}  // namespace com::tessary::models
