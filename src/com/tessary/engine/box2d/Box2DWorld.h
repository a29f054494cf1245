#pragma once
// The rigid-body world of a scene over a Box2D world, with what Box2D 2.4
// does not keep itself: one static ground body, the screen-bounds box as a
// plain value (nothing moves it and no body is switched off by it), the
// records the bodies', fixtures' and joints' user data point at, and the
// translational motors of sliding joints, applied before every step.

#include "com/tessary/engine/PhysicsWorld.h"
#include "com/tessary/models/physics/BodyData.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "com/tessary/models/physics/JointRecord.h"

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace com::tessary::engine {

class PhysicsDebugDraw;
class SceneActor;

class Box2DWorld final : public PhysicsWorld {
public:
    // Gravity and bounds in physics units.
    Box2DWorld(b2Vec2 gravity, b2AABB bounds);
    ~Box2DWorld() override;
    Box2DWorld(const Box2DWorld&) = delete;
    Box2DWorld& operator=(const Box2DWorld&) = delete;

    void step(double timeStep, int velocityIterations, int positionIterations) override;
    void clearForces() override;
    void drawDebugData() override;
    double gravityX() const override;
    double gravityY() const override;
    void setGravity(double x, double y) override;
    bool continuousPhysics() const override;
    void setContinuousPhysics(bool on) override;

    b2World& world() { return *world_; }
    b2Body* ground() const { return ground_; }
    const b2AABB& bounds() const { return bounds_; }

    // What drawDebugData draws through; null: nothing.
    void setDebugDraw(std::shared_ptr<PhysicsDebugDraw> drawer);
    // The contact bookkeeping of the collision code; may be null.
    void setContactListener(b2ContactListener* listener);
    // The world keeps both for its life and uses them from now on.
    void installContacts(std::unique_ptr<b2ContactListener> listener, std::unique_ptr<b2ContactFilter> filter);
    b2ContactListener* contactListener() const { return contacts_; }
    // Ends every contact of the body through the contact listener.
    void endContactsOf(b2Body* body);

    // Points the body's (fixture's) user data at a new record of ours.
    models::physics::BodyData& attach(b2Body* body, std::weak_ptr<SceneActor> actor);
    models::physics::FixtureData& attach(b2Fixture* fixture, int groupID);
    // Destroys one fixture and its record (Box2D tells the destruction
    // listener only of fixtures that go with their body).
    void destroyFixture(b2Fixture* fixture);
    // The record the body's user data points at, null for a body of none.
    models::physics::BodyData* dataOf(b2Body* body);
    // Sets the paused flag of the body's record: a paused body is held where
    // it was after every step. Only held bodies are walked then.
    void setHeld(b2Body* body, bool held);
    // Destroys the body with its fixtures and joints, records included;
    // a body the world no longer holds is left alone.
    void destroyBody(b2Body* body);
    // Every joint, then every body (the ground body too), records included.
    void destroyAll();

    // Points the joint's user data at the record and keeps it while the
    // joint lives.
    void keep(const models::physics::JointRecordPtr& record);
    void destroyJoint(const models::physics::JointRecordPtr& record);
    // Called with the ID of every joint Box2D destroys with a body.
    std::function<void(int)> onJointDestroyed;

private:
    class Goodbyes;
    void applySlideMotors(double timeStep);
    void holdPausedBodies();

    // Declared before the world, so they outlive it.
    std::unique_ptr<b2ContactListener> ownedContacts_;
    std::unique_ptr<b2ContactFilter> ownedFilter_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Goodbyes> goodbyes_;
    b2Body* ground_ = nullptr;
    b2AABB bounds_;
    b2ContactListener* contacts_ = nullptr;
    std::shared_ptr<PhysicsDebugDraw> debugDraw_;
    std::unordered_map<const b2Body*, std::unique_ptr<models::physics::BodyData>> bodies_;
    std::unordered_map<const b2Fixture*, std::unique_ptr<models::physics::FixtureData>> fixtures_;
    std::unordered_map<const b2Joint*, models::physics::JointRecordPtr> joints_;
    std::vector<const b2Body*> held_;
};

}  // namespace com::tessary::engine
