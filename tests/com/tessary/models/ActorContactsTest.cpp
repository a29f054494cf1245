// Rigid-body contacts in a stepped Box2D world with the real contact
// listener: the records an actor makes of its contacts, regions hearing
// actors come and go, and the sizes of regions and terrain.

#include "com/tessary/CollisionPairs.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/B2ContactListener.h"
#include "com/tessary/models/Region.h"
#include "com/tessary/models/Terrain.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace actor_contacts_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::B2ContactListener;
using models::Region;
using models::Terrain;
using models::actor::Collision;

// Takes half extents and a centre in metres, as Box2D does. The tests work at ten pixels to the
// metre, so box(3.2f, 1.6f) comes out as 64 by 32 pixels.
std::shared_ptr<b2PolygonShape> box(float hw, float hh, float cx = 0, float cy = 0) {
    auto shape = std::make_shared<b2PolygonShape>();
    shape->SetAsBox(hw, hh, b2Vec2(cx, cy), 0);
    return shape;
}

// The radius is in metres too: circle(1.6f) is 32 pixels across.
std::shared_ptr<b2CircleShape> circle(float r) {
    auto shape = std::make_shared<b2CircleShape>();
    shape->m_radius = r;
    return shape;
}

int fixtureCount(b2Body* body) {
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// What a listener list heard, as text.
struct Log {
    std::vector<std::string> lines;
    // The closure keeps a pointer to this Log, so the Log must outlive whatever may still call it.
    // A first argument that is not an Actor is logged through its own text instead of an ID.
    rt::Dynamic listener(const std::string& tag) {
        return rt::makeClosure(tag, 2, [this, tag](std::vector<rt::Dynamic>& args) {
            auto actor = args[0].as<Actor>();
            lines.push_back(tag + (actor ? std::to_string(actor->ID) : args[0].toString()));
            return rt::Dynamic();
        });
    }
};

class Contacts : public ::testing::Test {
protected:
    Contacts() {
        rig.makeWorld(b2Vec2(0, 10));
        // makeWorld comes first because the listener is set on the world it makes. A test that
        // makes another world has to set a listener on that one again.
        rig.world->setContactListener(&listener);
    }

    // The regions are updated after each world step, not once at the end, because they tell their
    // listeners of arrivals and departures in innerUpdate. Both are given the same slice of time,
    // as 0.01 and as 10.
    void step(int n = 1, const std::vector<std::shared_ptr<Region>>& regions = {}) {
        for (int i = 0; i < n; ++i) {
            rig.world->step(0.01, 3, 3);
            for (const auto& r : regions) r->innerUpdate(10, true);
        }
    }

    // Static, its top at 40 pixels.
    std::shared_ptr<Actor> ground() {
        // y grows downwards, as the positive gravity shows: a centre at 50 with a height of 20
        // puts the top at 50 - 10 = 40.
        Actor::Args g;
        g.ID = 900;
        g.isStationary = true;
        g.y = 50;
        g.width = 400;
        g.height = 20;
        return rig.make(g);
    }

    // x and y are the centre, in pixels. A box of the default size at y = 30 reaches down to 30 +
    // 10 = 40, so it starts just touching the ground and needs no fall to make contact.
    std::shared_ptr<Actor> boxAt(int id, double x, double y, double size = 20) {
        Actor::Args a;
        a.ID = id;
        a.x = x;
        a.y = y;
        a.width = size;
        a.height = size;
        return rig.make(a);
    }

    std::shared_ptr<Region> regionAt(double x, double y, const std::vector<Actor::ShapePtr>& shapes, Log& log) {
        auto region = Region::create(rig.harness.engine, x, y, shapes, nullptr);
        // Set to a number that the tests' actors do not use, so a region cannot pass for one of
        // them.
        region->ID = 800;
        region->whenActorEntersListeners->push(log.listener("in "));
        region->whenActorExitsListeners->push(log.listener("out "));
        return region;
    }

    // Gives the actor's own record of its contact with the other, or null if it has none. The two
    // sides of a contact have separate records, so the order of the arguments matters. Actors are
    // compared by address.
    static std::shared_ptr<Collision> recordWith(Actor& actor, const Actor& other) {
        std::shared_ptr<Collision> found;
        auto& it = actor.collisions->iterator();
        while (it.hasNext())
            if (auto r = it.next(); r && r->otherActor.lock().get() == &other) found = r;
        return found;
    }

    // Declared before the rig, so it is destroyed after it: the rig's world holds a plain pointer
    // to this listener.
    B2ContactListener listener;
    testsupport::ActorRig rig;
};

// The parameter is the order of creation: true makes the upper box first. That order can decide
// which fixture Box2D calls A and so which way the contact normal points, yet the flags have to
// come out the same.
class Stacked : public Contacts, public ::testing::WithParamInterface<bool> {};

TEST_P(Stacked, TheUpperRecordIsHitFromBelowWhicheverFixtureComesFirst) {
    auto floor = ground();
    std::shared_ptr<Actor> lower, upper;
    if (GetParam()) {
        // The upper box spans 0 to 20 and the lower one 20 to 40, so they stand on each other and
        // on the floor from the start.
        upper = boxAt(2, 0, 10);
        lower = boxAt(1, 0, 30);
    } else {
        lower = boxAt(1, 0, 30);
        upper = boxAt(2, 0, 10);
    }
    step(60);
    // Each actor fills in its own records, so both have to be called before the two sides can be
    // compared.
    upper->handleCollisions();
    lower->handleCollisions();
    auto top = recordWith(*upper, *lower);
    auto bottom = recordWith(*lower, *upper);
    ASSERT_TRUE(top && bottom);
    EXPECT_TRUE(top->thisFromBottom && top->otherFromTop);
    EXPECT_FALSE(top->thisFromTop || top->otherFromBottom);
    EXPECT_TRUE(bottom->thisFromTop && bottom->otherFromBottom);
    EXPECT_FALSE(bottom->thisFromBottom || bottom->otherFromTop);
    EXPECT_TRUE(top->thisCollidedWithActor && bottom->thisCollidedWithActor);
    // Two flat edges lying on each other give a manifold of two points.
    EXPECT_EQ(top->points->length(), 2);

    // Later steps rebuild the points only.
    auto before = top->points;
    // The variable still holds the old array, so this call has to put another one into the record,
    // while the record itself stays the same object.
    upper->handleCollisions();
    EXPECT_NE(recordWith(*upper, *lower)->points, before);
    EXPECT_EQ(recordWith(*upper, *lower), top);

    // Points nobody else holds are refilled in place; one a script kept
    // stays as it was when the contact moves.
    before.reset();
    const auto xOf = [](const rt::Dynamic& point) { return std::static_pointer_cast<models::actor::CollisionPoint>(point.objectValue())->x; };
    rt::Dynamic kept = top->points->get(0);
    const double keptX = xOf(kept);
    // A shift of 0.2 metres is 2 pixels, far less than the 20 pixel width, so the boxes stay in
    // contact with two points and only the positions change. The step after it is what makes Box2D
    // work out the contact anew.
    upper->body->SetTransform(upper->body->GetPosition() + b2Vec2(0.2f, 0), 0);
    step(1);
    upper->handleCollisions();
    ASSERT_EQ(top->points->length(), 2);
    EXPECT_EQ(xOf(kept), keptX);
    // The held point could not be overwritten, so the array now has another object in its place.
    EXPECT_NE(top->points->get(0), kept);
    EXPECT_NE(xOf(top->points->get(0)), keptX) << "the record follows the contact";
}

INSTANTIATE_TEST_SUITE_P(BothOrders, Stacked, ::testing::Bool());

TEST_F(Contacts, DestroyingAnActorTakesItsContactOutOfThePartnersTables) {
    auto floor = ground();
    auto box = boxAt(1, 0, 30);
    step(60);
    // Counts the entries of the contact table itself, not the records, so it shows what destroy()
    // removes without a call to handleCollisions().
    auto count = [](Actor& a) {
        int n = 0;
        a.contacts->eachEntry([&n](int, b2Contact*) { ++n; });
        return n;
    };
    ASSERT_EQ(count(*floor), 1) << "resting on the floor";
    const int bodies = rig.world->world().GetBodyCount();
    box->destroy();
    // The second call must change nothing: the body count below may fall by one only.
    box->destroy();
    EXPECT_EQ(count(*floor), 0);
    EXPECT_EQ(rig.world->world().GetBodyCount(), bodies - 1);
    // A further step and walk show that nothing brings the record back. The test still holds the
    // box, so comparing by its address stays valid.
    step(1);
    floor->handleCollisions();
    EXPECT_FALSE(recordWith(*floor, *box));
}

TEST_F(Contacts, SensorRecordsHaveKindFlagsOnlyAndAStaleSecondPointIsNotKept) {
    auto floor = ground();
    auto resting = boxAt(1, -100, 30);
    step(60);
    Actor::Args c;
    c.ID = 2;
    c.x = 100;
    c.y = 30;
    // A radius of 1 metre at y = 30 also reaches down to 40, so the ball touches the same floor as
    // the box, but in one point.
    c.shape = circle(1.0f);
    auto ball = rig.make(c);
    Actor::Args s;
    s.ID = 3;
    s.x = 0;
    s.y = 45;
    s.isSensor = true;
    auto ghost = rig.make(s);
    // Nothing holds a sensor up, so with gravity it would sink through the floor during the steps.
    // At y = 45 it overlaps the floor, whose top is at 40.
    ghost->setIgnoreGravity(true);
    step(60);

    // One call handles a contact of two points and one of a single point. A world manifold in
    // Box2D has room for two points whatever the contact, so the count has to decide how many are
    // kept.
    floor->handleCollisions();
    auto flat = recordWith(*floor, *resting);
    auto round = recordWith(*floor, *ball);
    ASSERT_TRUE(flat && round);
    EXPECT_EQ(flat->points->length(), 2);
    EXPECT_EQ(round->points->length(), 1);

    ghost->handleCollisions();
    auto sensed = recordWith(*ghost, *floor);
    ASSERT_TRUE(sensed);
    EXPECT_EQ(sensed->points->length(), 0);
    EXPECT_FALSE(sensed->thisFromTop || sensed->thisFromBottom || sensed->thisFromLeft || sensed->thisFromRight);
    EXPECT_FALSE(sensed->otherFromTop || sensed->otherFromBottom || sensed->otherFromLeft || sensed->otherFromRight);
    // The flags are told from each side: the floor, as the other, met a sensor, while the ghost
    // met an ordinary actor.
    EXPECT_TRUE(sensed->otherCollidedWithSensor);
    EXPECT_TRUE(sensed->thisCollidedWithActor);
}

TEST_F(Contacts, ActorsThatHandleNoCollisionsGetRecordsButNoDispatch) {
    auto floor = ground();
    auto mover = boxAt(1, 0, 30);
    int heard = 0;
    mover->collisionListeners->push(rt::makeClosure("heard", 2, [&heard](std::vector<rt::Dynamic>&) {
        ++heard;
        return rt::Dynamic();
    }));
    step(30);
    // The flag is switched off on the partner, not on the actor that has the listener. The record
    // is still made and counted, but the listener is not called.
    floor->handlesCollisions = false;
    mover->handleCollisions();
    EXPECT_EQ(mover->collisionsCount, 1);
    // The floor did handle collisions during the thirty steps, so zero here also shows that
    // stepping alone calls no collision listener.
    EXPECT_EQ(heard, 0);
    floor->handlesCollisions = true;
    // The same lasting contact is dispatched now that the floor's flag is back, with no new step
    // in between.
    mover->handleCollisions();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Actor::getLastCollidedActor(), floor);
}

