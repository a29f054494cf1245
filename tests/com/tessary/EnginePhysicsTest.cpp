/*
 * Checks the engine's physics calls: regions, terrain, joints, sleeping and unit conversion. The
 * fixture starts a harness with a recording factory, and tests of normal physics then put in a
 * Box2D world of their own without gravity. Regions and terrain are judged by the requests the
 * factory recorded, joints by the real Box2D objects behind their records. Lengths go in as pixels
 * and come out as physics units at ten pixels to the unit. Simple physics is chosen by a static
 * flag, which the fixture resets after a test.
 */
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/physics/JointRecord.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/RecordingActorFactory.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine_physics_test {

using com::tessary::Engine;
using com::tessary::engine::Box2DWorld;
using com::tessary::models::physics::JointRecord;
using testsupport::FakeRegion;

namespace {

class EnginePhysicsTest : public ::testing::Test {
protected:
    // The harness is built without starting, so that the recording factory is in place before
    // start() loads a scene and asks it for actors.
    EnginePhysicsTest() : harness(false) {
        harness.actors = factory;
        harness.start();
        e().groups->set(-2, regionsGroup);
    }
    // NO_PHYSICS is static and outlives the fixture; left on, it would put later tests into simple
    // physics.
    ~EnginePhysicsTest() override { Engine::NO_PHYSICS = false; }
    Engine& e() { return *harness.engine; }

    // The engine holds the world by shared pointer, and the returned reference is good only until
    // the engine's world is replaced, be it by a further call of this method or by a scene change.
    Box2DWorld& withWorld() {
        auto world = std::make_shared<Box2DWorld>(b2Vec2(0, 0), b2AABB{b2Vec2(0, 0), b2Vec2(0, 0)});
        e().world = world;
        return *world;
    }
    // size is half the side, so the default 1 gives a 2 x 2 box, which weighs 4 at density 1.
    static b2Body* dynamicBody(Box2DWorld& world, b2Vec2 at, float size = 1) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        b2Body* body = world.world().CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(size, size);
        body->CreateFixture(&box, 1);
        return body;
    }
    // One step is 0.01 s, so 100 steps simulate one second.
    static void run(Box2DWorld& world, int steps) {
        for (int i = 0; i < steps; ++i) world.step(0.01, 3, 3);
    }
    std::shared_ptr<FakeRegion> region(int i) { return factory->regions.at(i); }

    std::shared_ptr<testsupport::RecordingActorFactory> factory = std::make_shared<testsupport::RecordingActorFactory>();
    testsupport::EngineHarness harness;
    std::shared_ptr<com::tessary::models::actor::Group> regionsGroup = std::make_shared<com::tessary::models::actor::Group>(-2, "Regions");
};

// Asked for by the top-left corner, placed by it: the region's centre is
// half its size in from (x, y).
TEST_F(EnginePhysicsTest, RegionsInNormalPhysicsAreShapesPlacedByTheirTopLeft) {
    withWorld();
    e().createBoxRegion(100, 50, 40, 20);
    auto box = std::static_pointer_cast<b2PolygonShape>(region(0)->request.shapes.at(0));
    // Vertex 2 of a b2PolygonShape set as a box is the corner (half width, half height). 40 x 20
    // pixels are 4 x 2 units, hence (2, 1).
    EXPECT_FLOAT_EQ(box->m_vertices[2].x, 2);
    EXPECT_FLOAT_EQ(box->m_vertices[2].y, 1);
    EXPECT_EQ(region(0)->ID, 0);
    EXPECT_TRUE(regionsGroup->list().empty());
    e().createCircularRegion(10, 10, 8);
    EXPECT_FLOAT_EQ(region(1)->request.shapes.at(0)->m_radius, 0.8f);

    struct Row {
        const char* what;
        // Terrain is made when its row is reached, not when the table is built, so that back()
        // finds the piece this row has just created.
        std::function<std::shared_ptr<FakeRegion>()> make;
        double centreX, centreY;
    };
    // The expected centres are the corner plus half the size: 100 + 40 / 2 = 120 for the box, 10 +
    // 8 = 18 for the circle, 200 + 16 = 216 and 64 + 16 = 80 for the circular terrain.
    const Row rows[] = {
        {"box region", [&] { return region(0); }, 120, 60},
        {"circular region", [&] { return region(1); }, 18, 18},
        {"box terrain region", [&] { e().createBoxTerrainRegion(0, 0, 32, 32); return factory->terrains.back(); }, 16, 16},
        {"circular terrain region", [&] { e().createCircularTerrainRegion(200, 64, 16); return factory->terrains.back(); }, 216, 80},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto made = row.make();
        EXPECT_NEAR(made->realX, row.centreX, 1e-4);
        EXPECT_NEAR(made->realY, row.centreY, 1e-4);
    }
}

TEST_F(EnginePhysicsTest, RegionsInSimplePhysicsHaveBoundsAndJoinGroupRegions) {
    Engine::NO_PHYSICS = true;
    e().createBoxRegion(100, 50, 40, 20);
    e().createCircularRegion(10, 10, 8);
    EXPECT_TRUE(region(0)->request.shapes.empty());
    // Unlike in normal physics, realX stays at the corner: 100, not the centre 120. The circle of
    // radius 8 becomes a square of 16.
    EXPECT_EQ(region(0)->realX, 100);
    EXPECT_EQ(region(0)->regionWidth, 40);
    EXPECT_EQ(region(0)->regionHeight, 20);
    EXPECT_EQ(region(1)->regionWidth, 16);
    EXPECT_EQ(region(1)->regionHeight, 16);
    EXPECT_EQ(regionsGroup->list().size(), 2u);

    // Removal has to reach three places: the region itself is destroyed, and both its group and
    // the engine's table let go of it.
    e().removeRegion(0);
    EXPECT_EQ(region(0)->destroys, 1);
    EXPECT_EQ(regionsGroup->list().size(), 1u);
    EXPECT_EQ(e().getRegion(0), nullptr);
}

TEST_F(EnginePhysicsTest, IdsOfRegionsTerrainAndJoints) {
    withWorld();
    EXPECT_EQ(e().nextRegionID(), 0);
    // The gaps at 2 to 4 are not filled. The next ID is one above the highest, 5 + 1 = 6, and 0
    // for an empty table.
    for (int id : {0, 1, 5}) {
        auto r = std::make_shared<FakeRegion>();
        r->ID = id;
        e().addRegion(r);
    }
    EXPECT_EQ(e().nextRegionID(), 6);
    e().createBoxRegion(0, 0, 10, 10);
    EXPECT_EQ(region(0)->ID, 6);

    // Terrain counts its IDs apart from regions, so it gets 0 although region IDs have reached 6.
    auto terrain = e().createBoxTerrainRegion(0, 0, 10, 10);
    EXPECT_EQ(terrain->ID, 0);
    EXPECT_EQ(factory->terrains.at(0)->request.groupID, 1);
    EXPECT_EQ(e().getTerrainRegion(0), terrain);
    e().removeTerrainRegion(0);
    EXPECT_EQ(e().getTerrainRegion(0), nullptr);

    auto joint = std::make_shared<JointRecord>();
    // addJoint() gives out the ID itself: the 3 set here is overwritten by 0, the first free one
    // in an empty table.
    joint->ID = 3;
    e().addJoint(joint);
    EXPECT_EQ(joint->ID, 0);
    EXPECT_EQ(e().getJoint(0), joint);
}

TEST_F(EnginePhysicsTest, UnknownRegionsTraceAndChangeNothing) {
    withWorld();
    e().createBoxRegion(0, 0, 10, 10);
    auto stranger = std::make_shared<FakeRegion>();
    stranger->ID = 4;
    rt::TraceCapture traces;
    // Four calls give four traces in this order, so indexes 2 and 3 belong to the two isInRegion()
    // calls. The region is checked before the actor is needed, as the null actor shows.
    e().removeRegion(9);
    e().removeTerrainRegion(9);
    EXPECT_FALSE(e().isInRegion(nullptr, stranger));
    EXPECT_FALSE(e().isInRegion(nullptr, nullptr));
    EXPECT_EQ(e().getRegions()->size(), 1);
    ASSERT_EQ(traces.texts().size(), 4u);
    EXPECT_EQ(traces.texts()[2], "Region does not exist.");
    EXPECT_EQ(traces.texts()[3], "Region does not exist.");

    auto actor = harness.addActor(12);
    region(0)->inside = {12};
    EXPECT_TRUE(e().isInRegion(actor, region(0)));
}

TEST_F(EnginePhysicsTest, JointsWithoutWorldOrBodiesTraceAndGiveNull) {
    e().world = nullptr;  // not the scene's own
    rt::TraceCapture traces;
    EXPECT_EQ(e().createHingeJoint(nullptr), nullptr);
    EXPECT_EQ(e().createSlidingJoint(nullptr), nullptr);
    e().enableGlobalSleeping();
    auto& world = withWorld();
    b2Body* body = dynamicBody(world, {0, 0});
    // The count of five below is two joints and one sleeping call without a world, then two joints
    // with a world but a missing body.
    EXPECT_EQ(e().createStickJoint(body, nullptr), nullptr);
    EXPECT_EQ(e().createHingeJoint(nullptr), nullptr);
    EXPECT_EQ(traces.texts().size(), 5u);
    EXPECT_EQ(e().joints->size(), 0);
}

TEST_F(EnginePhysicsTest, SlidingJointDefaultsToXAndConvertsItsLimits) {
    auto& world = withWorld();
    b2Body* body = dynamicBody(world, {3, 4});
    // The null second body stands for the ground and the null axis for (1, 0). The limits of 50
    // and 100 pixels become 5 and 10 units.
    auto joint = e().createSlidingJoint(body, nullptr, nullptr, -1, false, true, false, 50, 100);
    ASSERT_TRUE(joint);
    auto* wheel = static_cast<b2WheelJoint*>(joint->joint);
    ASSERT_EQ(wheel->GetType(), e_wheelJoint);
    EXPECT_FLOAT_EQ(wheel->GetLocalAxisA().x, 1);
    EXPECT_FLOAT_EQ(wheel->GetLocalAxisA().y, 0);
    EXPECT_FLOAT_EQ(wheel->GetLowerLimit(), 5);
    EXPECT_FLOAT_EQ(wheel->GetUpperLimit(), 10);
    EXPECT_EQ(wheel->GetBodyA(), world.ground());
    EXPECT_EQ(wheel->GetBodyB(), body);
    EXPECT_EQ(JointRecord::of(wheel), joint.get());
    EXPECT_EQ(e().getJoint(joint->ID), joint);
}

TEST_F(EnginePhysicsTest, HingeOnTheGroundTurnsByItsMotor) {
    auto& world = withWorld();
    b2Body* body = dynamicBody(world, {0, 0});
    // The hinge makes the ground body two. As the ground does not turn, 0 - w = 2, so the body
    // must reach w = -2.
    auto joint = e().createHingeJoint(body, nullptr, nullptr, -1, false, false, true, 0, 0, 1000, 2);
    ASSERT_TRUE(joint);
    run(world, 100);
    // Box2D's motor speed is body two's turn against body one.
    EXPECT_NEAR(-body->GetAngularVelocity(), 2, 1e-3);
    EXPECT_NEAR(body->GetPosition().x, 0, 1e-4);
}

TEST_F(EnginePhysicsTest, SlidingMotorDrivesAlongTheAxisWithinItsForceAndLeavesRotationFree) {
    struct Case {
        double force;
        double wantSpeed;  // physics units per second after 1 s
    };
    // The body weighs 4 (a 2 x 2 box of density 1): 8 N reach 2 units/s
    // after 1 s; 1000 N reach the motor's 30 px/s = 3 units/s at once.
    for (Case c : {Case{1000, 3}, Case{8, 2}}) {
        // A new world and a body at rest for each case keep the speed reached in one case out of
        // the next.
        auto& world = withWorld();
        b2Body* body = dynamicBody(world, {0, 0});
        b2Vec2 axis(0, 1);
        auto joint = e().createSlidingJoint(body, nullptr, &axis, -1, false, false, true, 0, 0, c.force, 30);
        ASSERT_TRUE(joint);
        // Box2D's own wheel motor turns a body instead of pushing it along the axis. The spin set
        // here must therefore survive while the body gains speed along y.
        body->SetAngularVelocity(1.5f);
        run(world, 100);
        EXPECT_NEAR(body->GetLinearVelocity().y, c.wantSpeed, 0.05) << c.force;
        EXPECT_NEAR(body->GetLinearVelocity().x, 0, 1e-4);
        EXPECT_NEAR(body->GetAngularVelocity(), 1.5, 1e-3) << "rotation stays free";
    }
}

TEST_F(EnginePhysicsTest, StickJointsAreRigidAtFrequencyZeroElseSprings) {
    auto& world = withWorld();
    b2Body* one = dynamicBody(world, {0, 0});
    b2Body* two = dynamicBody(world, {5, 0});
    auto rigid = static_cast<b2DistanceJoint*>(e().createStickJoint(one, two)->joint);
    EXPECT_FLOAT_EQ(rigid->GetLength(), 5);
    EXPECT_FLOAT_EQ(rigid->GetMinLength(), rigid->GetMaxLength());
    // A spring needs room between its shortest and longest length, whereas the rigid stick above
    // has both equal.
    auto spring = static_cast<b2DistanceJoint*>(e().createStickJoint(one, two, -1, false, 0.5, 4)->joint);
    EXPECT_GT(spring->GetStiffness(), 0);
    EXPECT_GT(spring->GetDamping(), 0);
    EXPECT_LT(spring->GetMinLength(), spring->GetMaxLength());
    // Both anchors are shifted by the same offset, so the distance between them is still the 5
    // units between the bodies.
    auto custom = static_cast<b2DistanceJoint*>(e().createCustomStickJoint(one, 0, 10, two, 0, 10)->joint);
    EXPECT_FLOAT_EQ(custom->GetLength(), 5);
    EXPECT_EQ(e().joints->size(), 3);
}

TEST_F(EnginePhysicsTest, DestroyingABodyTakesItsJointsOutOfTheTable) {
    auto& world = withWorld();
    b2Body* one = dynamicBody(world, {0, 0});
    b2Body* two = dynamicBody(world, {5, 0});
    auto a = e().createStickJoint(one, two);
    auto b = e().createHingeJoint(one);
    auto kept = e().createHingeJoint(two);
    // Box2D frees a body's joints together with it. The records of a and b must drop their
    // pointers and leave the table, while the hinge of the other body stays.
    world.destroyBody(one);
    EXPECT_EQ(e().joints->size(), 1);
    EXPECT_EQ(e().getJoint(kept->ID), kept);
    EXPECT_EQ(a->joint, nullptr);
    EXPECT_EQ(b->joint, nullptr);
    e().destroyJoint(kept);
    EXPECT_EQ(e().joints->size(), 0);
    EXPECT_EQ(world.world().GetJointCount(), 0);
}

TEST_F(EnginePhysicsTest, SleepingSwitchAndUnits) {
    auto& world = withWorld();
    e().disableGlobalSleeping();
    EXPECT_FALSE(world.world().GetAllowSleeping());
    e().enableGlobalSleeping();
    EXPECT_TRUE(world.world().GetAllowSleeping());

    EXPECT_DOUBLE_EQ(Engine::toPhysicalUnits(25), 2.5);
    EXPECT_DOUBLE_EQ(Engine::toPixelUnits(2.5), 25);
    b2Vec2 v(30, -10);
    // The vector is converted in place and the same object is returned, so a caller who still
    // needs the old values has to copy them first.
    b2Vec2& back = Engine::vToPhysicalUnits(v);
    EXPECT_EQ(&back, &v);
    EXPECT_FLOAT_EQ(v.x, 3);
    EXPECT_FLOAT_EQ(v.y, -1);
    Engine::vToPixelUnits(v);
    EXPECT_FLOAT_EQ(v.x, 30);
}

}  // namespace

}  // namespace engine_physics_test
