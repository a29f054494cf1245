#pragma once
// What a Box2D body's user data points at: the actor that owns the body.
// The physics world owns the record.

#include <box2d/box2d.h>

#include <memory>

namespace com::tessary::engine {
class SceneActor;
}

namespace com::tessary::models::physics {

struct BodyData {
    std::weak_ptr<engine::SceneActor> actor;

    // Null when the body carries no record.
    static BodyData* of(b2Body* body) {
        return body ? reinterpret_cast<BodyData*>(body->GetUserData().pointer) : nullptr;
    }
};

}  // namespace com::tessary::models::physics