// Records of ended contacts are reused, but only those nobody holds: one a
// listener kept still says what it said, and a reused one starts afresh.
TEST_F(Contacts, AKeptRecordStaysAsItWasAndAReusedOneStartsAfresh) {
    auto floor = ground();
    auto box = boxAt(1, 0, 30);
    step(30);
    const b2Vec2 resting = box->body->GetPosition();
    // The velocity is cleared so that speed from an earlier fall does not carry the box away from
    // its new place, and the step lets Box2D begin or end the contacts there.
    const auto moveTo = [&](b2Vec2 at) {
        box->body->SetTransform(at, 0);
        box->body->SetLinearVelocity(b2Vec2(0, 0));
        step(1);
    };
    box->handleCollisions();
    floor->handleCollisions();
    auto kept = recordWith(*box, *floor);
    ASSERT_TRUE(kept && kept->thisFromBottom);
    ASSERT_EQ(kept->points->length(), 2);

    // 20 metres up, well clear of the floor. The record leaves the box's table in the step itself,
    // before any call to handleCollisions().
    moveTo(b2Vec2(0, -20));
    ASSERT_EQ(box->collisionsCount, 0);
    moveTo(resting);
    box->handleCollisions();
    auto again = recordWith(*box, *floor);
    ASSERT_TRUE(again);
    // The first record is still held here, so the new contact must not take it over.
    EXPECT_NE(again, kept);
    EXPECT_TRUE(kept->thisFromBottom);
    EXPECT_EQ(kept->points->length(), 2);
    EXPECT_EQ(kept->otherActor.lock(), floor);
    EXPECT_EQ(kept->thisActor.lock(), box);

    // Nobody holds the next ones: they wait for reuse once the box leaves.
    again.reset();
    floor->handleCollisions();
    const int waiting = Collision::recycledCollisions->length();
    moveTo(b2Vec2(0, -20));
    // One contact puts back two records, the box's and the floor's.
    ASSERT_GE(Collision::recycledCollisions->length(), waiting + 2);

    Actor::Args s;
    s.ID = 3;
    s.x = 0;
    s.y = 45;
    s.isSensor = true;
    // A sensor is chosen because its record has no points and no side flags, so anything left from
    // the box's records, such as thisFromBottom, would show.
    auto ghost = rig.make(s);
    ghost->setIgnoreGravity(true);
    step(1);
    ghost->handleCollisions();
    auto sensed = recordWith(*ghost, *floor);
    ASSERT_TRUE(sensed);
    EXPECT_LT(Collision::recycledCollisions->length(), waiting + 2) << "taken from the waiting records";
    EXPECT_EQ(sensed->points->length(), 0);
    EXPECT_FALSE(sensed->thisFromTop || sensed->thisFromBottom || sensed->thisFromLeft || sensed->thisFromRight);
    EXPECT_FALSE(sensed->otherFromTop || sensed->otherFromBottom || sensed->otherFromLeft || sensed->otherFromRight);
    EXPECT_TRUE(sensed->thisCollidedWithActor && sensed->otherCollidedWithSensor);
    EXPECT_FALSE(sensed->thisCollidedWithSensor);
    EXPECT_EQ(sensed->thisActor.lock(), ghost);
    EXPECT_EQ(sensed->otherActor.lock(), floor);
    // Neither actor was given a group, so both read 0.
    EXPECT_EQ(sensed->groupA, 0);
    EXPECT_EQ(sensed->groupB, 0);
}

