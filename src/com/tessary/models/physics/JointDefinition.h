#pragma once
// A joint of a scene as the scene data describes it, for the engine to make
// a Box2D joint from when the scene starts. Box2D 2.4 has no line joint and
// its distance joint takes a stiffness, not a frequency and a damping ratio,
// so the record is our own: the fields of the three kinds, copied from the
// data unconverted, with the engine's ID and the two actors beside them.

#include "runtime/Object.h"

namespace com::tessary::models::physics {

class JointDefinition : public rt::Object {
public:
    // The joint the engine makes: a stick, a hinge, a sliding joint.
    static constexpr int DISTANCE = 0;
    static constexpr int REVOLUTE = 1;
    static constexpr int LINE = 2;

    JointDefinition() = default;
    explicit JointDefinition(int kind) : kind(kind) {}

    int kind = DISTANCE;
    int ID = 0;
    // Element IDs of the placed actors; actor2 -1 is the world's ground body.
    int actor1 = 0;
    int actor2 = 0;
    bool collideConnected = false;

    // Distance.
    double dampingRatio = 0;
    double frequencyHz = 0;

    // Revolute and line.
    bool enableLimit = false;
    bool enableMotor = false;
    // Revolute: radians, radians per second.
    double lowerAngle = 0;
    double upperAngle = 0;
    double maxMotorTorque = 0;
    // Revolute: radians per second; line: pixels per second.
    double motorSpeed = 0;

    // Line: pixels along the axis.
    double lowerTranslation = 0;
    double upperTranslation = 0;
    double maxMotorForce = 0;
    // Line: direction of the axis (Box2D's default, along x).
    double localAxisAX = 1;
    double localAxisAY = 0;
};

using JointDefinitionPtr = std::shared_ptr<JointDefinition>;

}  // namespace com::tessary::models::physics
