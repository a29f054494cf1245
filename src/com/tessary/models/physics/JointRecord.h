#pragma once
// A joint of the running scene: the engine's ID beside Box2D's joint, which
// points back at this record through its user data. A sliding joint also
// keeps the translational motor the engine drives along its axis, since
// the Box2D wheel joint it is made of turns its own motor.

#include "runtime/Object.h"

#include <box2d/box2d.h>

#include <memory>

namespace com::tessary::models::physics {

class JointRecord : public rt::Object {
public:
    int ID = -1;
    // Null once the world destroyed the joint.
    b2Joint* joint = nullptr;

    // Sliding joints: newtons and physics units per second.
    bool slideMotor = false;
    double maxMotorForce = 0;
    double motorSpeed = 0;

    static JointRecord* of(b2Joint* joint) {
        return joint ? reinterpret_cast<JointRecord*>(joint->GetUserData().pointer) : nullptr;
    }
};

using JointRecordPtr = std::shared_ptr<JointRecord>;

}  // namespace com::tessary::models::physics
