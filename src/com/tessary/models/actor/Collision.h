#pragma once
// The record every collision handler receives, whether a rigid-body contact
// or a simple-physics overlap filled it, and the mirror of it the other party
// receives. The class also keeps the pool of spare records and the table of
// collision responses between groups.
//
// A record owns its points list and its bounds; actors, fixtures, masks and
// the linked mirror are only observed. A rigid-body record's points are made
// when first read (CollisionPointList).

#include "com/tessary/models/actor/CollisionPointList.h"
#include "runtime/Object.h"

#include <memory>

class b2Fixture;

namespace fw {
class Rectangle;
}

namespace com::tessary::engine {
class SceneActor;
}

namespace com::tessary::models::actor {

// The actor type records name.
using CollisionActor = engine::SceneActor;

class Collision : public rt::Object {
public:
    Collision();

    // Resets the record for reuse; the groups keep their last values.
    void clear();
    // Fills `other` as the mirror of this record, as the other actor sees it,
    // and links the two. Null gives null.
    std::shared_ptr<Collision> switchData(const std::shared_ptr<Collision>& other);

    // A record from the pool (the last one recycled), or a new one.
    static std::shared_ptr<Collision> get();
    static void recycle(const std::shared_ptr<Collision>& collision);
    // Stores the response under both orders of the two actor types' groups.
    // A type is any object with a `groupID` reached by name.
    static void addResponse(const rt::ObjectPtr& type1, const rt::ObjectPtr& type2, const rt::Dynamic& response);
    static void resetStatics();

    // Where this actor was touched.
    bool thisFromTop = false;
    bool thisFromLeft = false;
    bool thisFromBottom = false;
    bool thisFromRight = false;
    // What this actor touched.
    bool thisCollidedWithActor = false;
    bool thisCollidedWithTile = false;
    bool thisCollidedWithSensor = false;
    bool thisCollidedWithTerrain = false;
    // The same, seen from the other actor.
    bool otherFromTop = false;
    bool otherFromLeft = false;
    bool otherFromBottom = false;
    bool otherFromRight = false;
    bool otherCollidedWithActor = false;
    bool otherCollidedWithTile = false;
    bool otherCollidedWithSensor = false;
    bool otherCollidedWithTerrain = false;
    // CollisionPoint values; a mirror shares the list of its record.
    CollisionPointList points;
    std::weak_ptr<CollisionActor> thisActor;
    std::weak_ptr<CollisionActor> otherActor;
    // The touching fixtures in rigid-body physics, null otherwise.
    b2Fixture* thisShape = nullptr;
    b2Fixture* otherShape = nullptr;
    std::weak_ptr<CollisionActor> actorA;
    std::weak_ptr<CollisionActor> actorB;
    // The pair of masks in simple physics.
    std::weak_ptr<rt::Object> maskA;
    std::weak_ptr<rt::Object> maskB;
    int groupA = 0;
    int groupB = 0;
    // Meaningful only while useBounds is set.
    std::shared_ptr<fw::Rectangle> bounds;
    bool useBounds = false;
    // Skipped by the dispatch.
    bool remove = false;
    bool solidCollision = false;
    // The mirror made by switchData, and back.
    std::weak_ptr<Collision> linkedCollision;

    // Cleared records waiting for reuse.
    static rt::ArrayPtr recycledCollisions;
    // Int-keyed: group ID -> (other group ID -> response).
    static rt::MapPtr collisionResponses;
};

using CollisionPtr = std::shared_ptr<Collision>;

}  // namespace com::tessary::models::actor
