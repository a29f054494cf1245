#pragma once
// What a Box2D fixture's user data points at: the engine's group of the
// shape. The physics world owns the record.

#include <box2d/box2d.h>

namespace com::tessary::models::physics {

struct FixtureData {
    // The group of the body's owning actor.
    static constexpr int OWNER_GROUP = -1000;

    int groupID = OWNER_GROUP;

    // Null when the fixture carries no record.
    static FixtureData* of(b2Fixture* fixture) {
        return fixture ? reinterpret_cast<FixtureData*>(fixture->GetUserData().pointer) : nullptr;
    }
};

}  // namespace com::tessary::models::physics