TEST_F(Contacts, KeysKeepCountingAcrossWorldsAndEndingIsIdempotent) {
    auto floor = ground();
    auto mover = boxAt(1, 0, 30);
    const int before = B2ContactListener::KEY_LOCK;
    step(30);
    ASSERT_EQ(mover->contactCount, 1);
    // One contact takes one key: it gets the counter's value and the counter moves on. If it stood
    // at 7, the contact has key 7 and the counter reads 8.
    EXPECT_EQ(B2ContactListener::KEY_LOCK, before + 1);
    b2Contact* c = mover->body->GetContactList()->contact;
    EXPECT_EQ(listener.keyOf(c), before);
    // Ended by hand, then again by Box2D when the body goes: once only.
    listener.endContact(c);
    EXPECT_EQ(mover->contactCount, 0);
    EXPECT_EQ(floor->contactCount, 0);
    // Ending a contact that was already ended must leave the counts at 0 and not take them below
    // it.
    listener.endContact(c);
    EXPECT_EQ(floor->contactCount, 0);

    // A new scene's world and listener go on from the same counter.
    B2ContactListener next;
    rig.makeWorld(b2Vec2(0, 10));
    rig.world->setContactListener(&next);
    auto floor2 = ground();
    auto mover2 = boxAt(2, 0, 30);
    step(30);
    EXPECT_EQ(next.keyOf(mover2->body->GetContactList()->contact), before + 1);
    // This listener is local and goes before the rig's world does, so the world must let go of it
    // here.
    rig.world->setContactListener(nullptr);
}

