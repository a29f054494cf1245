// The scene-wide collision listeners: by actor type and by group, each list
// given the record oriented to its first key, once per pair of actors and
// step.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/physics/BodyData.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "runtime/Array.h"
#include "runtime/Map.h"

#include <box2d/box2d.h>

namespace com::tessary {

namespace {

using models::actor::Collision;
using models::actor::CollisionPtr;
using models::physics::FixtureData;

// Group keys are kept apart from type keys by this offset.
constexpr int GROUP_KEY = 1000000;

int groupOf(b2Fixture* shape, const engine::SceneActor& actor) {
    if (!shape) return actor.groupID;
    FixtureData* data = FixtureData::of(shape);
    int group = data ? data->groupID : FixtureData::OWNER_GROUP;
    if (group == FixtureData::OWNER_GROUP)
        if (auto* body = models::physics::BodyData::of(shape->GetBody()))
            if (auto owner = body->actor.lock()) group = owner->groupID;
    return group;
}

// Walks [k1][k2] with the record, then [k2][k1] with its mirror; a list
// left empty by its walk is pruned.
void dispatch(const rt::MapPtr& listeners, int k1, int k2, const CollisionPtr& event, bool direct) {
    const auto walk = [&](int first, int second, const CollisionPtr& record) {
        rt::MapPtr inner = listeners->get(first).asMap();
        if (!inner) return;
        rt::ArrayPtr list = inner->get(second).asArray();
        if (!list) return;
        Engine::invokeListeners2(list, record);
        if (list->empty()) inner->remove(second);
    };
    if (direct) walk(k1, k2, event);
    if (k1 != k2) {
        rt::MapPtr inner = listeners->get(k2).asMap();
        if (inner && inner->exists(k1)) walk(k2, k1, event->switchData(Collision::get()));
    }
}

}  // namespace

// The lists of both actors' types and groups, once per pair and step. A
// pair whose keys have no list is marked all the same: looking first would
// cost its second side more than the sets save on its first.
void Engine::dispatchCollision(const engine::SceneActor& a, Collision& record, const engine::SceneActor& other) {
    if (collisionPairs && collisionPairs->dispatched(a.ID, other.ID)) return;

    const int typeA = a.typeID;
    const int typeB = other.typeID;
    int groupA = a.groupID;
    int groupB = other.groupID;
    if (!Engine::NO_PHYSICS) {
        groupA = groupOf(record.thisShape, a);
        groupB = groupOf(record.otherShape, other);
    }
    const int keyA = groupA + GROUP_KEY;
    const int keyB = groupB + GROUP_KEY;

    const CollisionPtr event = std::static_pointer_cast<Collision>(record.self());
    if (typeA >= 0 || typeB >= 0) dispatch(collisionListeners, typeA, typeB, event, !event->otherCollidedWithTerrain);
    if (keyA > 0 && keyB > 0) dispatch(collisionListeners, keyA, keyB, event, true);

    if (collisionPairs) collisionPairs->mark(a.ID, other.ID);
}

void Engine::handleCollision(const ActorPtr& a, const CollisionPtr& event) {
    if (event) handleCollisionWith(a, event, event->otherActor.lock());
}

void Engine::handleCollisionWith(const ActorPtr& a, const CollisionPtr& event, const ActorPtr& other) {
    if (a && event && other) handleCollisionWith(*a, *event, *other);
}

}  // namespace com::tessary
