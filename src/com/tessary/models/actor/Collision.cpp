/*
 * Holds the record of one contact between two sides, "this" and "other", pools such records for
 * reuse, and keeps the table of responses between groups. get hands out a cleared record from the
 * pool or a new one; recycle clears a record and puts it back. switchData writes the same contact
 * into a second record as seen from the other side and links the two. The pool and the response
 * table are static and stay in use until resetStatics replaces them.
 */
#include "com/tessary/models/actor/Collision.h"

#include "com/tessary/engine/SceneActor.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertWeak.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"

namespace com::tessary::models::actor {

namespace {

// Reports a null pointer as a script error before it would be dereferenced.
template <class T>
T& need(const std::shared_ptr<T>& p) {
    if (!p) rt::ScriptError::nullObjectReference();
    return *p;
}

// The inner map of the group, made on first use.
rt::Map& responsesOf(rt::Map& responses, int group) {
    if (!responses.exists(group)) responses.set(group, rt::Map::make(rt::Map::KeyKind::Int));
    return need(responses.get(group).asMap());
}

}  // namespace

rt::ArrayPtr Collision::recycledCollisions = rt::Array::make();
// Maps a group number to an inner map, which leads from the other group's number to the response.
rt::MapPtr Collision::collisionResponses = rt::Map::make(rt::Map::KeyKind::Int);

// The list and the rectangle are made before clear runs, since clear treats a missing list as an
// error.
Collision::Collision() : points(rt::Array::make()), bounds(std::make_shared<fw::Rectangle>()) { clear(); }

// Serves both the constructor and recycle, so a new field that is not reset here would carry its
// value from one contact into the next.
void Collision::clear() {
    // In place: a mirror sharing the list sees it emptied too.
    auto& list = need(points.list());
    while (!list.empty()) list.pop();

    thisFromTop = thisFromLeft = thisFromBottom = thisFromRight = false;
    thisCollidedWithActor = thisCollidedWithTile = thisCollidedWithSensor = thisCollidedWithTerrain = false;
    otherFromTop = otherFromLeft = otherFromBottom = otherFromRight = false;
    otherCollidedWithActor = otherCollidedWithTile = otherCollidedWithSensor = otherCollidedWithTerrain = false;
    useBounds = remove = solidCollision = false;

    thisActor.reset();
    otherActor.reset();
    thisShape = nullptr;
    otherShape = nullptr;
    actorA.reset();
    actorB.reset();
    maskB.reset();
    maskA.reset();
    linkedCollision.reset();

    if (bounds) {
        bounds->setTo(0, 0, 0, 0);
    } else {
        bounds = std::make_shared<fw::Rectangle>();
    }
}

// Fills other with this contact seen from the opposite side: if thisFromTop is true here,
// otherFromTop becomes true there. This record must be owned by a shared pointer, as self()
// supplies the link. A null other gives null and changes nothing.
std::shared_ptr<Collision> Collision::switchData(const std::shared_ptr<Collision>& other) {
    if (!other) return nullptr;
    Collision& o = *other;

    o.thisActor = otherActor;
    o.thisShape = otherShape;
    o.thisFromTop = otherFromTop;
    o.thisFromLeft = otherFromLeft;
    o.thisFromBottom = otherFromBottom;
    o.thisFromRight = otherFromRight;
    o.thisCollidedWithActor = otherCollidedWithActor;
    o.thisCollidedWithTile = otherCollidedWithTile;
    o.thisCollidedWithSensor = otherCollidedWithSensor;
    o.thisCollidedWithTerrain = otherCollidedWithTerrain;

    o.otherActor = thisActor;
    o.otherShape = thisShape;
    o.otherFromTop = thisFromTop;
    o.otherFromLeft = thisFromLeft;
    o.otherFromBottom = thisFromBottom;
    o.otherFromRight = thisFromRight;
    o.otherCollidedWithActor = thisCollidedWithActor;
    o.otherCollidedWithTile = thisCollidedWithTile;
    o.otherCollidedWithSensor = thisCollidedWithSensor;
    o.otherCollidedWithTerrain = thisCollidedWithTerrain;

    // The A and B data are not swapped: both records name the same actorA and actorB, whichever
    // side they describe.
    o.actorA = actorA;
    o.actorB = actorB;
    o.points = points;
    o.useBounds = useBounds;
    o.maskA = maskA;
    o.maskB = maskB;
    o.solidCollision = solidCollision;
    o.groupA = groupA;
    o.groupB = groupB;

    // Both ways, without owning: neither record keeps the other alive.
    o.linkedCollision = std::static_pointer_cast<Collision>(self());
    linkedCollision = other;
    return other;
}

std::shared_ptr<Collision> Collision::get() {
    auto& pool = need(recycledCollisions);
    // The pool is exposed by name as a plain array, so entries that are not collisions are dropped
    // until one fits or the pool is empty.
    while (!pool.empty()) {
        if (auto record = pool.pop().as<Collision>()) return record;
    }
    return std::make_shared<Collision>();
}

// Clearing first makes the pooled record let go of its actors, masks and partner. Recycle a record
// only once and stop using it afterwards: a second entry in the pool would let get hand the same
// record to two users.
void Collision::recycle(const std::shared_ptr<Collision>& collision) {
    need(collision).clear();
    need(recycledCollisions).push(collision);
}

// Stored both ways: for groups 2 and 5 the response goes under [2][5] and [5][2], so a lookup need
// not know the order. A later call for the same pair replaces it. groupID is read by name, as
// ActorType registers it; a null type is a script error.
void Collision::addResponse(const rt::ObjectPtr& type1, const rt::ObjectPtr& type2, const rt::Dynamic& response) {
    int g1 = need(type1).getFieldByName("groupID").toInt();
    int g2 = need(type2).getFieldByName("groupID").toInt();
    auto& responses = need(collisionResponses);
    responsesOf(responses, g1);
    responsesOf(responses, g2);
    responsesOf(responses, g1).set(g2, response);
    responsesOf(responses, g2).set(g1, response);
}

// Fresh containers rather than emptied ones: whoever still holds the old pool or table keeps its
// contents.
void Collision::resetStatics() {
    recycledCollisions = rt::Array::make();
    collisionResponses = rt::Map::make(rt::Map::KeyKind::Int);
}

namespace {

// The points by name read and write the list as a field of it would.
rt::Dynamic getPoints(rt::Object& self) { return rt::ConvertOf<rt::ArrayPtr>::to(static_cast<Collision&>(self).points.list()); }
// Returns the list read back after the assignment, not the value passed in.
rt::Dynamic setPoints(rt::Object& self, const rt::Dynamic& value) {
    CollisionPointList& points = static_cast<Collision&>(self).points;
    points = rt::ConvertOf<rt::ArrayPtr>::from(value);
    return rt::ConvertOf<rt::ArrayPtr>::to(points.list());
}

// Fixtures have no by-name form: they read as null, and a write clears them.
template <b2Fixture* Collision::*M>
rt::Dynamic getShape(rt::Object&) {
    return {};
}
// The member is a template argument, so one pair of functions serves both thisShape and
// otherShape.
template <b2Fixture* Collision::*M>
rt::Dynamic setShape(rt::Object& self, const rt::Dynamic&) {
    static_cast<Collision&>(self).*M = nullptr;
    return {};
}

// The points and the two shapes go through adapters because they need their own conversion; the
// other fields are bound directly.
const bool registered =
    rt::ClassBuilder<Collision>("com.tessary.models.actor.Collision")
        .field<&Collision::thisFromTop>("thisFromTop")
        .field<&Collision::thisFromLeft>("thisFromLeft")
        .field<&Collision::thisFromBottom>("thisFromBottom")
        .field<&Collision::thisFromRight>("thisFromRight")
        .field<&Collision::thisCollidedWithActor>("thisCollidedWithActor")
        .field<&Collision::thisCollidedWithTile>("thisCollidedWithTile")
        .field<&Collision::thisCollidedWithSensor>("thisCollidedWithSensor")
        .field<&Collision::thisCollidedWithTerrain>("thisCollidedWithTerrain")
        .field<&Collision::otherFromTop>("otherFromTop")
        .field<&Collision::otherFromLeft>("otherFromLeft")
        .field<&Collision::otherFromBottom>("otherFromBottom")
        .field<&Collision::otherFromRight>("otherFromRight")
        .field<&Collision::otherCollidedWithActor>("otherCollidedWithActor")
        .field<&Collision::otherCollidedWithTile>("otherCollidedWithTile")
        .field<&Collision::otherCollidedWithSensor>("otherCollidedWithSensor")
        .field<&Collision::otherCollidedWithTerrain>("otherCollidedWithTerrain")
        .fieldAdapter("points", rt::FieldType::Object, &getPoints, &setPoints)
        .field<&Collision::thisActor>("thisActor")
        .field<&Collision::otherActor>("otherActor")
        .fieldAdapter("thisShape", rt::FieldType::Object, &getShape<&Collision::thisShape>,
                      &setShape<&Collision::thisShape>)
        .fieldAdapter("otherShape", rt::FieldType::Object, &getShape<&Collision::otherShape>,
                      &setShape<&Collision::otherShape>)
        .field<&Collision::actorA>("actorA")
        .field<&Collision::actorB>("actorB")
        .field<&Collision::maskA>("maskA")
        .field<&Collision::maskB>("maskB")
        .field<&Collision::groupA>("groupA")
        .field<&Collision::groupB>("groupB")
        .field<&Collision::bounds>("bounds")
        .field<&Collision::useBounds>("useBounds")
        .field<&Collision::remove>("remove")
        .field<&Collision::solidCollision>("solidCollision")
        .field<&Collision::linkedCollision>("linkedCollision")
        .method<&Collision::clear>("clear")
        .method<&Collision::switchData>("switchData")
        .staticField<&Collision::recycledCollisions>("recycledCollisions")
        .staticField<&Collision::collisionResponses>("collisionResponses")
        .staticMethod<&Collision::get>("get")
        .staticMethod<&Collision::recycle>("recycle")
        .staticMethod<&Collision::addResponse>("addResponse")
        .staticMethod<&Collision::resetStatics>("resetStatics")
        .done();

}  // namespace

}  // namespace com::tessary::models::actor