TEST_F(Contacts, RecyclingAnActorThatOnlyOverlapsARegionsBoxSendsNoExit) {
    Log log;
    auto region = regionAt(0, 0, {circle(1.0f)}, log);
    rig.world->setGravity(0, 0);
    // The box spans 7.5 to 11.5 both ways. Its nearest corner is about 10.6 pixels from the
    // centre, outside the circle's radius of 10, while the bounding boxes overlap. Box2D thus
    // keeps a contact that never touches.
    auto near = boxAt(1, 9.5, 9.5, 4);
    auto inside = boxAt(2, 0, 0, 4);
    step(2, {region});
    ASSERT_EQ(log.lines, (std::vector<std::string>{"in 2"}));
    ASSERT_NE(near->body->GetContactList(), nullptr) << "the boxes overlap";
    EXPECT_FALSE(near->body->GetContactList()->contact->IsTouching());
    for (auto& actor : {near, inside}) {
        // Marked before its contacts are ended, so that the region sees a recycled actor leave.
        // Only the one that was heard coming in may be heard going out.
        actor->recycled = true;
        rig.world->endContactsOf(actor->body);
    }
    step(1, {region});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"in 2", "out 2"}));
}

TEST_F(Contacts, TwoFixturesInARegionMakeOneEnterAndOneLeave) {
    Log log;
    auto region = regionAt(0, 100, {box(5, 1)}, log);
    Actor::Args a;
    a.ID = 1;
    // Two separate squares on one body, spanning -0.7 to -0.1 and 0.1 to 0.7 metres, so each makes
    // contacts of its own with the region.
    a.shapes = {box(0.3f, 0.3f, -0.4f, 0), box(0.3f, 0.3f, 0.4f, 0)};
    auto faller = rig.make(a);
    ASSERT_EQ(fixtureCount(faller->body), 2);
    // Long enough to fall from y = 0 through the region, which covers 90 to 110, and out below it.
    step(300, {region});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"in 1", "out 1"}));
    EXPECT_FALSE(region->containsActor(faller));

    // Held inside, then recycled: the first contact to end lets it out.
    log.lines.clear();
    rig.world->setGravity(0, 0);
    // y = 10 metres is pixel 100, the middle of the region. With gravity and velocity gone the
    // actor stays there.
    faller->body->SetTransform(b2Vec2(0, 10), 0);
    faller->body->SetLinearVelocity(b2Vec2(0, 0));
    step(2, {region});
    ASSERT_EQ(log.lines, (std::vector<std::string>{"in 1"}));
    // The region's first shape has two fixtures, the constructor's and the loop's.
    ASSERT_EQ(faller->regionContacts->size(), 4);
    faller->recycled = true;
    // Three contacts remain after this one. For an actor that is not recycled they would keep it
    // inside; for a recycled one the first to end is enough.
    listener.endContact(faller->body->GetContactList()->contact);
    step(1, {region});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"in 1", "out 1"}));
}

