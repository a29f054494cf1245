#pragma once
// A Box2D fixture definition that owns its shape, with the engine's group
// ID beside it (-1000: the group of the actor that owns the body).

#include <box2d/box2d.h>

#include <memory>

namespace com::tessary::models::physics {

struct FixtureDefinition {
    // Sets def.shape to the owned shape.
    void setShape(std::shared_ptr<b2Shape> s) {
        shape = std::move(s);
        def.shape = shape.get();
    }

    b2FixtureDef def;
    std::shared_ptr<b2Shape> shape;
    int groupID = 0;
};

using FixtureDefinitionPtr = std::shared_ptr<FixtureDefinition>;

}  // namespace com::tessary::models::physics
