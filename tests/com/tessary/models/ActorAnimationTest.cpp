// Switching an actor's animations (keeping or rebuilding the body's
// fixtures in a real world), the frame operations, and moving the origin.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

namespace actor_animation_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::PhysicsMode;
using testsupport::ActorRig;
using FixturePtr = std::shared_ptr<models::physics::FixtureDefinition>;

// Each test builds its scene through `onGround`, which makes the world, both animations and the
// actor in one go. The shapes given for "a" and "b" decide whether a later switch may keep the
// body's fixtures.
class ActorAnimationTest : public ::testing::Test {
protected:
    // A dynamic actor resting on static ground, showing "a"; "b" is its
    // second animation. Both 32 x 32.
    std::shared_ptr<Actor> onGround(const std::vector<FixturePtr>& a, const std::vector<FixturePtr>& b) {
        // The world has to exist before the two actors, whose bodies are made in it. Gravity
        // points along +y, which is down on the screen.
        rig.makeWorld(b2Vec2(0, 10));
        Actor::Args g;
        g.isStationary = true;
        g.y = 50;
        g.width = 400;
        g.height = 20;
        ground = rig.make(g);
        auto first = rig.animation(1, "a", 32, 32, 3);
        auto second = rig.animation(2, "b", 32, 32, 3);
        // The shapes go into the animations under the keys 0, 1, 2 and so on, before the sprite
        // and the actor are built from them.
        for (std::size_t i = 0; i < a.size(); ++i) first->physicsShapes[static_cast<int>(i)] = a[i];
        for (std::size_t i = 0; i < b.size(); ++i) second->physicsShapes[static_cast<int>(i)] = b[i];
        Actor::Args args;
        args.sprite = rig.sprite({first, second});
        args.bodyDef.emplace();
        args.bodyDef->def.type = b2_dynamicBody;
        args.bodyDef->friction = 1.79769313486231e308;
        args.bodyDef->mass = 1;
        auto actor = rig.make(args);
        // A hundred steps of 0.01 make one second. The actor's underside starts at 32 pixels and
        // the ground's top is at 40, so it falls 0.8 units; at gravity 10 that takes about 0.4 s,
        // and the rest of the time lets it settle into contact.
        for (int i = 0; i < 100; ++i) rig.world->step(0.01, 3, 3);
        return actor;
    }

    static bool touching(const Actor& actor) {
        // Box2D also lists contacts whose bounding boxes merely overlap, so being in the list is
        // not enough and each contact is asked whether it touches.
        for (b2ContactEdge* e = actor.body->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching()) return true;
        return false;
    }

    ActorRig rig;
    std::shared_ptr<Actor> ground;
};

// Equal single boxes let the switch leave the body alone. Pointer, friction and the count of ended
// contacts must all survive it, and the actor must still be touching although no step has run
// since.
TEST_F(ActorAnimationTest, OneIdenticalBoxInBothAnimationsKeepsTheFixturesAndContacts) {
    auto actor = onGround({ActorRig::box(1.6f, 1.6f)}, {ActorRig::box(1.6f, 1.6f)});
    EXPECT_EQ(actor->getAnimation(), "a");
    ASSERT_TRUE(touching(*actor));
    b2Fixture* before = actor->body->GetFixtureList();
    // The friction is written straight into the fixture as a mark. It backs up the pointer check
    // below, since a rebuilt fixture at the same address would not carry 0.77.
    before->SetFriction(0.77f);
    // Counted just before the switch, so that only contacts ended by the switch itself can make a
    // difference.
    const int ended = rig.ends.ended;
    actor->switchAnimation("b");
    EXPECT_EQ(actor->getAnimation(), "b");
    EXPECT_EQ(actor->body->GetFixtureList(), before);
    EXPECT_EQ(before->GetFriction(), 0.77f);
    EXPECT_EQ(rig.ends.ended, ended);
    EXPECT_TRUE(touching(*actor));
}

