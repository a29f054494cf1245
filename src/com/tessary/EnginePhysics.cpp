// Regions, terrain regions and joints by ID, the sleeping switch and the
// conversions between pixels and physics units.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/physics/JointRecord.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>

namespace com::tessary {

namespace {

// Makes regions, terrain regions and joints while a scene runs and keeps them in tables by ID.
// Creation takes sizes in pixels, divides them by physicsScale for Box2D, has the actor factory or
// the physics world build the object and then registers it; an ID of -1 means none yet and is
// replaced by one above the largest in use. With NO_PHYSICS set, regions are plain pixel boxes
// collected in the regions group. The joint methods and the sleeping switch reach the world
// through box2d(), which traces and returns null where there is no physics world.
constexpr const char* kClass = "com.tessary.Engine";
// The built-in group of regions in simple physics.
constexpr int REGIONS_GROUP = -2;

using models::physics::JointRecord;

// 1 + the largest ID, the largest starting at -1.
int nextOf(const std::vector<int>& ids) {
    // Starting at -1 makes an empty list give 0. IDs 0, 1 and 5 give 6: gaps below the largest are
    // not filled.
    int top = -1;
    for (int id : ids) top = std::max(top, id);
    return top + 1;
}

std::vector<int> keysOf(const rt::MapPtr& map) {
    std::vector<int> ids;
    if (map)
        for (const rt::Dynamic& key : map->keys()) ids.push_back(key.toInt());
    return ids;
}

std::shared_ptr<b2Shape> boxShape(double w, double h) {
    auto box = std::make_shared<b2PolygonShape>();
    // SetAsBox takes half extents, hence the 0.5. At a scale of 10, a box of 40 by 20 pixels gets
    // half extents of 2 by 1.
    box->SetAsBox(static_cast<float>(w / Engine::physicsScale * 0.5), static_cast<float>(h / Engine::physicsScale * 0.5));
    return box;
}

std::shared_ptr<b2Shape> circleShape(double r) {
    auto circle = std::make_shared<b2CircleShape>();
    circle->m_radius = static_cast<float>(r / Engine::physicsScale);
    return circle;
}

engine::ActorFactory::RegionRequest shapeRequest(double x, double y, const std::shared_ptr<b2Shape>& shape, int groupID) {
    engine::ActorFactory::RegionRequest request;
    request.x = x;
    request.y = y;
    if (shape) request.shapes.push_back(shape);
    request.groupID = groupID;
    return request;
}

// Where joints anchor on a body: its centre of mass, or for a static body
// of an actor the centre of the actor's box. Local, physics units.
b2Vec2 localAnchorOf(b2Body* body) {
    // Box2D gives a static body no mass and leaves its local centre at the body's origin, so the
    // middle of the actor's box is used instead. A static body without data, or whose actor is
    // gone, falls through to that origin.
    if (body->GetType() == b2_staticBody)
        if (auto* data = models::physics::BodyData::of(body))
            if (auto actor = data->actor.lock())
                return b2Vec2(static_cast<float>(actor->getWidth() / Engine::physicsScale / 2),
                              static_cast<float>(actor->getHeight() / Engine::physicsScale / 2));
    return body->GetLocalCenter();
}

}  // namespace

// ---- regions ----

Engine::RegionPtr Engine::placeRegion(RegionPtr region, double x, double y, bool offset) {
    // A null from the factory passes through here and is ignored by the add methods, so the caller
    // gets null and nothing is registered.
    if (!region) return nullptr;
    // A region's location is its top-left corner: it adds half its size
    // itself to place its centre.
    if (offset) region->setLocation(x, y);
    return region;
}

Engine::RegionPtr Engine::createBoxRegion(double x, double y, double w, double h) {
    if (!NO_PHYSICS) return createRegion(x, y, boxShape(w, h), true);
    if (!services_.actors) return nullptr;
    // The empty braces are the shape list: without physics the region is described by its width
    // and height in pixels alone.
    engine::ActorFactory::RegionRequest request{x, y, {}, w, h};
    RegionPtr region = services_.actors->createRegion(request);
    addRegion(region);
    return region;
}

Engine::RegionPtr Engine::createCircularRegion(double x, double y, double r) {
    if (!NO_PHYSICS) return createRegion(x, y, circleShape(r), true);
    if (!services_.actors) return nullptr;
    // Without physics a circle is handled as the square around it: a radius of 15 gives a box of
    // 30 by 30.
    engine::ActorFactory::RegionRequest request{x, y, {}, 2 * r, 2 * r};
    RegionPtr region = services_.actors->createRegion(request);
    addRegion(region);
    return region;
}

Engine::RegionPtr Engine::createRegion(double x, double y, const ShapePtr& shape, bool offset) {
    if (!services_.actors) return nullptr;
    RegionPtr region = placeRegion(services_.actors->createRegion(shapeRequest(x, y, shape, 1)), x, y, offset);
    addRegion(region);
    return region;
}

void Engine::addRegion(const RegionPtr& region) {
    if (!region || !regions) return;
    // The ID is the table key, so it has to be settled before the region is stored. A region that
    // already carries an ID keeps it.
    if (region->ID == -1) region->ID = nextRegionID();
    regions->set(region->ID, region);
    if (NO_PHYSICS)
        if (GroupPtr group = getGroup(REGIONS_GROUP)) group->addChild(region);
}

void Engine::removeRegion(int ID) {
    ActorPtr region = regions ? regions->get(ID) : nullptr;
    if (!region) {
        RT_TRACE(kClass, "Region " + std::to_string(ID) + " does not exist.");
        return;
    }
    // The table lets go first, so a lookup by ID during destroy no longer finds the region. The
    // local pointer keeps it alive until its group has dropped it too.
    regions->remove(ID);
    region->destroy();
    // Our groups drop what they are told to; the region leaves group -2.
    if (NO_PHYSICS)
        if (GroupPtr group = getGroup(REGIONS_GROUP)) group->removeChild(region);
}

Engine::RegionPtr Engine::getRegion(int ID) {
    return regions ? std::dynamic_pointer_cast<engine::SceneRegion>(regions->get(ID)) : nullptr;
}

// Membership is asked of the region by actor ID, and only while the region's own ID is in the
// table. A null actor in a known region gives a silent false; an unknown region gives false with a
// trace.
bool Engine::isInRegion(const ActorPtr& actor, const RegionPtr& region) {
    if (region && regions && regions->has(region->ID)) return actor && region->containsActor(actor->ID);
    RT_TRACE(kClass, std::string("Region does not exist."));
    return false;
}

int Engine::nextRegionID() { return nextOf(regions ? regions->keys() : std::vector<int>{}); }

// ---- terrain regions ----

Engine::RegionPtr Engine::createBoxTerrainRegion(double x, double y, double w, double h, int groupID) {
    return createTerrainRegion(x, y, boxShape(w, h), true, groupID);
}

Engine::RegionPtr Engine::createCircularTerrainRegion(double x, double y, double r, int groupID) {
    return createTerrainRegion(x, y, circleShape(r), true, groupID);
}

// The caller chooses the group here, while createRegion fixes it. There is no plain-box variant:
// the request is built from a shape whether or not physics is on.
Engine::RegionPtr Engine::createTerrainRegion(double x, double y, const ShapePtr& shape, bool offset, int groupID) {
    if (!services_.actors) return nullptr;
    RegionPtr terrain = placeRegion(services_.actors->createTerrain(shapeRequest(x, y, shape, groupID)), x, y, offset);
    addTerrainRegion(terrain);
    return terrain;
}

void Engine::addTerrainRegion(const RegionPtr& terrain) {
    if (!terrain || !terrainRegions) return;
    // Terrain regions are numbered apart from regions, so the same number can name one of each.
    if (terrain->ID == -1) terrain->ID = nextTerrainRegionID();
    terrainRegions->set(terrain->ID, terrain);
}

void Engine::removeTerrainRegion(int ID) {
    RegionPtr terrain = getTerrainRegion(ID);
    if (!terrain) {
        RT_TRACE(kClass, "Terrain region " + std::to_string(ID) + " does not exist.");
        return;
    }
    terrainRegions->remove(ID);
    terrain->destroy();
}

Engine::RegionPtr Engine::getTerrainRegion(int ID) {
    return terrainRegions ? terrainRegions->get(ID).as<engine::SceneRegion>() : nullptr;
}

int Engine::nextTerrainRegionID() { return nextOf(keysOf(terrainRegions)); }

// ---- joints ----

engine::Box2DWorld* Engine::box2d(const char* what) {
    auto* physics = dynamic_cast<engine::Box2DWorld*>(world.get());
    if (!physics) {
        RT_TRACE(kClass, std::string(what) + " needs a physics world.");
        return nullptr;
    }
    // The hook is set on the first call for a world. Each scene gets a new world, so it is set
    // again after a scene switch. The engine must already be owned by a shared pointer for
    // shared_from_this to work.
    if (!physics->onJointDestroyed) {
        // Box2D takes a body's joints with it; the table follows.
        std::weak_ptr<Engine> self = std::static_pointer_cast<Engine>(shared_from_this());
        // The engine owns the world and the world owns this hook; a strong pointer here would
        // close the circle and keep both alive.
        physics->onJointDestroyed = [self](int ID) {
            if (auto e = self.lock(); e && e->joints) e->joints->remove(ID);
        };
    }
    return physics;
}

Engine::JointPtr Engine::registerJoint(engine::Box2DWorld& physics, b2Joint* joint, int ID) {
    auto record = std::make_shared<JointRecord>();
    record->joint = joint;
    // The number is fixed before the world and the table receive the record, because the destroy
    // hook later removes the table entry by ID. With joints 0 and 4 present, -1 becomes 5.
    record->ID = ID == -1 ? nextJointID() : ID;
    physics.keep(record);
    if (joints) joints->set(record->ID, record);
    return record;
}

Engine::JointPtr Engine::createHingeJoint(b2Body* one, b2Body* two, const b2Vec2* anchor, int ID, bool collide, bool limit, bool motor,
                                          double lower, double upper, double torque, double speed) {
    engine::Box2DWorld* physics = box2d("createHingeJoint");
    if (!physics) return nullptr;
    if (!one) {
        RT_TRACE(kClass, std::string("createHingeJoint needs a body."));
        return nullptr;
    }
    // Without a second body the hinge holds body one to the world's ground body.
    if (!two) two = physics->ground();
    b2RevoluteJointDef def;
    def.bodyA = one;
    def.bodyB = two;
    // A given anchor is in pixels, measured in body one's own frame; the body's local centre is
    // already in physics units and is not divided.
    const b2Vec2 local = anchor ? b2Vec2(static_cast<float>(anchor->x / physicsScale), static_cast<float>(anchor->y / physicsScale))
                                : one->GetLocalCenter();
    def.localAnchorA = local;
    // The point goes from body one's frame to the world and back into body two's, so both anchors
    // coincide where the bodies stand now and the joint starts without a pull.
    def.localAnchorB = two->GetLocalPoint(one->GetWorldPoint(local));
    def.collideConnected = collide;
    def.enableLimit = limit;
    // Angles are radians and go in unscaled. The definition's reference angle stays 0, so the
    // limits are measured from the bodies having equal angles, not from their pose at creation.
    def.lowerAngle = static_cast<float>(lower);
    def.upperAngle = static_cast<float>(upper);
    def.enableMotor = motor;
    def.maxMotorTorque = static_cast<float>(torque);
    def.motorSpeed = static_cast<float>(speed);
    return registerJoint(*physics, physics->world().CreateJoint(&def), ID);
}

// A line joint as a wheel joint without spring: translation along the axis
// and free rotation. The axis is fixed in body two and body one slides on
// it (as a wheel does), so that turning body one does not swing the axis;
// limits, motor speed and force are body one's travel along the axis. Its
// motor is the engine's (the wheel joint's turns).
Engine::JointPtr Engine::createSlidingJoint(b2Body* one, b2Body* two, const b2Vec2* axis, int ID, bool collide, bool limit, bool motor,
                                            double lower, double upper, double force, double speed) {
    engine::Box2DWorld* physics = box2d("createSlidingJoint");
    if (!physics) return nullptr;
    if (!one) {
        RT_TRACE(kClass, std::string("createSlidingJoint needs a body."));
        return nullptr;
    }
    if (!two) two = physics->ground();
    b2Vec2 direction = axis ? *axis : b2Vec2(1, 0);
    // Works on a copy, so the caller's vector is untouched. An axis of (3, 4) becomes (0.6, 0.8),
    // which keeps translation along it a true length.
    direction.Normalize();
    const b2Vec2 anchor = one->GetType() == b2_staticBody ? one->GetWorldPoint(localAnchorOf(one)) : one->GetWorldCenter();
    b2WheelJointDef def;
    // Initialize stores the axis in the frame of the body passed first, which is why two comes
    // before one.
    def.Initialize(two, one, anchor, direction);
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = collide;
    def.enableLimit = limit;
    def.lowerTranslation = static_cast<float>(lower / physicsScale);
    def.upperTranslation = static_cast<float>(upper / physicsScale);
    def.enableMotor = false;
    JointPtr record = registerJoint(*physics, physics->world().CreateJoint(&def), ID);
    // The record carries the motor settings because the joint's own motor is off. Speed is a
    // length per time and is scaled like the limits; the force is passed on as given.
    record->slideMotor = motor;
    record->maxMotorForce = force;
    record->motorSpeed = speed / physicsScale;
    return record;
}

Engine::JointPtr Engine::createStickJoint(b2Body* one, b2Body* two, int ID, bool collide, double damping, double frequency) {
    engine::Box2DWorld* physics = box2d("createStickJoint");
    if (!physics) return nullptr;
    if (!one || !two) {
        RT_TRACE(kClass, std::string("createStickJoint needs two bodies."));
        return nullptr;
    }
    b2DistanceJointDef def;
    // Initialize takes the present distance between the two anchors as the rest length, so the
    // bodies must be in place before the stick is made.
    def.Initialize(one, two, one->GetWorldPoint(localAnchorOf(one)), two->GetWorldPoint(localAnchorOf(two)));
    def.collideConnected = collide;
    // The frequency is in hertz and damping is a ratio; b2LinearStiffness turns both into
    // constants for these two masses. At zero or below, damping has no effect.
    if (frequency > 0) {
        // A spring about the rest length; at frequency 0 the stick is rigid.
        b2LinearStiffness(def.stiffness, def.damping, static_cast<float>(frequency), static_cast<float>(damping), one, two);
        // Initialize has set both limits to the rest length. Left so, they would hold the stick
        // rigid however soft the spring is.
        def.minLength = 0;
        def.maxLength = FLT_MAX;
    }
    return registerJoint(*physics, physics->world().CreateJoint(&def), ID);
}

// The offsets are pixels in each body's own frame. The stick is rigid and takes the next free ID.
Engine::JointPtr Engine::createCustomStickJoint(b2Body* one, double x1, double y1, b2Body* two, double x2, double y2) {
    engine::Box2DWorld* physics = box2d("createCustomStickJoint");
    if (!physics) return nullptr;
    if (!one || !two) {
        RT_TRACE(kClass, std::string("createCustomStickJoint needs two bodies."));
        return nullptr;
    }
    const auto toWorld = [](b2Body* body, double x, double y) {
        return body->GetWorldPoint(b2Vec2(static_cast<float>(x / physicsScale), static_cast<float>(y / physicsScale)));
    };
    b2DistanceJointDef def;
    def.Initialize(one, two, toWorld(one, x1, y1), toWorld(two, x2, y2));
    return registerJoint(*physics, physics->world().CreateJoint(&def), -1);
}

void Engine::addJoint(const JointPtr& joint) {
    if (!joint || !joints) return;
    // A new number is given even if the joint carries one, unlike registerJoint, which keeps any
    // ID other than -1.
    joint->ID = nextJointID();
    joints->set(joint->ID, joint);
}

Engine::JointPtr Engine::getJoint(int ID) { return joints ? joints->get(ID).as<JointRecord>() : nullptr; }

void Engine::destroyJoint(const JointPtr& joint) {
    if (!joint || !joints || !joints->exists(joint->ID)) {
        RT_TRACE(kClass, std::string("Joint does not exist."));
        return;
    }
    // The entry goes before the world is asked, so the table is already up to date even where no
    // physics world is left.
    joints->remove(joint->ID);
    if (engine::Box2DWorld* physics = box2d("destroyJoint")) physics->destroyJoint(joint);
}

int Engine::nextJointID() { return nextOf(keysOf(joints)); }

// initPhysics starts each world with sleeping off, so this has to be called again after a scene
// switch.
void Engine::enableGlobalSleeping() {
    if (engine::Box2DWorld* physics = box2d("enableGlobalSleeping")) physics->world().SetAllowSleeping(true);
}

void Engine::disableGlobalSleeping() {
    if (engine::Box2DWorld* physics = box2d("disableGlobalSleeping")) physics->world().SetAllowSleeping(false);
}

// ---- units ----

double Engine::toPhysicalUnits(double v) { return v / physicsScale; }
double Engine::toPixelUnits(double v) { return v * physicsScale; }

// Converts in place and returns the same vector, so a caller that still needs the pixel values
// must copy them first.
b2Vec2& Engine::vToPhysicalUnits(b2Vec2& v) {
    v.x = static_cast<float>(v.x / physicsScale);
    v.y = static_cast<float>(v.y / physicsScale);
    return v;
}

b2Vec2& Engine::vToPixelUnits(b2Vec2& v) {
    v.x = static_cast<float>(v.x * physicsScale);
    v.y = static_cast<float>(v.y * physicsScale);
    return v;
}

}  // namespace com::tessary
