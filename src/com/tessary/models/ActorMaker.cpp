/*
 * Builds scene objects from plain request structs. createActor copies the request field by field
 * into Actor::Args, has Actor::create build the actor on the running engine, and only then applies
 * the name and visibility to the finished object. Regions and terrain regions pass straight to
 * their own create functions. Adding an actor to a group is a separate call, which createActor
 * does not make itself.
 */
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

engine::SceneActorPtr ActorMaker::createActor(const ActorRequest& request) {
    Actor::Args a;
    a.ID = request.ID;
    a.groupID = request.groupID;
    a.x = request.x;
    a.y = request.y;
    a.layerID = request.layerID;
    a.width = request.width;
    a.height = request.height;
    a.sprite = request.sprite;
    a.behaviorValues = request.behaviorValues;
    a.actorType = request.type;
    a.bodyDef = request.bodyDef;
    a.isSensor = request.sensor;
    a.isStationary = request.isStatic;
    a.isKinematic = request.kinematic;
    a.canRotate = request.canRotate;
    // The cast gives null when the request has no mask or one of another type, and the actor is
    // then created with a null mask.
    a.mask = std::dynamic_pointer_cast<collision::Mask>(request.mask);
    a.autoScale = request.autoScale;
    a.ignoreGravity = request.ignoreGravity;
    a.physicsMode = request.physicsMode;
    // A tile's collider has that one fixture; an outline is a body of its edges.
    if (request.shape) a.shape = request.shape;
    // Independent of the single shape above: a request with both fills both fields. Null edges are
    // skipped, so shapes holds only usable ones.
    if (request.wireframe && request.wireframe->shape)
        for (const auto& edge : request.wireframe->shape->edges)
            if (edge) a.shapes.push_back(edge);
    auto actor = Actor::create(Engine::engine, a);
    if (!request.name.empty()) {
        actor->name = request.name;
        actor->set_name(request.name);
    }
    if (!request.visible) actor->set_visible(false);
    return actor;
}

void ActorMaker::addToGroup(int groupID, const engine::SceneActorPtr& actor) {
    if (!Engine::engine || !actor) return;
    if (auto group = Engine::engine->getGroup(groupID)) group->addChild(actor);
}

engine::SceneRegionPtr ActorMaker::createRegion(const RegionRequest& request) {
    // The bounds start at 0,0 because they are relative to the region, whose place is passed
    // separately as x and y.
    auto bounds = std::make_shared<fw::Rectangle>(0, 0, request.boundsWidth, request.boundsHeight);
    return Region::create(Engine::engine, request.x, request.y, request.shapes, bounds);
}

engine::SceneRegionPtr ActorMaker::createTerrain(const RegionRequest& request) {
    return Terrain::create(Engine::engine, request.x, request.y, request.shapes, request.groupID, request.fillColor);
}

std::unique_ptr<b2ContactListener> ActorMaker::createContactListener() { return std::make_unique<B2ContactListener>(); }

}  // namespace com::tessary::models