TEST_F(ActorAnimationTest, ShapesThatDoNotMatchOneForOneRebuildAndEndTheOldContacts) {
    struct Row {
        const char* what;
        std::vector<FixturePtr> a, b;
    };
    // The first row shows that even equal lists are rebuilt once they hold two entries each. In
    // the second the outlines agree and only the group differs, 3 against 4. In the third the half
    // width shrinks from 1.6 to 1.0.
    const Row rows[] = {
        {"two identical entries", {ActorRig::box(1.6f, 1.6f), ActorRig::box(1.6f, 1.6f)},
         {ActorRig::box(1.6f, 1.6f), ActorRig::box(1.6f, 1.6f)}},
        {"equal boxes of other groups", {ActorRig::box(1.6f, 1.6f, 3)}, {ActorRig::box(1.6f, 1.6f, 4)}},
        {"a smaller box", {ActorRig::box(1.6f, 1.6f)}, {ActorRig::box(1.0f, 1.6f)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row gets a new world, ground and actor, so fixtures changed by one row cannot
        // influence the next.
        auto actor = onGround(row.a, row.b);
        ASSERT_TRUE(touching(*actor));
        // Box2D may put a new fixture where the old one was: the old one is
        // told apart by a friction no new one has.
        actor->body->GetFixtureList()->SetFriction(0.77f);
        const int ended = rig.ends.ended;
        actor->switchAnimation("b");
        for (b2Fixture* f = actor->body->GetFixtureList(); f; f = f->GetNext()) EXPECT_NE(f->GetFriction(), 0.77f);
        EXPECT_GT(rig.ends.ended, ended) << "ended through the listener";
        // No step has run since the rebuild. Box2D makes contacts for new fixtures during a step,
        // so the count must have gone down to zero with the old ones and not yet risen again.
        EXPECT_EQ(actor->contactCount, 0);
        // Box2D puts a new fixture at the head of the body's list, so the head is compared with
        // the last shape of "b". Within a row the shapes of "b" share one group.
        EXPECT_EQ(models::physics::FixtureData::of(actor->body->GetFixtureList())->groupID, row.b.back()->groupID);
        EXPECT_EQ(actor->bodyScale->x, 1);
    }
}

TEST_F(ActorAnimationTest, SettingTheCurrentOrAnUnknownAnimationChangesNothing) {
    auto actor = onGround({ActorRig::box(1.6f, 1.6f)}, {ActorRig::box(1.6f, 1.6f)});
    auto shown = actor->currAnimation;
    // Frame 2 serves as a mark: a restart of the animation would put the frame back to 0.
    actor->setCurrentFrame(2);
    actor->setAnimation("a");
    EXPECT_EQ(actor->getCurrentFrame(), 2);
    actor->setAnimation("nothing");
    EXPECT_EQ(actor->currAnimation, shown);
    EXPECT_EQ(actor->getAnimation(), "a");
    EXPECT_TRUE(actor->contains(shown));
    // The second argument forces the switch although "a" is already showing, which restarts it at
    // frame 0.
    actor->switchAnimation("a", true);
    EXPECT_EQ(actor->getCurrentFrame(), 0) << "forced: restarted";
    EXPECT_EQ(actor->getNumFrames(), 3);
    EXPECT_TRUE(actor->isAnimationPlaying());

    actor->switchAnimation("b");
    EXPECT_FALSE(actor->contains(shown)) << "the old frame animation is taken off";
    EXPECT_TRUE(actor->contains(actor->currAnimation));
}

// These tests use a 32 x 32 animation placed at 100, 100. Its origin starts at the centre, 16, 16,
// so the stored position is 116 while the top-left corner is 100.
class ActorOriginTest : public ::testing::Test {
protected:
    std::shared_ptr<Actor> simple(double angle = 0) {
        auto anim = rig.animation(1, "a", 32, 32);
        Actor::Args a;
        a.sprite = rig.sprite({anim});
        a.physicsMode = PhysicsMode::SIMPLE_PHYSICS;
        a.x = 100;
        a.y = 100;
        auto actor = rig.make(a);
        // The angle is written into the field after the actor is made, so nothing derived from it,
        // such as the drawing matrix, has been refreshed yet.
        actor->realAngle = angle;
        return actor;
    }
    ActorRig rig;
};

TEST_F(ActorOriginTest, MovingTheOriginShiftsTheStoredPosition) {
    auto actor = simple();
    EXPECT_EQ(actor->realX, 116);
    EXPECT_EQ(actor->currOrigin->x, 16);
    // This is the origin the actor already has, so neither position nor offset may change.
    actor->setOriginPoint(16, 16);
    EXPECT_EQ(actor->realX, 116);
    EXPECT_EQ(actor->realY, 116);
    EXPECT_FALSE(actor->hasOriginOffset());
    // The origin moves by -16 on both axes and the stored position follows, 116 - 16 = 100. The
    // corner is then 100 - 0, just as it was 116 - 16 before.
    actor->setOriginPoint(0, 0);
    EXPECT_DOUBLE_EQ(actor->realX, 100);
    EXPECT_DOUBLE_EQ(actor->realY, 100);
    EXPECT_EQ(actor->currOffset->x, -16);
    EXPECT_TRUE(actor->resetOrigin);
    EXPECT_EQ(actor->getX(), 100) << "the top-left stays";
}

TEST_F(ActorOriginTest, InNormalPhysicsTheBodyMoves) {
    rig.makeWorld();
    Actor::Args a;
    a.sprite = ActorRig::sprite({ActorRig::animation(1, "a", 32, 32)});
    a.bodyDef.emplace();
    a.bodyDef->def.type = b2_dynamicBody;
    a.x = 100;
    a.y = 100;
    auto actor = rig.make(a);
    // Taken as a copy, because `GetPosition` returns a reference into the body and would show the
    // moved position later.
    const b2Vec2 start = actor->body->GetPosition();
    actor->setOriginPoint(16, 16);
    EXPECT_EQ(actor->body->GetPosition(), start);
    actor->setOriginPoint(0, 0);
    // The origin's 16 pixels are 1.6 physics units, at ten pixels to the unit. The body stores
    // floats, hence the tolerance.
    EXPECT_NEAR(actor->body->GetPosition().x, start.x - 1.6f, 1e-5);
    EXPECT_NEAR(actor->body->GetPosition().y, start.y - 1.6f, 1e-5);
    EXPECT_EQ(actor->getX(), 100) << "the top-left stays";
}

TEST_F(ActorOriginTest, BelowOneDegreeNoRotationIsCompensated) {
    auto actor = simple(0.5);
    actor->setOriginPoint(0, 0);
    // Turning the 16 pixel shift by half a degree would put this off by about 0.14, so the exact
    // 100 shows that the small angle was ignored.
    EXPECT_DOUBLE_EQ(actor->realX, 100);
    EXPECT_DOUBLE_EQ(actor->realY, 100);
}

TEST_F(ActorOriginTest, AtNinetyDegreesTheDrawnImageStaysWhereItWas) {
    auto actor = simple(90);
    // The matrix must be brought up to date first, otherwise `before` would not contain the 90
    // degrees set by `simple`.
    actor->updateDrawingMatrix();
    const fw::Matrix before = actor->localMatrix();
    double bx, by;
    // The frame's top-left corner, in the actor's space.
    before.apply(-16, -16, bx, by);
    actor->setOriginPoint(0, 0);
    actor->updateDrawingMatrix();
    double ax, ay;
    actor->localMatrix().apply(-16, -16, ax, ay);
    EXPECT_NEAR(ax, bx, 1e-6);
    EXPECT_NEAR(ay, by, 1e-6);
    // A plain shift would give 100, as it does for the unturned actor. The turn has to change the
    // result, or the image would jump.
    EXPECT_NE(actor->realX, 100) << "compensated for the turn";
}

TEST_F(ActorOriginTest, AdjustingByTheLastMetHitbox) {
    auto actor = simple();
    EXPECT_EQ(actor->adjustByWidth(true), 16) << "nothing met: half the width";
    auto hitbox = std::make_shared<models::collision::Hitbox>(24, 10, 4, 0);
    // Set by hand in place of a real collision check. In the 32 x 32 frame this box reaches from 4
    // to 28 across and from 0 to 10 down.
    actor->_mask->lastCheckedMask = hitbox;
    EXPECT_EQ(actor->adjustByWidth(true), 12);
    EXPECT_EQ(actor->adjustByWidth(false), 12);
    EXPECT_EQ(actor->adjustByHeight(false), 16);
    // The box ends 22 pixels above the frame's lower edge, so the distance from the centre to its
    // bottom is 16 - 22 = -6: the bottom lies above the centre. With false the top is measured,
    // which has no gap and gives 16.
    EXPECT_EQ(actor->adjustByHeight(true), 16 - (32 - 10));
}

}  // namespace

}  // namespace actor_animation_test
