#pragma once
// The rigid-body world of a scene as the step and the scripts drive it.

namespace com::tessary::engine {

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    // Seconds, velocity and position iterations.
    virtual void step(double timeStep, int velocityIterations, int positionIterations) = 0;
    virtual void clearForces() = 0;
    virtual void drawDebugData() = 0;
    // Metres per second squared.
    virtual double gravityX() const = 0;
    virtual double gravityY() const = 0;
    virtual void setGravity(double x, double y) = 0;
    // The world's one continuous-collision switch (bullets against the
    // static bodies).
    virtual bool continuousPhysics() const = 0;
    virtual void setContinuousPhysics(bool on) = 0;
};

}  // namespace com::tessary::engine