TEST_F(Contacts, NewShapesInsideARegionDoNotLeaveIt) {
    Log log;
    auto region = regionAt(0, 0, {box(3, 3)}, log);
    auto a = testsupport::ActorRig::animation(1, "a", 20, 20);
    auto b = testsupport::ActorRig::animation(2, "b", 20, 20);
    a->physicsShapes[0] = testsupport::ActorRig::box(1.0f, 1.0f);
    // A different shape from the first, so switching animations changes the actor's fixtures while
    // it stands inside the region.
    b->physicsShapes[0] = testsupport::ActorRig::box(1.2f, 0.6f);
    Actor::Args args;
    args.ID = 1;
    args.sprite = testsupport::ActorRig::sprite({a, b});
    args.bodyDef.emplace();
    args.bodyDef->def.type = b2_dynamicBody;
    args.bodyDef->mass = 1;
    args.bodyDef->ignoreGravity = true;
    auto actor = rig.make(args);
    step(2, {region});
    ASSERT_EQ(log.lines, (std::vector<std::string>{"in 1"}));
    actor->switchAnimation("b");
    // A departure or a second arrival caused by the change of shapes would be in the log by now.
    step(3, {region});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"in 1"}));
    EXPECT_TRUE(region->containsActor(actor));
}

// ---- regions and terrain as tables ----

TEST_F(Contacts, RegionQueues) {
    Log log;
    auto region = regionAt(0, 0, {box(1, 1)}, log);
    // The actors stand far from the region and the world is never stepped, so what is heard comes
    // from the direct calls alone.
    auto a = boxAt(1, 500, 0);
    auto b = boxAt(2, 600, 0);
    region->addActor(a);
    region->addActor(b);
    region->innerUpdate(10, true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"in 2", "in 1"})) << "latest arrival first";

    log.lines.clear();
    // Leaving and coming back before the next update cancel out: nothing is heard and the actor is
    // still inside.
    region->removeActor(a);
    region->addActor(a);
    region->innerUpdate(10, true);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(region->containsActor(a));

    auto c = boxAt(3, 700, 0);
    // Coming and then leaving within one update is heard as both. Actor 4 was never inside, yet
    // its removal is heard too. Arrivals are told before departures, and the latest departure
    // first.
    region->addActor(c);
    region->removeActor(c);
    auto d = boxAt(4, 800, 0);
    region->removeActor(d);
    region->innerUpdate(10, true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"in 3", "out 4", "out 3"}));
    EXPECT_FALSE(region->containsActor(c));
    EXPECT_FALSE(region->containsActor(nullptr));
}

