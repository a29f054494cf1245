#pragma once
// A collision record's list of CollisionPoint values. The collision stage
// hands it the step's contact manifold (a copy of what the world points
// come from) rather than the points: most records are never asked for
// theirs, so the list is made only when first read, from that copy, exactly
// as it would have been made in the step. Every read goes through `list()`,
// so nobody sees the list of an earlier step; a write replaces whatever is
// pending.
//
// It stands where the record's `rt::ArrayPtr` stood and reads like one
// (`->`, comparisons, truth), so C++ that held the pointer still compiles.

#include "runtime/Dynamic.h"

#include <box2d/b2_collision.h>

#include <cstddef>

class b2Contact;

namespace com::tessary::models::actor {

class CollisionPointList {
public:
    CollisionPointList() = default;
    CollisionPointList(rt::ArrayPtr list) : list_(std::move(list)) {}
    // A copy holds the list as it reads now.
    CollisionPointList(const CollisionPointList& other) : list_(other.list()) {}
    CollisionPointList& operator=(const CollisionPointList& other);
    CollisionPointList& operator=(rt::ArrayPtr list);

    // The points, brought up to the last step's manifold first.
    const rt::ArrayPtr& list() const {
        if (pending_) build();
        return list_;
    }
    operator const rt::ArrayPtr&() const { return list(); }
    rt::Array* operator->() const { return list().get(); }
    explicit operator bool() const { return static_cast<bool>(list()); }
    void reset() { *this = rt::ArrayPtr(); }

    friend bool operator==(const CollisionPointList& a, const CollisionPointList& b) { return a.list() == b.list(); }
    friend bool operator==(const CollisionPointList& a, const rt::ArrayPtr& b) { return a.list() == b; }
    friend bool operator==(const CollisionPointList& a, std::nullptr_t) { return !a.list(); }

    // Keeps what the contact's world points are made of now; the list is
    // made from it when next read.
    void defer(const b2Contact& contact);

private:
    // The points of the kept manifold: in the list refilled in place when
    // nothing but this holds it and its points, else in a new list of new
    // points.
    void build() const;

    mutable rt::ArrayPtr list_;
    mutable bool pending_ = false;
    // The contact's manifold, both bodies' transforms and both shapes'
    // radii, as the step left them. Meaningful only while pending.
    b2Manifold manifold_ = emptyManifold();
    b2Transform transformA_ = identity();
    b2Transform transformB_ = identity();
    float radiusA_ = 0;
    float radiusB_ = 0;

    static b2Manifold emptyManifold();
    static b2Transform identity();
};

}  // namespace com::tessary::models::actor
