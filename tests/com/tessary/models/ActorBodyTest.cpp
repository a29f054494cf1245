// The rigid body of an actor in a stepped Box2D world: its fixtures, their
// scaling, the shape comparison, its properties, and a paused body.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/Region.h"
#include "com/tessary/models/Terrain.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace actor_body_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::PhysicsMode;

// The fixture must hold a polygon, as the cast is not checked. The vertices are copied, so a
// result taken before a scaling can be compared with the shape after it.
std::vector<b2Vec2> verticesOf(const b2Fixture* f) {
    const auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
    return {p->m_vertices, p->m_vertices + p->m_count};
}

// The same polygon outline, whatever vertex it starts at.
bool sameCycle(const std::vector<b2Vec2>& a, const std::vector<b2Vec2>& b) {
    if (a.size() != b.size()) return false;
    // Tries each vertex of `b` as the partner of `a[0]` and wraps round at the end: with four
    // vertices and start 2, a[0] to a[3] meet b[2], b[3], b[0], b[1]. The direction counts, so a
    // reversed outline does not match. Two empty lists count as different, as there is no start to
    // try.
    for (std::size_t start = 0; start < b.size(); ++start) {
        bool all = true;
        for (std::size_t i = 0; i < a.size() && all; ++i) {
            const b2Vec2& p = a[i];
            const b2Vec2& q = b[(start + i) % b.size()];
            all = std::abs(p.x - q.x) < 1e-5f && std::abs(p.y - q.y) < 1e-5f;
        }
        if (all) return true;
    }
    return false;
}

// Takes the head of the list afresh each time, because the destroyed fixture's next pointer may no
// longer be read. The loop ends only if `destroyFixture` unlinks the fixture at once.
void clearFixtures(Actor& actor, com::tessary::engine::Box2DWorld& world) {
    while (b2Fixture* f = actor.body->GetFixtureList()) world.destroyFixture(f);
}