TEST_F(Contacts, RegionMouseStates) {
    Log log;
    auto region = regionAt(100, 100, {box(3.2f, 1.6f)}, log);
    std::vector<int> states;
    region->mouseOverListeners->push(rt::makeClosure("mouse", 2, [&states](std::vector<rt::Dynamic>& args) {
        states.push_back(args[0].toInt());
        return rt::Dynamic();
    }));
    struct Frame {
        double x;
        bool pressed, down, released;
    };
    // The frames give, in order: outside 0, just entered 1, still over 2, pressed 3, held down 4,
    // released 5, just left -1, and outside again 0. Entering and leaving last one update each.
    const Frame frames[] = {{0, false, false, false},   {100, false, false, false}, {100, false, false, false},
                            {100, true, true, false},  {100, false, true, false},  {100, false, false, true},
                            {300, false, false, false}, {300, false, false, false}};
    for (const Frame& f : frames) {
        Input::mouseX = f.x;
        Input::mouseY = 100;
        Input::mousePressed = f.pressed;
        Input::mouseDown = f.down;
        Input::mouseReleased = f.released;
        region->innerUpdate(10, true);
    }
    // The input is static and outlives this test, so it is put back for the next one.
    Input::mouseX = Input::mouseY = 0;
    Input::mousePressed = Input::mouseDown = Input::mouseReleased = false;
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 4, 5, -1, 0}));
}

TEST_F(Contacts, RegionSizes) {
    Log log;
    auto region = regionAt(100, 100, {box(3.2f, 1.6f)}, log);
    EXPECT_EQ(region->regionWidth, 64);
    EXPECT_EQ(region->regionHeight, 32);
    EXPECT_EQ(region->getWidth(), 64);
    const double left = region->getX(true), top = region->getY(true);
    // The two edges read just before must stay where they are while the width doubles from 64 to
    // 128.
    region->setRegionSize(128, 32);
    EXPECT_EQ(region->regionWidth, 128);
    EXPECT_EQ(region->getX(true), left);
    EXPECT_EQ(region->getY(true), top);
    // The fixtures there before are replaced by a single one, which has to be a sensor again.
    ASSERT_EQ(fixtureCount(region->body), 1);
    EXPECT_TRUE(region->body->GetFixtureList()->IsSensor());
    region->resetSize();
    EXPECT_EQ(region->regionWidth, 64);

    auto round = regionAt(0, 0, {circle(1.6f)}, log);
    EXPECT_TRUE(round->isCircle);
    EXPECT_FLOAT_EQ(round->regionWidth, 32);
    EXPECT_EQ(fixtureCount(round->body), 1);

    // Without physics the size comes from the rectangle, rounded to whole pixels: 40.4 gives 40
    // and 20.6 gives 21. The switch is static, so it is turned off again at the end.
    Engine::NO_PHYSICS = true;
    auto simple = Region::create(rig.harness.engine, 10, 10, {}, std::make_shared<fw::Rectangle>(0, 0, 40.4, 20.6));
    EXPECT_EQ(simple->regionWidth, 40);
    EXPECT_EQ(simple->regionHeight, 21);
    EXPECT_EQ(simple->cacheWidth, 40);
    EXPECT_EQ(simple->body, nullptr);
    Engine::NO_PHYSICS = false;
}

TEST_F(Contacts, TerrainSizesAndFixtures) {
    // The boxes lie side by side, from 0 to 3.2 and from 3.2 to 6.4 metres, so together they
    // measure 64 by 16 pixels.
    auto two = Terrain::create(rig.harness.engine, 0, 0, {box(1.6f, 0.8f, 1.6f, 0.8f), box(1.6f, 0.8f, 4.8f, 0.8f)}, 3);
    EXPECT_EQ(two->regionWidth, 64);
    EXPECT_EQ(two->regionHeight, 16);
    ASSERT_NE(two->body, nullptr);
    EXPECT_EQ(two->body->GetType(), b2_staticBody);
    // One more than the shapes given, as with a region made from a polygon. A circle, further
    // down, gets just one.
    EXPECT_EQ(fixtureCount(two->body), 3);
    for (b2Fixture* f = two->body->GetFixtureList(); f; f = f->GetNext()) EXPECT_FALSE(f->IsSensor());
    EXPECT_EQ(two->getFillColor(), 0);
    EXPECT_EQ(two->getWidth(), 64);
    EXPECT_EQ(two->cacheWidth, 1);
    EXPECT_TRUE(two->isTerrainRegion);

    auto round = Terrain::create(rig.harness.engine, 0, 0, {circle(1.6f)}, 3, 0xFF00FF);
    EXPECT_TRUE(round->isCircle);
    EXPECT_FLOAT_EQ(round->regionWidth, 32);
    EXPECT_FLOAT_EQ(round->regionHeight, 32);
    EXPECT_EQ(fixtureCount(round->body), 1);
    EXPECT_EQ(round->getFillColor(), 0xFF00FF);

    two->setRegionSize(32, 16);
    // Resizing leaves one fixture in place of the three, and it must stay solid, unlike a
    // region's.
    ASSERT_EQ(fixtureCount(two->body), 1);
    EXPECT_FALSE(two->body->GetFixtureList()->IsSensor());
    EXPECT_EQ(two->regionWidth, 32);
}

