// The rigid body of a normal-physics actor: building it, its shapes, their
// scaling, its properties, and holding it while the actor is paused.
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/box2d/BodyInertia.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/io/ShapeReader.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/physics/BodyData.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "com/tessary/models/physics/FixtureDefinition.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::models {

namespace {

constexpr const char* kClass = "com.tessary.models.Actor";
// Radians to degrees.
constexpr double DEGREES = 57.29577951308402;
// The group of a shape added by a script, and of the list path of initBody.
constexpr int DEFAULT_FIXTURE_GROUP = 3;
constexpr int LIST_FIXTURE_GROUP = 1;

float phys(double pixels) { return static_cast<float>(Engine::toPhysicalUnits(pixels)); }

}  // namespace

// Null when the engine is gone or its world is not a Box2DWorld, so callers need a check unless
// they already hold a bodyData result.
engine::Box2DWorld* Actor::physicsWorld() const {
    auto owner = engine.lock();
    return owner ? dynamic_cast<engine::Box2DWorld*>(owner->world.get()) : nullptr;
}

// A non-null result proves that both the world and the body exist, and several methods below rely
// on that instead of checking again.
physics::BodyData* Actor::bodyData() const {
    auto* world = physicsWorld();
    return world && body ? world->dataOf(body) : nullptr;
}

bool Actor::rigid() const { return physicsMode == PhysicsMode::NORMAL_PHYSICS && body; }

// Shapes are added through here so that the inertia check and the group are not missed. The
// definition and its shape may be temporaries, because Box2D copies what it needs.
b2Fixture* Actor::addFixture(const b2FixtureDef& def, int group) {
    if (!body) return nullptr;
    // The check includes the shape about to be added and has to come before CreateFixture, which
    // recomputes the inertia. A body with fixed rotation needs no check.
    if (!body->IsFixedRotation() && !com::tessary::engine::BodyInertia::holds(*body, &def)) {
        // Box2D would abort on the inertia it computes; the body keeps its
        // shapes and stops turning.
        RT_TRACE(kClass, "The shapes of actor " + std::to_string(ID) + " lie too far from its origin for the physics to turn it; its rotation is fixed.");
        body->SetFixedRotation(true);
    }
    b2Fixture* fixture = body->CreateFixture(&def);
    // The group is not part of the Box2D fixture, so it is handed to the world separately.
    if (auto* world = physicsWorld()) world->attach(fixture, group);
    return fixture;
}

void Actor::destroyFixtures() {
    auto* world = physicsWorld();
    // The head of the list is read again on each pass, because the fixture just destroyed can no
    // longer lead to the next one.
    while (b2Fixture* f = body ? body->GetFixtureList() : nullptr) {
        if (world) {
            world->destroyFixture(f);
        } else {
            body->DestroyFixture(f);
        }
    }
}

// md is empty until a mass or angular mass is set by hand. Until then the body keeps what Box2D
// derives from the densities.
void Actor::applyMassData() {
    if (body && md) body->SetMassData(&*md);
}

// The first call copies the body's present values, so setting only the mass leaves centre and
// inertia as they were. From then on md is the value that the getters report and applyMassData
// restores.
b2MassData& Actor::massData() {
    if (!md) {
        // A body built from shapes: its own mass, centre and inertia, which
        // Box2D computed from their density.
        b2MassData own{0, b2Vec2(0, 0), 0};
        body->GetMassData(&own);
        md = own;
    }
    return *md;
}

b2Body* Actor::newBody(const b2BodyDef& def) {
    auto* world = physicsWorld();
    if (!world) {
        RT_TRACE(kClass, "No physics world for the body of actor " + std::to_string(ID) + "; it has none.");
        return nullptr;
    }
    b2Body* made = world->world().CreateBody(&def);
    world->attach(made, meAsSceneActor());
    return made;
}

