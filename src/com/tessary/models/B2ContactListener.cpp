/*
 * Turns the physics world's begin and end callbacks into bookkeeping on actors and regions.
 * Beginning a contact assigns it a key, and ending it takes that key back; both then find the two
 * actors through their bodies and sort the pair the same way. A region paired with an ordinary
 * actor goes to the region's membership, while other pairs are filed with each actor found.
 */
#include "com/tessary/models/B2ContactListener.h"

#include "com/tessary/models/Actor.h"
#include "com/tessary/models/Region.h"
#include "com/tessary/models/physics/BodyData.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

namespace {

// Null when the fixture is missing, its body carries no data, the owner is gone or the owner is no
// Actor. The raw pointer holds no ownership, so something else must keep the actor alive while it
// is used.
Actor* actorOf(b2Fixture* fixture) {
    auto* data = fixture ? physics::BodyData::of(fixture->GetBody()) : nullptr;
    if (!data) return nullptr;
    auto owner = data->actor.lock();
    return dynamic_cast<Actor*>(owner.get());
}

// The region and the other actor of a region pair: exactly one side is a
// region and the other is neither a region nor a terrain region.
bool regionPair(Actor* a, Actor* b, Region*& region, Actor*& other) {
    // On false the two outputs may already be written, so callers read them only after true.
    if (!a || !b) return false;
    const bool ra = a->isRegionClass();
    const bool rb = b->isRegionClass();
    if (ra == rb) return false;
    region = static_cast<Region*>(ra ? a : b);
    other = ra ? b : a;
    return !other->isRegionClass() && !other->isTerrainClass();
}

ActorPtr owned(Actor* actor) { return std::static_pointer_cast<Actor>(actor->self()); }

}  // namespace

int B2ContactListener::keyOf(const b2Contact* contact) const {
    return keys_.get(contact);
}

void B2ContactListener::beginContact(b2Contact* contact) {
    if (!contact) return;
    const int key = KEY_LOCK++;
    keys_.set(contact, key);
    Actor* a = actorOf(contact->GetFixtureA());
    Actor* b = actorOf(contact->GetFixtureB());
    Region* region = nullptr;
    Actor* other = nullptr;
    if (regionPair(a, b, region, other)) {
        region->addActor(owned(other));
        // Filed with the actor and not the region, because endContact searches this map for other
        // contacts with the same region.
        if (other->regionContacts) other->regionContacts->set(key, contact);
        return;
    }
    if (a) a->addContactKey(key, contact);
    if (b) b->addContactKey(key, contact);
}

void B2ContactListener::endContact(b2Contact* contact) {
    int key = 0;
    if (!keys_.take(contact, key)) return;
    Actor* a = actorOf(contact->GetFixtureA());
    Actor* b = actorOf(contact->GetFixtureB());
    Region* region = nullptr;
    Actor* other = nullptr;
    if (regionPair(a, b, region, other)) {
        bool stillInside = false;
        if (other->regionContacts) {
            // The ended contact leaves the map before the walk, or it would count as still
            // touching. If contacts 7 and 8 join an actor to one region, ending 7 finds 8 and
            // keeps the actor inside; ending 8 finds none and removes it.
            other->regionContacts->remove(key);
            auto& walk = other->regionContacts->iterator();
            while (!stillInside && walk.hasNext()) {
                b2Contact* c = walk.next();
                if (!c) continue;
                Actor* first = actorOf(c->GetFixtureA());
                Actor* second = actorOf(c->GetFixtureB());
                stillInside = (first == region && first->isRegionClass()) || (second == region && second->isRegionClass());
            }
        }
        // A recycled actor leaves the region at once, even while other contacts remain.
        if (stillInside && !other->recycled) return;
        region->removeActor(owned(other));
        return;
    }
    if (a) a->removeContactKey(key);
    if (b) b->removeContactKey(key);
}

namespace {

const bool registered = rt::ClassBuilder<B2ContactListener>("com.tessary.models.B2ContactListener")
                            .staticField<&B2ContactListener::KEY_LOCK>("KEY_LOCK")
                            .done();

}  // namespace

}  // namespace com::tessary::models