// ---- the step's dispatch of records ----

// What a floor holding three boxes does at the first call of its listener,
// and what its listener (L, the other's ID) and the scene's listener of the
// floor's and the boxes' groups (S, this>other) then hear, in order, as the
// floor walks its records and each box walks its own.
enum class Act { Nothing, EndThis, EndNext, RepointToLast, RepointToNone, RecycleOther, RecycleSelf, DestroySelf, SceneListenerAdded, SelfStops, NextStops };
struct DispatchCase {
    const char* what;
    Act act;
    // Whether the scene's listener is in place before the walk. One case leaves it out and adds it
    // from inside the floor's listener.
    bool sceneListens;
    // What is expected, in order, closing with how many records the pool gained.
    std::vector<std::string> heard;
};

// Named for gtest, which would otherwise print the case's bytes, padding too.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.what; }

class Dispatch : public Contacts, public ::testing::WithParamInterface<DispatchCase> {
protected:
    std::shared_ptr<Actor> groupedBox(int id, double x) {
        Actor::Args a;
        a.ID = id;
        a.groupID = 6;
        a.x = x;
        a.y = 30;
        a.width = a.height = 20;
        return rig.make(a);
    }
    void sceneListener() {
        auto& lists = *rig.harness.engine->collisionListeners;
        auto inner = rt::Map::make(rt::Map::KeyKind::Int);
        auto list = rt::Array::make();
        list->push(rt::makeClosure("scene", 2, [this](std::vector<rt::Dynamic>& args) {
            auto r = args[0].as<Collision>();
            heard.push_back("S" + idOf(r->thisActor) + ">" + idOf(r->otherActor));
            return rt::Dynamic();
        }));
        // The keys are the groups plus 1000000: the floor's group 5 outside, the boxes' group 6
        // inside.
        inner->set(1000006, list);
        lists.set(1000005, inner);
    }
    // An actor that is gone reads as a dash, so a record pointing at nobody can still be logged.
    static std::string idOf(const std::weak_ptr<engine::SceneActor>& a) { return a.expired() ? "-" : std::to_string(a.lock()->ID); }
    std::vector<std::string> heard;
};

