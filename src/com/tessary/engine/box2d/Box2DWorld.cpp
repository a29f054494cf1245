/*
 * Runs a b2World for a scene and keeps tables, keyed by Box2D pointer, of the data tied to its
 * bodies, fixtures and joints. The attach and keep calls fill the tables and put the entry's
 * address in the object's user data; the destroy calls and the destruction listener empty them. A
 * step has three stages: slide motors add forces, Box2D steps, and paused bodies are put back.
 * Joint records are shared with their owners, who see a null joint once the Box2D joint is gone.
 */
#include "com/tessary/engine/box2d/Box2DWorld.h"

#include "com/tessary/engine/box2d/PhysicsDebugDraw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace com::tessary::engine {

using models::physics::BodyData;
using models::physics::FixtureData;
using models::physics::JointRecord;
using models::physics::JointRecordPtr;

// Drops our records of what Box2D destroys along with a body.
class Box2DWorld::Goodbyes final : public b2DestructionListener {
public:
    explicit Goodbyes(Box2DWorld& owner) : owner_(owner) {}
    // Box2D calls this for a joint that falls with one of its bodies, not for a direct
    // DestroyJoint, so onJointDestroyed reports just those losses. The local copy keeps the record
    // alive past the erase, and the callback comes last, when table and record are already cut.
    void SayGoodbye(b2Joint* joint) override {
        auto it = owner_.joints_.find(joint);
        if (it == owner_.joints_.end()) return;
        JointRecordPtr record = it->second;
        owner_.joints_.erase(it);
        record->joint = nullptr;
        if (owner_.onJointDestroyed) owner_.onJointDestroyed(record->ID);
    }
    void SayGoodbye(b2Fixture* fixture) override { owner_.fixtures_.erase(fixture); }

private:
    Box2DWorld& owner_;
};

Box2DWorld::Box2DWorld(b2Vec2 gravity, b2AABB bounds)
    : world_(std::make_unique<b2World>(gravity)), goodbyes_(std::make_unique<Goodbyes>(*this)), bounds_(bounds) {
    world_->SetDestructionListener(goodbyes_.get());
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
}

Box2DWorld::~Box2DWorld() {
    // Records go with the world; the joints' owners only see them cut off.
    for (auto& [joint, record] : joints_) record->joint = nullptr;
    world_->SetDestructionListener(nullptr);
    world_->SetContactListener(nullptr);
}

void Box2DWorld::step(double timeStep, int velocityIterations, int positionIterations) {
    applySlideMotors(timeStep);
    world_->Step(static_cast<float>(timeStep), velocityIterations, positionIterations);
    holdPausedBodies();
}

void Box2DWorld::holdPausedBodies() {
    // The listed pointer serves only as a key until bodies_ confirms it. Without the zeroed
    // velocities, speed gained in this step would carry into the next.
    for (const b2Body* key : held_) {
        auto it = bodies_.find(key);
        if (it == bodies_.end() || !it->second->paused) continue;
        const BodyData& data = *it->second;
        auto* body = const_cast<b2Body*>(key);
        body->SetTransform(data.heldTransform.p, data.heldTransform.q.GetAngle());
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
    }
}

// Does not record a transform: heldTransform must hold the wanted pose before the next step, which
// puts the body there. Repeating a call adds no second entry.
void Box2DWorld::setHeld(b2Body* body, bool held) {
    BodyData* data = dataOf(body);
    if (!data) return;
    data->paused = held;
    auto at = std::find(held_.begin(), held_.end(), body);
    if (held && at == held_.end()) held_.push_back(body);
    if (!held && at != held_.end()) held_.erase(at);
}

void Box2DWorld::clearForces() { world_->ClearForces(); }

void Box2DWorld::drawDebugData() {
    // A frame's picture starts from nothing.
    if (debugDraw_) debugDraw_->clear();
    world_->DebugDraw();
}

void Box2DWorld::setDebugDraw(std::shared_ptr<PhysicsDebugDraw> drawer) {
    debugDraw_ = std::move(drawer);
    world_->SetDebugDraw(debugDraw_.get());
}

double Box2DWorld::gravityX() const { return world_->GetGravity().x; }
double Box2DWorld::gravityY() const { return world_->GetGravity().y; }
void Box2DWorld::setGravity(double x, double y) { world_->SetGravity(b2Vec2(static_cast<float>(x), static_cast<float>(y))); }
bool Box2DWorld::continuousPhysics() const { return world_->GetContinuousPhysics(); }
void Box2DWorld::setContinuousPhysics(bool on) { world_->SetContinuousPhysics(on); }

void Box2DWorld::setContactListener(b2ContactListener* listener) {
    contacts_ = listener;
    world_->SetContactListener(listener);
}

void Box2DWorld::installContacts(std::unique_ptr<b2ContactListener> listener, std::unique_ptr<b2ContactFilter> filter) {
    ownedContacts_ = std::move(listener);
    ownedFilter_ = std::move(filter);
    setContactListener(ownedContacts_.get());
    world_->SetContactFilter(ownedFilter_.get());
}

