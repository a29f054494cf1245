#pragma once
// A Box2D body definition with the settings the engine keeps beside it:
// Box2D has no members for them.

#include <box2d/box2d.h>

namespace com::tessary::models::physics {

struct BodyDefinition {
    b2BodyDef def;
    int groupID = 0;
    bool ignoreGravity = false;
    double friction = 0;
    double bounciness = 0;
    double mass = 0;
    double aMass = 0;
};

}  // namespace com::tessary::models::physics
