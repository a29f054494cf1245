/*
 * Turns a contact into world-space points, but only on demand. In the step `defer` copies the
 * contact's data and sets the pending mark; the first read afterwards runs `build`, which computes
 * the points and leaves them in the list. `build` is const yet changes mutable members, so even a
 * plain read can rewrite the list.
 */
#include "com/tessary/models/actor/CollisionPointList.h"

#include "com/tessary/engine/box2d/ContactManifold.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "runtime/Array.h"

#include <typeinfo>
#include <vector>

namespace com::tessary::models::actor {

namespace {

// The point an item of the list is, when nobody but the list holds it.
CollisionPoint* ownPoint(const rt::Dynamic& item) {
    if (!item.isObject()) return nullptr;
    const rt::ObjectPtr& held = item.objectValue();
    const rt::Object& object = *held;
    // The exact type is required, so an object of a derived class is replaced rather than
    // refilled.
    return held.use_count() == 1 && typeid(object) == typeid(CollisionPoint) ? static_cast<CollisionPoint*>(held.get()) : nullptr;
}

}  // namespace

CollisionPointList& CollisionPointList::operator=(const CollisionPointList& other) {
    // Reading `other` builds its pending points first. Both then hold one array, so a later build
    // on either side makes its own.
    if (this != &other) *this = other.list();
    return *this;
}

CollisionPointList& CollisionPointList::operator=(rt::ArrayPtr list) {
    list_ = std::move(list);
    pending_ = false;
    return *this;
}

void CollisionPointList::defer(const b2Contact& contact) {
    // Copies are kept, not the contact, because bodies can move and contacts can end before the
    // list is read.
    const b2Fixture& a = *contact.GetFixtureA();
    const b2Fixture& b = *contact.GetFixtureB();
    manifold_ = *contact.GetManifold();
    transformA_ = a.GetBody()->GetTransform();
    transformB_ = b.GetBody()->GetTransform();
    radiusA_ = a.GetShape()->m_radius;
    radiusB_ = b.GetShape()->m_radius;
    pending_ = true;
}

void CollisionPointList::build() const {
    pending_ = false;
    b2WorldManifold m;
    for (float& s : m.separations) s = 0;
    engine::ContactManifold::worldOf(manifold_, transformA_, radiusA_, transformB_, radiusB_, m);
    // An array somebody else holds must keep the points they were given.
    if (!list_ || list_.use_count() != 1) {
        list_ = rt::Array::make();
        list_->items().reserve(b2_maxManifoldPoints);
    }
    std::vector<rt::Dynamic>& items = list_->items();
    // Points past the list's old length are appended, so below it is where
    // an old point may be refilled.
    const std::size_t had = items.size();
    // Counts the points kept, so they stay packed at the front: with two old points and one new,
    // item 0 is refilled and item 1 cut off.
    std::size_t n = 0;
    for (const b2Vec2& p : m.points) {
        if (p.x == 0 || p.y == 0) continue;
        if (CollisionPoint* kept = n < had ? ownPoint(items[n]) : nullptr) {
            kept->x = p.x;
            kept->y = p.y;
            kept->normalX = m.normal.x;
            kept->normalY = m.normal.y;
        } else {
            rt::Dynamic point(std::make_shared<CollisionPoint>(p.x, p.y, m.normal.x, m.normal.y));
            if (n < had) items[n] = std::move(point);
            else items.push_back(std::move(point));
        }
        ++n;
    }
    if (n < had) items.resize(n);
}

b2Manifold CollisionPointList::emptyManifold() {
    b2Manifold m;
    for (b2ManifoldPoint& p : m.points) {
        p.localPoint.SetZero();
        p.normalImpulse = p.tangentImpulse = 0;
        p.id.key = 0;
    }
    m.localNormal.SetZero();
    m.localPoint.SetZero();
    m.type = b2Manifold::e_circles;
    m.pointCount = 0;
    return m;
}

b2Transform CollisionPointList::identity() {
    b2Transform t;
    t.SetIdentity();
    return t;
}

}  // namespace com::tessary::models::actor