// Builds the body from a ready definition but adds no shapes. The definition is kept in bodyDef
// because rebuildFixtures later takes friction and bounciness from it.
void Actor::initFromBody(physics::BodyDefinition def) {
    def.def.allowSleep = false;
    bodyDef = def;
    body = newBody(bodyDef->def);
    if (auto* data = bodyData()) {
        data->ignoreGravity = def.ignoreGravity;
        // The body needs no check of its own here, since bodyData returns null without one.
        if (def.ignoreGravity) body->SetGravityScale(0);
    }
}

// Builds a body and its shapes from plain settings. The single flag tells a lone shape from a
// list: it decides whether isSensor counts and which group the fixtures get. Without a physics
// world the body stays null and addFixture adds nothing.
void Actor::initBody(int group, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                     const std::vector<ShapePtr>& shapes, bool single) {
    physics::BodyDefinition def;
    def.groupID = group;
    def.def.position.Set(phys(get_x()), phys(get_y()));
    def.def.angle = 0;
    def.def.fixedRotation = !canRotate;
    def.def.allowSleep = false;
    // Stationary wins when both isStationary and isKinematic are set.
    def.def.type = isStationary ? b2_staticBody : (isKinematic ? b2_kinematicBody : b2_dynamicBody);
    body = newBody(def.def);
    bodyDef = def;
    for (const auto& shape : shapes) {
        if (!shape) continue;
        b2FixtureDef fd;
        fd.shape = shape.get();
        fd.friction = 1.0f;
        fd.restitution = 0;
        fd.density = 0.1f;
        // The list path makes no sensors.
        fd.isSensor = single && isSensor;
        addFixture(fd, single ? physics::FixtureData::OWNER_GROUP : LIST_FIXTURE_GROUP);
    }
}

std::shared_ptr<b2PolygonShape> Actor::createBox(double width, double height) {
    auto box = std::make_shared<b2PolygonShape>();
    // SetAsBox takes half extents, so a box 40 pixels wide is passed as 20 pixels in physical
    // units.
    const float hw = phys(width / 2);
    const float hh = phys(height / 2);
    // Box2D asserts on a box without area; such a box is the smallest it takes.
    box->SetAsBox(std::max(hw, b2_linearSlop), std::max(hh, b2_linearSlop));
    return box;
}

// Whether two shapes count as the same for keeping a body's fixtures:
// polygons vertex by vertex, circles by radius and centre, others always.
bool Actor::sameShape(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType()) return false;
    if (a.GetType() == b2Shape::e_polygon) {
        const auto& p = static_cast<const b2PolygonShape&>(a);
        const auto& q = static_cast<const b2PolygonShape&>(b);
        if (p.m_count != q.m_count) return false;
        // Vertices are compared in order and exactly, so the same outline starting at another
        // corner counts as different.
        for (int i = 0; i < p.m_count; ++i)
            if (p.m_vertices[i].x != q.m_vertices[i].x || p.m_vertices[i].y != q.m_vertices[i].y) return false;
        return true;
    }
    if (a.GetType() == b2Shape::e_circle) {
        const auto& p = static_cast<const b2CircleShape&>(a);
        const auto& q = static_cast<const b2CircleShape&>(b);
        return p.m_radius == q.m_radius && p.m_p.x == q.m_p.x && p.m_p.y == q.m_p.y;
    }
    return true;
}

// Tells whether the body's fixtures would have to be rebuilt to show the default animation. Modes
// without a rigid body report true.
bool Actor::defaultShapeChanged() {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return true;
    // The isDefault call is what brings kept_.shapes up to date, so it has to run before the
    // pointer is read.
    const AnimationShapes* list = defaultAnim && isDefault(*defaultAnim) ? kept_.shapes : nullptr;
    b2Fixture* first = body ? body->GetFixtureList() : nullptr;
    // The comparison uses the fixture as it is on the body now, so one that was scaled since
    // counts as changed. A default with no entry or several entries also counts as changed.
    if (first && first->GetShape()) {
        if (!list || list->fixtures.size() != 1) return true;
        const auto& d = list->fixtures[0];
        if (!d || !d->shape) return true;
        if (first->IsSensor() != d->def.isSensor) return true;
        return !sameShape(*first->GetShape(), *d->shape);
    }
    // A body without fixtures differs only if the default animation would bring some.
    return list && !list->fixtures.empty();
}

