#include "com/tessary/models/ActorMaker.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/B2ContactListener.h"
#include "com/tessary/models/Region.h"
#include "com/tessary/models/Terrain.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/collision/Mask.h"
#include "com/tessary/models/scene/Wireframe.h"
#include "framework/geom/Rectangle.h"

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
    // A tile's collider has that one fixture; an outline is a body of its edges.
    if (spec.shape) a.shape = spec.shape;
    if (spec.wireframe && spec.wireframe->shape)
        for (const auto& edge : spec.wireframe->shape->edges)
            if (edge) a.shapes.push_back(edge);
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

engine::SceneRegionPtr ActorMaker::createRegion(const RegionSpec& spec) {
    auto bounds = std::make_shared<fw::Rectangle>(0, 0, spec.boundsWidth, spec.boundsHeight);
    return Region::create(Engine::engine, spec.x, spec.y, spec.shapes, bounds);
}

engine::SceneRegionPtr ActorMaker::createTerrain(const RegionSpec& spec) {
    return Terrain::create(Engine::engine, spec.x, spec.y, spec.shapes, spec.groupID, spec.fillColor);
}

std::unique_ptr<b2ContactListener> ActorMaker::createContactListener() { return std::make_unique<B2ContactListener>(); }

}  // namespace com::tessary::models
