// Rigid-body contacts: the actor's tables of the contacts it is part of,
// and turning them into collision records once per step.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/box2d/ContactManifold.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/B2ContactListener.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "com/tessary/models/physics/BodyData.h"
#include "runtime/Array.h"
#include "runtime/Listeners.h"

#include <optional>

namespace com::tessary::models {

namespace {

using actor::CollisionPtr;

// Where a failing collision listener is traced: the engine's walk of two
// arguments, as for every actor's listeners.
constexpr rt::PosRef COLLISION_WALK{"Engine", 14, "com.tessary.Engine", "invokeListeners2"};

Actor* actorOf(b2Fixture* fixture) {
    auto* data = fixture ? physics::BodyData::of(fixture->GetBody()) : nullptr;
    if (!data) return nullptr;
    auto owner = data->actor.lock();
    return dynamic_cast<Actor*>(owner.get());
}

ActorPtr owned(Actor* actor) { return actor ? std::static_pointer_cast<Actor>(actor->self()) : nullptr; }

// A record nobody but its table held goes back to the records' pool when
// its contact ends: no one can tell it from a new one. One a script kept,
// whose mirror lives, or whose points or bounds are held stays as it is
// (pending points are made first, so the list is the one a reader gets).
void release(CollisionPtr record) {
    if (!record || record.use_count() != 1 || !record->linkedCollision.expired()) return;
    if (const rt::ArrayPtr& points = record->points.list(); points && points.use_count() != 1) return;
    if (record->bounds && record->bounds.use_count() != 1) return;
    actor::Collision::recycle(record);
}

// A record for a new contact, as a new one would be.
CollisionPtr freshRecord() {
    CollisionPtr r = actor::Collision::get();
    r->groupA = r->groupB = 0;
    if (const rt::ArrayPtr& points = r->points.list(); !points || points.use_count() != 1) r->points = rt::Array::make();
    return r;
}

// The kind flags of one side, seen from `self` meeting `other`.
void kindFlags(const Actor& other, bool& withActor, bool& withTerrain, bool& withTile) {
    if (other.groupID != 1 && other.groupID != -2 && !other.isTerrainRegion) withActor = true;
    if (other.isTerrainRegion) withTerrain = true;
    if (other.groupID == 1) withTile = true;
}

}  // namespace

int Actor::keyOfContact(b2Contact* contact, const Actor& by) {
    auto* world = by.physicsWorld();
    auto* listener = world ? dynamic_cast<B2ContactListener*>(world->contactListener()) : nullptr;
    return listener ? listener->keyOf(contact) : -1;
}

void Actor::addContactKey(int key, b2Contact* contact) {
    if (!contacts) return;
    contacts->set(key, contact);
    ++contactCount;
}

void Actor::removeContactKey(int key) {
    if (collisions) {
        if (CollisionPtr* held = collisions->find(key)) {
            CollisionPtr record = std::move(*held);
            collisions->remove(key);
            --collisionsCount;
            release(std::move(record));
        }
    }
    if (contacts && contacts->remove(key)) --contactCount;
}

void Actor::addContact(b2Contact* contact) {
    const int key = keyOfContact(contact, *this);
    if (key >= 0) addContactKey(key, contact);
}

void Actor::removeContact(b2Contact* contact) {
    const int key = keyOfContact(contact, *this);
    if (key >= 0) removeContactKey(key);
}

void Actor::addRegionContact(b2Contact* contact) {
    const int key = keyOfContact(contact, *this);
    if (key >= 0 && regionContacts) regionContacts->set(key, contact);
}

void Actor::removeRegionContact(b2Contact* contact) {
    const int key = keyOfContact(contact, *this);
    if (key >= 0 && regionContacts) regionContacts->remove(key);
}

void Actor::handleCollisions() {
    b2WorldManifold& m = *manifold;
    if (contactCount >= 1 && contacts && collisions) {
        // Records are made in the order of their contacts and go with them,
        // so the record of the next contact is mostly the next record.
        std::size_t next = 0;
        contacts->eachEntry([&](int key, b2Contact* c) __attribute__((always_inline)) {
            if (!c) return;
            // A known record's points are made from the step's manifold
            // only if someone reads them.
            if (CollisionPtr* known = collisions->findFrom(next, key); known && *known) {
                (*known)->points.defer(*c);
                return;
            }
            CollisionPtr r = freshRecord();
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            Actor* a = actorOf(fa);
            Actor* b = actorOf(fb);
            const bool mineFirst = a == this;
            r->thisShape = mineFirst ? fa : fb;
            r->otherShape = mineFirst ? fb : fa;
            Actor* other = mineFirst ? b : a;
            r->otherActor = owned(other);
            r->thisActor = me();
            r->actorA = owned(a);
            r->actorB = owned(b);
            engine::ContactManifold::worldOf(*c, m);
            collisions->set(key, r);
            ++collisionsCount;
            const bool sensor = r->thisShape->IsSensor();
            const b2Body* mine = r->thisShape->GetBody();
            const b2Body* theirs = r->otherShape->GetBody();
            const b2Vec2 n = m.normal;
            for (int i = 0; i < b2_maxManifoldPoints; ++i) {
                const b2Vec2& p = m.points[i];
                const bool onAxis = p.x == 0 || p.y == 0;
                if ((onAxis || sensor) && !sensor) continue;
                if (!onAxis && !sensor) {
                    r->points->push(std::make_shared<actor::CollisionPoint>(p.x, p.y, n.x, n.y));
                    if (mine == fa->GetBody()) {
                        r->thisFromBottom = r->thisFromBottom || n.y > 0;
                        r->thisFromTop = r->thisFromTop || n.y < 0;
                        r->thisFromLeft = r->thisFromLeft || n.x < 0;
                        r->thisFromRight = r->thisFromRight || n.x > 0;
                    } else if (mine == fb->GetBody()) {
                        r->thisFromBottom = r->thisFromBottom || n.y < 0;
                        r->thisFromTop = r->thisFromTop || n.y > 0;
                        r->thisFromLeft = r->thisFromLeft || n.x > 0;
                        r->thisFromRight = r->thisFromRight || n.x < 0;
                    }
                    if (theirs == fa->GetBody()) {
                        r->otherFromBottom = r->otherFromBottom || n.y > 0;
                        r->otherFromTop = r->otherFromTop || n.y < 0;
                        r->otherFromLeft = r->otherFromLeft || n.x < 0;
                        r->otherFromRight = r->otherFromRight || n.x > 0;
                    } else if (theirs == fb->GetBody()) {
                        r->otherFromBottom = r->otherFromBottom || n.y < 0;
                        r->otherFromTop = r->otherFromTop || n.y > 0;
                        r->otherFromLeft = r->otherFromLeft || n.x > 0;
                        r->otherFromRight = r->otherFromRight || n.x < 0;
                    }
                }
                if (other) kindFlags(*other, r->thisCollidedWithActor, r->thisCollidedWithTerrain, r->thisCollidedWithTile);
                kindFlags(*this, r->otherCollidedWithActor, r->otherCollidedWithTerrain, r->otherCollidedWithTile);
                if (r->otherShape->IsSensor()) r->thisCollidedWithSensor = true;
                if (sensor) r->otherCollidedWithSensor = true;
            }
        });
    }
    if (collisionsCount >= 1 && collisions) {
        const std::shared_ptr<Engine> owner = engine.lock();
        // This actor made every record of its table, so it is their `thisActor`.
        const engine::SceneActorPtr self = me();
        // Its flags and listeners read without the virtual base's offset each time.
        const engine::SceneActor& mine = *this;
        // The actor's listeners are walked for each record in turn.
        std::optional<rt::Listeners::Batch> walks;
        const CollisionWalk walking(*this, collisions.get());
        auto& it = collisions->iterator();
        while (it.hasNext() && !destroyed) {
            // Held as the listeners get it, so that a contact ending during
            // the calls leaves it whole.
            rt::Dynamic held(it.next());
            if (!held.isObject() || !mine.handlesCollisions) continue;
            auto& r = static_cast<actor::Collision&>(*held.objectValue());
            if (r.thisActor.expired()) continue;
            const engine::SceneActorPtr theirs = r.otherActor.lock();
            if (!theirs || !theirs->handlesCollisions) continue;
            lastCollided = theirs;
            if (const rt::ArrayPtr& listeners = mine.collisionListeners; listeners && !listeners->empty()) {
                if (!walks || !walks->walks(listeners)) walks.emplace(listeners, COLLISION_WALK);
                walks->walk(held);
            }
            if (!owner || destroyed) continue;
            // Unless a listener pointed the record at another actor, the one at hand is the engine's too.
            const bool same = !r.otherActor.owner_before(theirs) && !theirs.owner_before(r.otherActor);
            if (self && same) owner->handleCollisionWith(*self, r, *theirs);
            else if (self) owner->handleCollision(self, std::static_pointer_cast<actor::Collision>(held.objectValue()));
            // Its contact ended during the calls: the table let it go.
            if (held.objectValue().use_count() == 1) {
                CollisionPtr ended = std::static_pointer_cast<actor::Collision>(held.objectValue());
                held = rt::Dynamic();
                release(std::move(ended));
            }
        }
    }
}

}  // namespace com::tessary::models