// Takes pixels measured from the image's top left corner and turns them into coordinates around
// the origin. With a half width of 16 and an offset of -6, x = 0 becomes -10 pixels, which is
// where the left edge lies for an origin at 10.
void Actor::addRectangularShape(double x, double y, double w, double h) {
    if (!rigid()) return;
    const float l = phys(x - halfWidth() - currOffset->x);
    const float t = phys(y - halfHeight() - currOffset->y);
    const float ww = phys(w);
    const float hh = phys(h);
    // The corners run in the same order that Box2D uses for its own boxes.
    addPolygonalShape({b2Vec2(l, t), b2Vec2(l + ww, t), b2Vec2(l + ww, t + hh), b2Vec2(l, t + hh)});
}

// The centre is taken relative to the body's origin, without the corner conversion that
// addRectangularShape makes.
void Actor::addCircularShape(double x, double y, double r) {
    if (!rigid()) return;
    b2CircleShape circle;
    circle.m_radius = phys(r);
    circle.m_p.Set(phys(x), phys(y));
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1;
    addFixture(fd, DEFAULT_FIXTURE_GROUP);
}

// Expects vertices already in physical units around the origin, as addVertex produces them.
// Vertices that makePolygon refuses leave the body unchanged.
void Actor::addPolygonalShape(const std::vector<b2Vec2>& vertices) {
    if (!rigid()) return;
    auto polygon = io::ShapeReader::makePolygon(vertices);
    if (!polygon) return;
    b2FixtureDef fd;
    fd.shape = polygon.get();
    fd.density = 1;
    addFixture(fd, DEFAULT_FIXTURE_GROUP);
}

void Actor::addVertex(std::vector<b2Vec2>& vertices, double x, double y) const {
    vertices.emplace_back(phys(x - halfWidth() - currOffset->x), phys(y - halfHeight() - currOffset->y));
}

// Sets an absolute scale, not a further factor: each shape is resized by the ratio of the new
// scale to bodyScale. Going from 1 to 2 moves a vertex 3 units from the centre to 6, and going
// back to 1 returns it to 3.
void Actor::scaleBody(double scaleX, double scaleY) {
    if (!body) return;
    // Read once before any shape changes, so that all fixtures scale around the same point.
    const b2Vec2 c = body->GetLocalCenter();
    const double oldX = bodyScale->x;
    const double oldY = bodyScale->y;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            auto* circle = static_cast<b2CircleShape*>(shape);
            const double fx = scaleX / oldX;
            const double fy = scaleY / oldY;
            const b2Vec2 d = circle->m_p - c;
            circle->m_p.Set(static_cast<float>(c.x + d.x * fx), static_cast<float>(c.y + d.y * fy));
            // A circle cannot become an ellipse, so its radius follows the horizontal factor
            // alone.
            circle->m_radius = static_cast<float>(circle->m_radius * std::fabs(fx));
        } else if (shape->GetType() == b2Shape::e_polygon) {
            auto* polygon = static_cast<b2PolygonShape*>(shape);
            // An axis is mirrored only when its scale changes sign. The sizes below use absolute
            // values, so going from -1 to -2 doubles the shape without flipping it again.
            const bool flipX = (oldX > 0 && scaleX < 0) || (oldX < 0 && scaleX > 0);
            const bool flipY = (oldY > 0 && scaleY < 0) || (oldY < 0 && scaleY > 0);
            std::vector<b2Vec2> next;
            next.reserve(static_cast<std::size_t>(polygon->m_count));
            for (int i = 0; i < polygon->m_count; ++i) {
                const b2Vec2 d = polygon->m_vertices[i] - c;
                double dx = d.x / std::fabs(oldX) * std::fabs(scaleX);
                double dy = d.y / std::fabs(oldY) * std::fabs(scaleY);
                if (flipX) dx = -dx;
                if (flipY) dy = -dy;
                next.emplace_back(static_cast<float>(c.x + dx), static_cast<float>(c.y + dy));
            }
            // Mirroring one axis reverses the winding of the vertices, so their order is turned
            // back. Mirroring both is a half turn and keeps the winding.
            if (flipX != flipY) std::reverse(next.begin(), next.end());
            // A refused polygon (scaled towards nothing) keeps its old shape.
            if (auto made = io::ShapeReader::makePolygon(next)) *polygon = *made;
        }
    }
    // Recorded after the loop, because each fixture needs the old scale to work out its ratio.
    bodyScale->x = scaleX;
    bodyScale->y = scaleY;
}

