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

    // What Box2D keeps no room for. Ignoring gravity is the gravity scale
    // 0, and so is a paused body; the flag says which.
    bool ignoreGravity = false;
    // Never switched off for leaving the screen.
    bool alwaysActive = false;
    // Minus the origin point and the frame size, physics units.
    b2Vec2 origin{0, 0};
    b2Vec2 size{0, 0};
    // A paused body is held where it was after every step of the world,
    // which keeps its contacts (switching it off would end them); its
    // speeds come back at unpause.
    bool paused = false;
    b2Transform heldTransform{b2Vec2(0, 0), b2Rot(0)};
    b2Vec2 heldVelocity{0, 0};
    float heldAngularVelocity = 0;

    // Null when the body carries no record.
    static BodyData* of(b2Body* body) {
        return body ? reinterpret_cast<BodyData*>(body->GetUserData().pointer) : nullptr;
    }
};

}  // namespace com::tessary::models::physics
