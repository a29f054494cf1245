#pragma once
// The world normal and points of a contact, as b2Contact::GetWorldManifold
// gives them, made here for the two face kinds every polygon contact is: the
// same operations in the same order (so the very same floats) without the
// separations, which nobody reads, and without the call into the library.
// The collision stage asks this for a new record; a known record's points
// list asks it, from the step's copies, when someone reads the points.

#include <box2d/box2d.h>

namespace com::tessary::engine {

class ContactManifold {
public:
    // Fills `m`'s normal and points, zero where the contact has none; its
    // separations are left as they were for the face kinds.
    static void worldOf(const b2Contact& contact, b2WorldManifold& m);
    // The same from copies of what it reads of a contact (the arguments of
    // b2WorldManifold::Initialize), so it can be asked after the step.
    static void worldOf(const b2Manifold& local, const b2Transform& xfA, float radiusA, const b2Transform& xfB, float radiusB,
                        b2WorldManifold& m);
};

}  // namespace com::tessary::engine