// Multiplies the present size by factor and, unlike scaleBody, remembers no scale, so repeated
// calls add up. Polygon vertices move relative to centre, while a circle changes only its radius.
void Actor::scaleShape(b2Shape& shape, const b2Vec2& centre, double factor) {
    if (shape.GetType() == b2Shape::e_circle) {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_radius = static_cast<float>(circle.m_radius * factor);
    } else if (shape.GetType() == b2Shape::e_polygon) {
        auto& polygon = static_cast<b2PolygonShape&>(shape);
        std::vector<b2Vec2> next;
        for (int i = 0; i < polygon.m_count; ++i) {
            const b2Vec2 d = polygon.m_vertices[i] - centre;
            next.emplace_back(static_cast<float>(centre.x + d.x * factor), static_cast<float>(centre.y + d.y * factor));
        }
        if (auto made = io::ShapeReader::makePolygon(next)) polygon = *made;
    }
}

// Box2D puts a new fixture at the head of the list, so the head is the newest one. getFriction and
// getBounciness therefore report that fixture's value.
b2Fixture* Actor::getLastCreatedFixture() const { return rigid() ? body->GetFixtureList() : nullptr; }

double Actor::getMass() const {
    if (!rigid()) return 0;
    return md ? md->mass : body->GetMass();
}

void Actor::setMass(double m) {
    if (!rigid()) return;
    // massData must run first, because applyMassData does nothing while md is empty.
    massData().mass = static_cast<float>(m);
    applyMassData();
}

double Actor::getAngularMass() const {
    if (!rigid()) return 0;
    return md ? md->I : body->GetInertia();
}

void Actor::setAngularMass(double i) {
    if (!rigid()) return;
    massData().I = static_cast<float>(i);
    applyMassData();
}

double Actor::getLinearDamping() const { return rigid() ? body->GetLinearDamping() : 0; }

void Actor::setLinearDamping(double d) {
    if (rigid()) body->SetLinearDamping(static_cast<float>(d));
}

double Actor::getAngularDamping() const { return rigid() ? body->GetAngularDamping() : 0; }

void Actor::setAngularDamping(double d) {
    if (rigid()) body->SetAngularDamping(static_cast<float>(d));
}

double Actor::getFriction() const {
    b2Fixture* first = getLastCreatedFixture();
    return first ? first->GetFriction() : 0;
}

// Box2D mixes the two fixtures' values into each contact when it begins;
// a contact already touching keeps the old mix unless it is reset.
void Actor::setFriction(double f) {
    if (!rigid()) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) fixture->SetFriction(static_cast<float>(f));
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) edge->contact->ResetFriction();
}

double Actor::getBounciness() const {
    b2Fixture* first = getLastCreatedFixture();
    return first ? first->GetRestitution() : 0;
}

void Actor::setBounciness(double b) {
    if (!rigid()) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->SetRestitution(static_cast<float>(b));
    // Contacts hold a mixed restitution just as they hold a mixed friction, so touching ones are
    // reset here too.
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) edge->contact->ResetRestitution();
}