int fixtureCount(b2Body* body) {
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// Fills the stack below the caller with NaNs, as a long run leaves it full
// of old values: a value a callee does not set is then no lucky zero.
[[gnu::noinline]] void dirtyTheStack() {
    // 16384 floats cover 64 KB. `volatile` keeps the compiler from dropping writes that nobody
    // reads, and the function must not be inlined so that the array's space is free again for the
    // calls that follow.
    volatile float junk[16384];
    for (auto& f : junk) f = std::numeric_limits<float>::quiet_NaN();
}

class ActorBodyTest : public ::testing::Test {
protected:
    // The world is made in the constructor, so it is there before a test makes its first actor.
    // Gravity is 10 along +y, downwards.
    ActorBodyTest() { rig.makeWorld(b2Vec2(0, 10)); }

    // Has a body definition but neither size nor sprite, so its body begins with a placeholder
    // box. Tests that need known shapes remove that with `clearFixtures` first.
    std::shared_ptr<Actor> dynamicActor(double x = 0, double y = 0) {
        Actor::Args a;
        a.x = x;
        a.y = y;
        a.bodyDef.emplace();
        a.bodyDef->def.type = b2_dynamicBody;
        a.bodyDef->mass = 1;
        a.bodyDef->aMass = 1;
        return rig.make(a);
    }

    // Static, its top at 40 pixels.
    std::shared_ptr<Actor> ground() {
        Actor::Args g;
        g.isStationary = true;
        g.y = 50;
        g.width = 400;
        g.height = 20;
        return rig.make(g);
    }

    testsupport::ActorRig rig;
};

TEST_F(ActorBodyTest, FrictionOfNoFixtureIsZeroAndSettingItReachesEveryFixtureAndATouchingContact) {
    auto bare = rig.make({});
    // An empty shape list gives a body without fixtures, so `getFriction` has no fixture to read
    // and must answer 0.
    bare->initBody(1, false, false, false, false, {}, false);
    ASSERT_NE(bare->body, nullptr);
    EXPECT_EQ(bare->getFriction(), 0);

    auto floor = ground();
    auto mover = dynamicActor(0, 30);
    // Rectangles are placed relative to the top-left corner of the cached size, and this actor was
    // made without one. The three below cover 0 to 2, 1 to 3 and 2 to 4 across, together the full
    // width of 4.
    mover->cacheWidth = mover->cacheHeight = 4;
    clearFixtures(*mover, *rig.world);
    for (int i = 0; i < 3; ++i) mover->addRectangularShape(i, 0, 2, 4);
    ASSERT_EQ(fixtureCount(mover->body), 3);
    for (int i = 0; i < 100; ++i) rig.world->step(0.01, 3, 3);
    b2Contact* touching = nullptr;
    for (b2ContactEdge* e = mover->body->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching()) touching = e->contact;
    ASSERT_NE(touching, nullptr) << "resting on the ground";
    // Box2D mixes friction as the root of the product: 0.2 is the mover's and 1 the ground's,
    // giving about 0.447.
    EXPECT_FLOAT_EQ(touching->GetFriction(), b2MixFriction(0.2f, 1.0f));

    // Box2D stores the mixed friction in the contact, and changing a fixture does not update
    // contacts that exist. The actor has to refresh them itself, or the value would stay at 0.447
    // instead of rising to about 0.707.
    mover->setFriction(0.5);
    for (b2Fixture* f = mover->body->GetFixtureList(); f; f = f->GetNext()) EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(mover->getFriction(), 0.5);
    EXPECT_FLOAT_EQ(touching->GetFriction(), b2MixFriction(0.5f, 1.0f)) << "the contact already touching";
    mover->setBounciness(0.25);
    // Restitution is mixed by taking the larger value, here 0.25 over 0.
    EXPECT_FLOAT_EQ(touching->GetRestitution(), b2MixRestitution(0.25f, 0.0f));
}

TEST_F(ActorBodyTest, RotationOperationsOutsideNormalPhysicsWorkOnTheSpeed) {
    Actor::Args a;
    a.physicsMode = PhysicsMode::SIMPLE_PHYSICS;
    auto actor = rig.make(a);
    actor->rSpeed = 10;
    // Without a body the torque is taken off the speed directly, 10 - 2 = 8.
    actor->applyTorque(2);
    EXPECT_EQ(actor->rSpeed, 8);
    actor->disableRotation();
    EXPECT_TRUE(actor->fixedRotation);
    actor->rSpeed = 10;
    // With rotation disabled the torque is ignored and the speed stays at 10.
    actor->applyTorque(2);
    EXPECT_EQ(actor->rSpeed, 10);
    // The argument is in radians while `rSpeed` counts degrees, so 1 adds about 57.3. The fixed
    // rotation set above does not hold this back.
    actor->changeAngularVelocity(1);
    EXPECT_EQ(actor->rSpeed, 10 + 57.29577951308402);
    EXPECT_EQ(actor->getFriction(), 0);
    EXPECT_EQ(actor->getMass(), 0);
}

TEST_F(ActorBodyTest, ABodyOfTwoShapesMakesTwoSolidFixturesOfGroupOne) {
    auto actor = rig.make({});
    auto a = Actor::createBox(20, 20);
    auto b = Actor::createBox(10, 30);
    actor->initBody(5, true, false, false, true, {a, b}, false);
    ASSERT_EQ(fixtureCount(actor->body), 2);
    for (b2Fixture* f = actor->body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_FALSE(f->IsSensor());
        // Asserted rather than expected, because the next line reads through the result.
        ASSERT_TRUE(models::physics::FixtureData::of(f));
        EXPECT_EQ(models::physics::FixtureData::of(f)->groupID, 1);
        EXPECT_FLOAT_EQ(f->GetFriction(), 1.0f);
    }
    // The group passed in stays in the body definition, while the solid fixtures carry group 1.
    EXPECT_EQ(actor->bodyDef->groupID, 5);
    EXPECT_FALSE(actor->body->IsFixedRotation());

    auto single = rig.make({});
    // The same group with other flags gives a static body whose fixture is a sensor, and the
    // fixture's group then becomes -1000.
    single->initBody(5, true, true, false, false, {a}, true);
    EXPECT_TRUE(single->body->GetFixtureList()->IsSensor());
    EXPECT_EQ(models::physics::FixtureData::of(single->body->GetFixtureList())->groupID, -1000);
    EXPECT_EQ(single->body->GetType(), b2_staticBody);
}

TEST_F(ActorBodyTest, ARectangleStartsAtTheTopLeftMeasuredFromTheCentre) {
    auto actor = dynamicActor();
    // The corner is found from half the cached size: a rectangle at 0, 0 begins at -16 pixels,
    // which is -1.6 units, and ends at 1.6.
    actor->cacheWidth = actor->cacheHeight = 32;
    actor->addRectangularShape(0, 0, 32, 32);
    b2Fixture* made = actor->getLastCreatedFixture();
    ASSERT_NE(made, nullptr);
    // Box2D arranges the vertices of a polygon itself, so only the outline is compared and not its
    // starting vertex.
    EXPECT_TRUE(sameCycle(verticesOf(made), {{-1.6f, -1.6f}, {1.6f, -1.6f}, {1.6f, 1.6f}, {-1.6f, 1.6f}}));
    EXPECT_EQ(models::physics::FixtureData::of(made)->groupID, 3);
    EXPECT_FLOAT_EQ(made->GetDensity(), 1);

    // A polygon Box2D would refuse is left out.
    const int before = fixtureCount(actor->body);
    // The three points lie on one line and enclose no area.
    actor->addPolygonalShape({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(fixtureCount(actor->body), before);
}

TEST_F(ActorBodyTest, MirroringTheBodyReversesPolygonsAboutTheCentreOfMassAndKeepsCircles) {
    auto actor = dynamicActor();
    clearFixtures(*actor, *rig.world);
    actor->addPolygonalShape({{0, 0}, {2, 0}, {2, 1}});
    actor->addCircularShape(5, 0, 10);
    // Makes Box2D work out the centre of mass from the two shapes just added. The mirror axis runs
    // through that centre, so it must be settled before it is read.
    actor->body->ResetMassData();
    const b2Vec2 c = actor->body->GetLocalCenter();
    // The newest fixture heads the list, so the circle comes first and the triangle second. Both
    // casts further down depend on the order in which the shapes were added.
    b2Fixture* circle = actor->body->GetFixtureList();
    b2Fixture* triangle = circle->GetNext();
    std::vector<b2Vec2> expected;
    for (const b2Vec2& v : verticesOf(triangle)) expected.emplace_back(2 * c.x - v.x, v.y);
    // Mirroring turns the winding round, and Box2D needs polygons wound counter-clockwise. The
    // order must therefore be reversed as well, which `sameCycle` would notice if it were missing.
    std::reverse(expected.begin(), expected.end());
    // Copied before the scaling, which changes the circle inside the same fixture.
    const b2Vec2 centre = static_cast<b2CircleShape*>(circle->GetShape())->m_p;

    actor->scaleBody(-1, 1);
    EXPECT_TRUE(sameCycle(verticesOf(triangle), expected));
    auto* round = static_cast<b2CircleShape*>(circle->GetShape());
    EXPECT_FLOAT_EQ(round->m_radius, 1);
    EXPECT_NEAR(round->m_p.x, 2 * c.x - centre.x, 1e-5);
    EXPECT_EQ(actor->bodyScale->x, -1);

    // Towards nothing a polygon keeps its last shape.
    const auto kept = verticesOf(triangle);
    // A factor this small would press the triangle into a line that Box2D cannot use as a polygon.
    actor->scaleBody(-1e-9, 1);
    EXPECT_TRUE(sameCycle(verticesOf(triangle), kept));
}

TEST_F(ActorBodyTest, ThePlaceholderBoxIsComparedWithTheDefaultAnimationsShapes) {
    struct Row {
        const char* what;
        std::shared_ptr<models::physics::FixtureDefinition> shape;
        bool changed;
    };
    const Row rows[] = {
        {"another box", testsupport::ActorRig::box(2, 1), true},
        {"the same box", testsupport::ActorRig::box(1, 1), false},
        {"no shape", nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto actor = dynamicActor();
        auto anim = rig.animation(4, "walk", 32, 32);
        if (row.shape) anim->physicsShapes[0] = row.shape;
        // The animation is added after the body was made, so the body still has its placeholder,
        // which matches `box(1, 1)`. An animation without a shape counts as a change.
        actor->addAnim(anim);
        actor->defaultAnim = "walk";
        EXPECT_EQ(actor->defaultShapeChanged(), row.changed);
    }
    Actor::Args simple;
    simple.physicsMode = PhysicsMode::SIMPLE_PHYSICS;
    // Outside normal physics there is no body to compare, and the answer is true.
    EXPECT_TRUE(rig.make(simple)->defaultShapeChanged());
}

TEST_F(ActorBodyTest, APausedBodyKeepsItsPlaceSpeedsAndContacts) {
    auto type = std::make_shared<models::actor::ActorType>();
    type->pausable = true;
    auto floor = ground();
    Actor::Args a;
    a.actorType = type;
    a.y = 20;
    a.bodyDef.emplace();
    a.bodyDef->def.type = b2_dynamicBody;
    a.bodyDef->mass = 1;
    auto actor = rig.make(a);
    for (int i = 0; i < 100; ++i) rig.world->step(0.01, 3, 3);
    ASSERT_TRUE(actor->body->GetContactList() && actor->body->GetContactList()->contact->IsTouching());
    // At 3 units a second the 50 steps below would carry the body up to 1.5 units along if the
    // pause did not hold it.
    actor->body->SetLinearVelocity(b2Vec2(3, 0));
    const b2Vec2 place = actor->body->GetPosition();
    const int ended = rig.ends.ended;

    actor->pause();
    EXPECT_TRUE(actor->paused);
    for (int i = 0; i < 50; ++i) rig.world->step(0.01, 3, 3);
    EXPECT_FLOAT_EQ(actor->body->GetPosition().x, place.x);
    EXPECT_FLOAT_EQ(actor->body->GetPosition().y, place.y);
    // Disabling a body in Box2D destroys its contacts, so the pause has to hold it still in
    // another way.
    EXPECT_TRUE(actor->body->IsEnabled());
    EXPECT_EQ(rig.ends.ended, ended) << "no contact ended";

    actor->unpause();
    // The speed from before the pause must be back at once, before another step runs.
    EXPECT_FLOAT_EQ(actor->body->GetLinearVelocity().x, 3);
    rig.world->step(0.01, 3, 3);
    EXPECT_GT(actor->body->GetPosition().x, place.x);

    // A type that is not pausable is not paused.
    type->pausable = false;
    actor->pause();
    EXPECT_FALSE(actor->paused);
}

TEST_F(ActorBodyTest, BodyPropertiesAndGravity) {
    auto actor = dynamicActor();
    actor->setMass(4);
    EXPECT_EQ(actor->getMass(), 4);
    EXPECT_FLOAT_EQ(actor->body->GetMass(), 4);
    actor->setLinearDamping(0.5);
    EXPECT_FLOAT_EQ(actor->getLinearDamping(), 0.5);
    actor->setIgnoreGravity(true);
    EXPECT_TRUE(actor->ignoresGravity());
    EXPECT_EQ(actor->body->GetGravityScale(), 0);
    const float y = actor->body->GetPosition().y;
    // The body has not been stepped before and has no speed, so without gravity it must stay
    // exactly where it is.
    for (int i = 0; i < 10; ++i) rig.world->step(0.01, 3, 3);
    EXPECT_FLOAT_EQ(actor->body->GetPosition().y, y);
    actor->setIgnoreGravity(false);
    EXPECT_EQ(actor->body->GetGravityScale(), 1);
    actor->disableRotation();
    EXPECT_TRUE(actor->body->IsFixedRotation());
    EXPECT_FALSE(actor->fixedRotation) << "in normal physics the body holds the flag";
}

// Each kind of actor that makes a body, just made: a type's body definition
// gives its mass and inertia about a centre at the body's origin; a body of
// shapes keeps what Box2D computed from their density. A centre left unset
// was whatever the stack held: the body went off with a random centre of
// mass, or Box2D's check on the inertia aborted the program.
TEST_F(ActorBodyTest, EveryKindOfBodyHasItsCentreOfMassAndInertiaOnceMade) {
    // A box of 2 x 1 physics units at density d: mass 2d, inertia m (4 + 1) / 12.
    const auto boxInertia = [](float mass) { return mass * 5 / 12; };
    // Mass 2 and inertia 3 come from the definition. The inertia differs on purpose from the 0.83
    // that a 2 x 1 box of mass 2 would have, so a value computed from the shape would show up.
    const auto typed = [this](bool withSprite) {
        Actor::Args a;
        a.bodyDef.emplace();
        a.bodyDef->def.type = b2_dynamicBody;
        a.bodyDef->mass = 2;
        a.bodyDef->aMass = 3;
        if (withSprite) {
            auto anim = rig.animation(4, "walk", 20, 10);
            anim->physicsShapes[0] = testsupport::ActorRig::box(1, 0.5f);
            a.sprite = rig.sprite({anim});
        }
        return std::static_pointer_cast<Actor>(rig.make(a));
    };
    // Has no body definition, so mass follows from the shapes: an area of 2 gives 0.2 at density
    // 0.1 and 2 at density 1. `canRotate` is needed because Box2D gives a body of fixed rotation
    // no inertia.
    const auto ofShapes = [this](bool withSprite, bool kinematic) {
        Actor::Args a;
        a.width = 20;
        a.height = 10;
        a.canRotate = true;
        a.isKinematic = kinematic;
        if (withSprite) {
            auto anim = rig.animation(4, "walk", 20, 10);
            anim->physicsShapes[0] = testsupport::ActorRig::box(1, 0.5f);
            a.sprite = rig.sprite({anim});
        }
        return std::static_pointer_cast<Actor>(rig.make(a));
    };
    struct Row {
        const char* what;
        // Held as a function so that the actor is made only after the stack has been filled, not
        // while the table is being built.
        std::function<std::shared_ptr<Actor>()> make;
        float mass, inertia;
    };
    // A kinematic body has no mass in Box2D whatever its shapes are. The region's 0.4 is two
    // fixtures of 0.2 each.
    const Row rows[] = {
        {"a type's body definition", [&] { return typed(false); }, 2, 3},
        {"a type's body definition, rebuilt for its default animation", [&] { return typed(true); }, 2, 3},
        {"a box of its size, density 0.1", [&] { return ofShapes(false, false); }, 0.2f, boxInertia(0.2f)},
        {"its default animation's box, density 1", [&] { return ofShapes(true, false); }, 2, boxInertia(2)},
        {"kinematic", [&] { return ofShapes(false, true); }, 0, 0},
        // Two sensor fixtures of the box, unturnable.
        {"a region", [&] { return std::static_pointer_cast<Actor>(models::Region::create(rig.harness.engine, 0, 0,
                                                                   {Actor::createBox(20, 10)}, nullptr)); }, 0.4f, 0},
        {"a terrain region", [&] { return std::static_pointer_cast<Actor>(models::Terrain::create(rig.harness.engine, 0, 0,
                                                                           {Actor::createBox(20, 10)}, 1, 0)); }, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Has to come directly before `make`, so that the calls making the body run over the
        // filled stack.
        dirtyTheStack();
        auto actor = row.make();
        ASSERT_NE(actor->body, nullptr);
        // The centre is checked first and in the body's own coordinates, where an unset value
        // would appear as NaN and fail the comparison.
        const b2Vec2 centre = actor->body->GetLocalCenter();
        EXPECT_NEAR(centre.x, 0, 1e-6);
        EXPECT_NEAR(centre.y, 0, 1e-6);
        EXPECT_NEAR(actor->body->GetMass(), row.mass, 1e-5);
        EXPECT_NEAR(actor->body->GetInertia(), row.inertia, 1e-5);
        if (row.mass > 0) {
            EXPECT_NEAR(actor->getMass(), row.mass, 1e-5);
            EXPECT_NEAR(actor->getAngularMass(), row.inertia, 1e-5);
        }
        // Falling straight down, unturned.
        const b2Vec2 start = actor->body->GetPosition();
        for (int i = 0; i < 10; ++i) rig.world->step(0.01, 3, 3);
        EXPECT_FLOAT_EQ(actor->body->GetPosition().x, start.x);
        EXPECT_FLOAT_EQ(actor->body->GetAngle(), 0);
        // All rows share one world and start at the same place, so each actor is removed before
        // the next is made.
        actor->destroy();
    }
}

// A body of shapes given a mass keeps the centre and inertia Box2D made.
TEST_F(ActorBodyTest, SettingTheMassOfABodyOfShapesKeepsItsCentreAndInertia) {
    Actor::Args a;
    a.width = 20;
    a.height = 10;
    a.canRotate = true;
    auto actor = rig.make(a);
    // Only the mass changes, from 0.2 to 4. The inertia stays at about 0.083, where a box of mass
    // 4 worked out afresh would have 1.67.
    actor->setMass(4);
    EXPECT_FLOAT_EQ(actor->body->GetMass(), 4);
    EXPECT_NEAR(actor->body->GetInertia(), 0.2f * 5 / 12, 1e-6);
    EXPECT_NEAR(actor->body->GetLocalCenter().x, 0, 1e-6);
    // The reverse holds too: setting the inertia leaves the mass of 4 alone.
    actor->setAngularMass(1);
    EXPECT_FLOAT_EQ(actor->body->GetInertia(), 1);
    EXPECT_FLOAT_EQ(actor->getMass(), 4);
}

}  // namespace

}  // namespace actor_body_test