void Box2DWorld::endContactsOf(b2Body* body) {
    if (!body || !contacts_) return;
    // Box2D lists a contact as soon as the fixtures' boxes overlap, so the listener also hears of
    // pairs that never touched. The contacts themselves stay in the world.
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) contacts_->EndContact(edge->contact);
}

BodyData& Box2DWorld::attach(b2Body* body, std::weak_ptr<SceneActor> actor) {
    auto& slot = bodies_[body];
    // A second attach replaces the data and ends references to the first. The separate allocation
    // keeps the address in the user data valid when the table grows.
    slot = std::make_unique<BodyData>();
    slot->actor = std::move(actor);
    body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(slot.get());
    return *slot;
}

FixtureData& Box2DWorld::attach(b2Fixture* fixture, int groupID) {
    auto& slot = fixtures_[fixture];
    slot = std::make_unique<FixtureData>();
    slot->groupID = groupID;
    fixture->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(slot.get());
    return *slot;
}

void Box2DWorld::destroyFixture(b2Fixture* fixture) {
    if (!fixture) return;
    fixtures_.erase(fixture);
    fixture->GetBody()->DestroyFixture(fixture);
}

BodyData* Box2DWorld::dataOf(b2Body* body) {
    auto it = bodies_.find(body);
    return it == bodies_.end() ? nullptr : it->second.get();
}

void Box2DWorld::destroyBody(b2Body* body) {
    if (!body || body == ground_) return;
    if (!bodies_.count(body)) {
        // Only a body of the world's list may go; one already destroyed
        // (by destroyAll) is not touched again.
        b2Body* known = world_->GetBodyList();
        while (known && known != body) known = known->GetNext();
        if (!known) return;
    }
    // Box2D ends the body's contacts and says goodbye to its joints and fixtures inside this call,
    // so the BodyData must last until it returns.
    world_->DestroyBody(body);
    bodies_.erase(body);
    std::erase(held_, body);
}

void Box2DWorld::destroyAll() {
    // Both lists are copied first because destroying an item unlinks it. Joints go before bodies,
    // with their records cut by hand, so onJointDestroyed is not called for them.
    std::vector<b2Joint*> joints;
    for (b2Joint* j = world_->GetJointList(); j; j = j->GetNext()) joints.push_back(j);
    std::vector<b2Body*> bodies;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    for (b2Joint* joint : joints) {
        if (auto it = joints_.find(joint); it != joints_.end()) {
            it->second->joint = nullptr;
            joints_.erase(it);
        }
        world_->DestroyJoint(joint);
    }
    for (b2Body* body : bodies) {
        world_->DestroyBody(body);
        bodies_.erase(body);
    }
    ground_ = nullptr;
    held_.clear();
}

void Box2DWorld::keep(const JointRecordPtr& record) {
    if (!record || !record->joint) return;
    record->joint->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(record.get());
    joints_[record->joint] = record;
}

void Box2DWorld::destroyJoint(const JointRecordPtr& record) {
    if (!record || !record->joint) return;
    b2Joint* joint = record->joint;
    // A direct destroy brings no goodbye from Box2D, so the entry is dropped here. The nulled
    // pointer makes a second call do nothing.
    joints_.erase(joint);
    record->joint = nullptr;
    world_->DestroyJoint(joint);
}

// Drives the relative speed of body two along the axis of body one towards
// the motor speed, with no more than the motor's force, as the line joint's
// motor would.
void Box2DWorld::applySlideMotors(double timeStep) {
    if (timeStep <= 0) return;
    for (auto& [key, record] : joints_) {
        if (!record->slideMotor || !record->joint || record->joint->GetType() != e_wheelJoint) continue;
        auto* joint = static_cast<b2WheelJoint*>(record->joint);
        b2Body* a = joint->GetBodyA();
        b2Body* b = joint->GetBodyB();
        // Box2D gives static and kinematic bodies mass 0, which counts here as immovable; two such
        // bodies leave nothing to drive.
        const float inverseMass = a->GetMass() > 0 ? 1 / a->GetMass() : 0;
        const float inverseMassB = b->GetMass() > 0 ? 1 / b->GetMass() : 0;
        if (inverseMass + inverseMassB <= 0) continue;
        const b2Vec2 axis = a->GetWorldVector(joint->GetLocalAxisA());
        const float speed = b2Dot(axis, b->GetLinearVelocity() - a->GetLinearVelocity());
        // The force that would close the whole speed gap in one step, before the limit. With
        // masses 2 and 2 the inverse masses add up to 1; a motor speed of 3, a present speed of 1
        // and a step of 0.02 s give 2 / 1 / 0.02 = 100, which a maxMotorForce of 40 cuts to 40.
        // The limit must not be negative, or the clamp's bounds would cross.
        const double wanted = (record->motorSpeed - speed) / (inverseMass + inverseMassB) / timeStep;
        const float force = static_cast<float>(std::clamp(wanted, -record->maxMotorForce, record->maxMotorForce));
        // Applying a force wakes the body, so a pair already at motor speed is left alone.
        if (force == 0) continue;
        if (inverseMassB > 0) b->ApplyForceToCenter(force * axis, true);
        if (inverseMass > 0) a->ApplyForceToCenter(-force * axis, true);
    }
}

}  // namespace com::tessary::engine
