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

int groupOf(b2Fixture* shape, const Engine::ActorPtr& actor) {
    if (!shape) return actor ? actor->groupID : 0;
    FixtureData* data = FixtureData::of(shape);
    int group = data ? data->groupID : FixtureData::OWNER_GROUP;
    if (group == FixtureData::OWNER_GROUP)
        if (auto* body = models::physics::BodyData::of(shape->GetBody()))
            if (auto owner = body->actor.lock()) group = owner->groupID;
    return group;
}

// The set of partners of `id` in this step, made empty on first use.
rt::MapPtr partnersOf(rt::IntHashTable<rt::Dynamic>& pairs, int id) {
    rt::MapPtr set = pairs.get(id).asMap();
    if (!set) {
        set = rt::Map::make(rt::Map::KeyKind::Int);
        pairs.set(id, set);
    }
    return set;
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

void Engine::handleCollision(const ActorPtr& a, const CollisionPtr& event) {
    if (!a || !event || !collisionListeners) return;
    ActorPtr other = event->otherActor.lock();
    if (!other) return;

    const int typeA = a->typeID;
    const int typeB = other->typeID;
    int groupA = a->groupID;
    int groupB = other->groupID;
    if (!NO_PHYSICS) {
        groupA = groupOf(event->thisShape, a);
        groupB = groupOf(event->otherShape, other);
    }
    const int keyA = groupA + GROUP_KEY;
    const int keyB = groupB + GROUP_KEY;

    if (collisionPairs) {
        rt::MapPtr mine = partnersOf(*collisionPairs, a->ID);
        rt::MapPtr theirs = partnersOf(*collisionPairs, other->ID);
        if (mine->exists(other->ID) || theirs->exists(a->ID)) return;
    }

    if (typeA >= 0 || typeB >= 0) dispatch(collisionListeners, typeA, typeB, event, !event->otherCollidedWithTerrain);
    if (keyA > 0 && keyB > 0) dispatch(collisionListeners, keyA, keyB, event, true);

    if (collisionPairs) {
        partnersOf(*collisionPairs, a->ID)->set(other->ID, true);
        partnersOf(*collisionPairs, other->ID)->set(a->ID, true);
    }
}

}  // namespace com::tessary
