#pragma once
// The rigid-body world of a scene as the step drives it.

namespace com::tessary::engine {

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    // Seconds, velocity and position iterations.
    virtual void step(double timeStep, int velocityIterations, int positionIterations) = 0;
    virtual void clearForces() = 0;
    virtual void drawDebugData() = 0;
};

}  // namespace com::tessary::engine