// The inertia is checked before the lock is lifted, because Box2D computes it as soon as rotation
// is allowed. A normal-physics actor without a body is left as it is.
void Actor::enableRotation() {
    if (rigid()) {
        if (!com::tessary::engine::BodyInertia::holds(*body)) {
            RT_TRACE(kClass, "The shapes of actor " + std::to_string(ID) + " lie too far from its origin for the physics to turn it; its rotation stays fixed.");
            return;
        }
        body->SetFixedRotation(false);
    } else if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        fixedRotation = false;
    }
}

void Actor::disableRotation() {
    if (rigid()) {
        body->SetFixedRotation(true);
    } else if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        fixedRotation = true;
    }
}

void Actor::applyTorque(double t) {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        // The second argument wakes the body, so the torque is not lost on one that sleeps.
        if (body) body->ApplyTorque(static_cast<float>(t), true);
    } else if (!fixedRotation) {
        rSpeed -= t;
    }
}

void Actor::changeAngularVelocity(double w) {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        if (body) body->SetAngularVelocity(body->GetAngularVelocity() + static_cast<float>(w));
    } else {
        // The change arrives in radians while rSpeed is kept in degrees, so w = 1 adds about 57.3.
        rSpeed += w * DEGREES;
    }
}

void Actor::setIgnoreGravity(bool on) {
    ignoreGravity = on;
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS || !body) return;
    if (auto* data = bodyData()) {
        data->ignoreGravity = on;
        // A paused body keeps its gravity scale of 0. The new choice is only stored, and unpause
        // applies it from there.
        if (!data->paused) body->SetGravityScale(on ? 0.0f : 1.0f);
    }
}

bool Actor::ignoresGravity() const {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS || !body) return ignoreGravity;
    auto* data = bodyData();
    // The stored flag is preferred because a paused body has a gravity scale of 0 and would look
    // as if it ignored gravity.
    return data ? data->ignoreGravity : body->GetGravityScale() == 0;
}

bool Actor::isBodyActive() const { return body && body->IsEnabled(); }

void Actor::setBodyAlwaysActive(bool on) {
    if (auto* data = bodyData()) data->alwaysActive = on;
}

// Does nothing for a type that is not pausable. Tweens and the paused flag are handled in every
// mode, while the rest freezes the rigid body and saves its motion for unpause.
void Actor::pause() {
    if (!type || !type->pausable) return;
    pauseTweens(true);
    paused = true;
    // Its timers are held: the task walk reaches them to hold them.
    behavior::TimedTask::visitAll = true;
    if (!rigid()) return;
    auto* data = bodyData();
    // A body already held is left alone, since a second pass would save the zero velocities over
    // the real ones.
    if (!data || data->paused) return;
    physicsWorld()->setHeld(body, true);
    // The motion must be saved before the lines below set it to zero.
    data->heldTransform = body->GetTransform();
    data->heldVelocity = body->GetLinearVelocity();
    data->heldAngularVelocity = body->GetAngularVelocity();
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
    body->SetGravityScale(0);
}

// Undoes pause in the same sequence: tweens and flag first, then the body is released and given
// back its saved transform and velocities. A body that was not held is not touched, as its saved
// values would be stale.
void Actor::unpause() {
    if (!type || !type->pausable) return;
    pauseTweens(false);
    paused = false;
    if (!rigid()) return;
    auto* data = bodyData();
    if (!data || !data->paused) return;
    physicsWorld()->setHeld(body, false);
    body->SetTransform(data->heldTransform.p, data->heldTransform.q.GetAngle());
    body->SetLinearVelocity(data->heldVelocity);
    body->SetAngularVelocity(data->heldAngularVelocity);
    // Gravity comes from the stored flag and not from a saved scale, so a change made through
    // setIgnoreGravity during the pause takes effect now.
    body->SetGravityScale(data->ignoreGravity ? 0.0f : 1.0f);
}

}  // namespace com::tessary::models