TEST_P(Dispatch, WhatAListenerDoesMidWalkReachesTheRestOfTheWalkAsItDid) {
    const DispatchCase& c = GetParam();
    Actor::Args g;
    g.ID = 900;
    g.groupID = 5;
    g.isStationary = true;
    g.y = 50;
    g.width = 400;
    g.height = 20;
    auto floor = rig.make(g);
    std::vector<std::shared_ptr<Actor>> boxes{groupedBox(1, -100), groupedBox(2, 0), groupedBox(3, 100)};
    step(60);
    Engine& engine = *rig.harness.engine;
    if (!engine.collisionPairs) engine.collisionPairs = std::make_unique<CollisionPairs>();
    // A first round with no listeners fills in the records, so the round under test starts from
    // settled ones.
    floor->handleCollisions();
    for (const auto& box : boxes) box->handleCollisions();
    ASSERT_EQ(floor->collisionsCount, 3);
    // The floor's partners in the order of its records.
    std::vector<std::shared_ptr<Actor>> partners;
    auto& it = floor->collisions->iterator();
    while (it.hasNext()) partners.push_back(std::dynamic_pointer_cast<Actor>(it.next()->otherActor.lock()));

    bool first = true;
    floor->collisionListeners->push(rt::makeClosure("floor", 2, [&](std::vector<rt::Dynamic>& args) {
        auto r = args[0].as<Collision>();
        heard.push_back("L" + idOf(r->otherActor));
        // Later calls only log, so the act happens once, in the middle of the floor's walk.
        if (!first) return rt::Dynamic();
        first = false;
        // Taken before the act and held through it, since some acts repoint the record or recycle
        // the actor.
        const auto other = std::dynamic_pointer_cast<Actor>(r->otherActor.lock());
        switch (c.act) {
            case Act::Nothing: break;
            case Act::EndThis: listener.endContact(other->body->GetContactList()->contact); break;
            case Act::EndNext: listener.endContact(partners[1]->body->GetContactList()->contact); break;
            case Act::RepointToLast: r->otherActor = partners[2]; break;
            case Act::RepointToNone: r->otherActor.reset(); break;
            case Act::RecycleOther: engine.recycleActor(other); break;
            case Act::RecycleSelf: engine.recycleActor(floor); break;
            case Act::DestroySelf: floor->destroy(); break;
            case Act::SceneListenerAdded: sceneListener(); break;
            case Act::SelfStops: floor->handlesCollisions = false; break;
            case Act::NextStops: partners[1]->handlesCollisions = false; break;
        }
        return rt::Dynamic();
    }));
    if (c.sceneListens) sceneListener();
    const int pooled = Collision::recycledCollisions->length();
    // Starts with no pairs noted, so nothing from the first round can keep a pair from being told.
    engine.collisionPairs->clear();
    floor->handleCollisions();
    // The boxes walk after the floor. A pair is told to the scene once, so their walks add a line
    // only for a pair that the floor's walk left out.
    for (const auto& box : boxes) box->handleCollisions();
    // Records whose contacts ended go to the pool once nothing holds them.
    heard.push_back("pool" + std::to_string(Collision::recycledCollisions->length() - pooled));
    EXPECT_EQ(heard, c.heard) << c.what;
}

using Heard = std::vector<std::string>;
// With the record repointed to the last box, the scene hears 900>1 first. When the floor reaches
// box 1 that pair is already told, so only L1 is added, and 900>3 comes at last from box 3's own
// walk. In the pool counts, one ended contact gives two records, one from each side, and recycling
// the floor ends three contacts and gives six.
INSTANTIATE_TEST_SUITE_P(
    Acts, Dispatch,
    ::testing::Values(
        DispatchCase{"nothing", Act::Nothing, true, Heard{"L3", "S900>3", "L2", "S900>2", "L1", "S900>1", "pool0"}},
        DispatchCase{"nothing, no scene listener", Act::Nothing, false, Heard{"L3", "L2", "L1", "pool0"}},
        // Its record stays whole for the rest of its calls and is let go after them.
        DispatchCase{"the record's contact ends", Act::EndThis, true, Heard{"L3", "S900>3", "L2", "S900>2", "L1", "S900>1", "pool2"}},
        DispatchCase{"the next record's contact ends", Act::EndNext, true, Heard{"L3", "S900>3", "L1", "S900>1", "pool2"}},
        // The scene hears of the actor the record names after the call; the
        // pair it named first is then left to its box's walk.
        DispatchCase{"the record points at the last box", Act::RepointToLast, true,
                     Heard{"L3", "S900>1", "L2", "S900>2", "L1", "S900>3", "pool0"}},
        DispatchCase{"the record points at nobody", Act::RepointToNone, true, Heard{"L3", "L2", "S900>2", "L1", "S900>1", "S900>3", "pool0"}},
        DispatchCase{"the other actor is recycled", Act::RecycleOther, true, Heard{"L3", "S900>3", "L2", "S900>2", "L1", "S900>1", "pool2"}},
        DispatchCase{"the floor is recycled", Act::RecycleSelf, true, Heard{"L3", "S900>3", "pool6"}},
        // Its walk ends at once, over a table that stays whole until then.
        DispatchCase{"the floor is destroyed", Act::DestroySelf, true, Heard{"L3", "pool5"}},
        // A scene listener made during the walk hears from then on, each pair once.
        DispatchCase{"a scene listener comes", Act::SceneListenerAdded, false, Heard{"L3", "S900>3", "L2", "S900>2", "L1", "S900>1", "pool0"}},
        DispatchCase{"the floor stops handling collisions", Act::SelfStops, true, Heard{"L3", "S900>3", "pool0"}},
        DispatchCase{"the next box stops handling collisions", Act::NextStops, true, Heard{"L3", "S900>3", "L1", "S900>1", "pool0"}}));

}  // namespace

}  // namespace actor_contacts_test
