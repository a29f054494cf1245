#pragma once
// Whether a dynamic body's rotational inertia survives Box2D's own mass
// computation. Box2D sums each fixture's inertia about the body's origin in
// floats and then subtracts the part of the centre of mass; for shapes far
// from the origin next to their size the difference is lost to rounding and
// Box2D asserts (aborts) when it is not above 0. The same steps are made here
// first, so the caller can keep the body's rotation fixed instead.

#include <box2d/box2d.h>

namespace com::tessary::engine {

class BodyInertia {
public:
    BodyInertia() = delete;
    // Whether the body's fixtures, with `added` (if any) as Box2D would
    // add it, leave an inertia about the centre of mass that rounding has
    // not eaten. True for bodies that are not dynamic or have no inertia.
    static bool holds(const b2Body& body, const b2FixtureDef* added = nullptr);
};

}  // namespace com::tessary::engine
