// A known contact's record gets its points only when someone reads them:
// whenever that is, by name or from C++, they must be the points Box2D gave
// for the step the record was made in, in a list reused by the same rules
// as when every step rebuilt them.

#include "com/tessary/models/Actor.h"
#include "com/tessary/models/B2ContactListener.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "runtime/Array.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace collision_point_list_test {

namespace {

using com::tessary::models::Actor;
using com::tessary::models::B2ContactListener;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using CollisionPtr = std::shared_ptr<Collision>;

// One point as a record carries it.
struct Point {
    double x, y, normalX, normalY;
    bool operator==(const Point&) const = default;
};
using Points = std::vector<Point>;

std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << ", " << p.y << " n " << p.normalX << ", " << p.normalY << ")";
}

// What the step made of the contact when it built every record's points
// at once: Box2D's world manifold, points on an axis left out.
Points eager(const b2Contact& contact) {
    b2WorldManifold m;
    contact.GetWorldManifold(&m);
    Points out;
    for (int i = 0; i < contact.GetManifold()->pointCount; ++i) {
        const b2Vec2 p = m.points[i];
        if (p.x != 0 && p.y != 0) out.push_back({p.x, p.y, m.normal.x, m.normal.y});
    }
    return out;
}

Points ofList(const rt::ArrayPtr& list) {
    Points out;
    for (const rt::Dynamic& item : list->items()) {
        auto p = item.as<CollisionPoint>();
        out.push_back({p->x, p->y, p->normalX, p->normalY});
    }
    return out;
}

// The points as a script reads them, every value by name.
Points byName(Collision& record) {
    Points out;
    rt::ArrayPtr list = record.getFieldByName("points").asArray();
    for (const rt::Dynamic& item : list->items()) {
        rt::Object& p = *item.objectValue();
        out.push_back({p.getFieldByName("x").toFloat(), p.getFieldByName("y").toFloat(), p.getFieldByName("normalX").toFloat(),
                       p.getFieldByName("normalY").toFloat()});
    }
    return out;
}

// How the mover meets the floor.
struct Rest {
    bool ball = false;
    bool turns = false;
    // Made before the floor, so its fixture comes first.
    bool first = false;
};

class PointLists : public ::testing::Test {
protected:
    PointLists() {
        rig.makeWorld(b2Vec2(0, 10));
        rig.world->setContactListener(&listener);
    }

    // A 20-pixel box (or a ball of 1 m) resting after a second on a static
    // floor whose top is at 40 pixels.
    std::shared_ptr<Actor> settled(const Rest& how) {
        const auto base = [&] {
            Actor::Args g;
            g.ID = 900;
            g.isStationary = true;
            g.y = 50;
            g.width = 400;
            g.height = 20;
            return rig.make(g);
        };
        Actor::Args a;
        a.ID = 1;
        a.y = 30;
        a.width = a.height = 20;
        a.canRotate = how.turns;
        if (how.ball) {
            auto shape = std::make_shared<b2CircleShape>();
            shape->m_radius = 1.0f;
            a.shape = shape;
        }
        if (!how.first) floor = base();
        auto actor = rig.make(a);
        if (how.first) floor = base();
        step(60);
        return actor;
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) rig.world->step(0.01, 3, 3);
    }

    // The mover's record of the floor and its contact, after its collision stage.
    CollisionPtr handled(Actor& mover, b2Contact** contact = nullptr) {
        mover.handleCollisions();
        CollisionPtr found;
        mover.contacts->eachEntry([&](int key, b2Contact* c) {
            CollisionPtr* r = mover.collisions->find(key);
            if (!r || !*r) return;
            found = *r;
            if (contact) *contact = c;
        });
        return found;
    }

    // One step of the mover sliding along the floor, then its collision stage.
    CollisionPtr slid(Actor& mover, b2Contact*& contact) {
        mover.body->SetLinearVelocity(b2Vec2(2, 0));
        step();
        return handled(mover, &contact);
    }

    B2ContactListener listener;
    testsupport::ActorRig rig;
    std::shared_ptr<Actor> floor;
};

// Over steps of a moving contact the points read are the step's, though
// read after the world moved on, some steps not read at all, alternately by
// name and from C++, and through a mirror made while they were pending.
TEST_F(PointLists, ReadLateByNameOrFromCppTheyAreTheStepsOwn) {
    struct Case {
        const char* name;
        Rest how;
        b2Vec2 push;
        float spin;
        // The reference faces Box2D picks over the steps.
        std::set<int> kinds;
    };
    const Case cases[] = {
        {"sliding box", {}, b2Vec2(1.5f, 0), 0, {b2Manifold::e_faceA}},
        {"sliding back, the box first", {.first = true}, b2Vec2(-2.0f, 0), 0, {b2Manifold::e_faceA}},
        {"rocking box, the box first", {.turns = true, .first = true}, b2Vec2(0.5f, 0), 2.0f, {b2Manifold::e_faceA, b2Manifold::e_faceB}},
        {"rocking box", {.turns = true}, b2Vec2(0.5f, 0), 2.0f, {b2Manifold::e_faceA}},
        {"rolling ball", {.ball = true, .turns = true}, b2Vec2(1.0f, 0), 3.0f, {b2Manifold::e_faceA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own, so that which fixture comes first is the case's.
        rig.makeWorld(b2Vec2(0, 10));
        rig.world->setContactListener(&listener);
        std::set<int> kinds;
        auto mover = settled(c.how);
        b2Contact* contact = nullptr;
        CollisionPtr record = handled(*mover, &contact);
        ASSERT_TRUE(record && contact);
        Points expected = eager(*contact);
        int movedOn = 0;
        for (int i = 0; i < 12; ++i) {
            mover->body->SetLinearVelocity(c.push);
            mover->body->SetAngularVelocity(c.spin);
            step();
            if (i % 4 != 3) {
                if (eager(*contact) != expected) ++movedOn;
                const Points got = i % 2 ? ofList(record->points) : byName(*record);
                EXPECT_EQ(got, expected) << "step " << i;
                if (i == 5) {
                    auto mirror = std::make_shared<Collision>();
                    record->switchData(mirror);
                    EXPECT_EQ(mirror->points, record->points);
                }
            }
            ASSERT_EQ(handled(*mover, &contact), record) << "the record follows its contact, step " << i;
            kinds.insert(contact->GetManifold()->type);
            expected = eager(*contact);
            ASSERT_FALSE(expected.empty());
        }
        EXPECT_GT(movedOn, 0) << "the contact moved between the steps and the reads";
        EXPECT_EQ(ofList(record->points), expected);
        EXPECT_EQ(kinds, c.kinds);
        mover->destroy();
        floor->destroy();
    }
}

// A list a script took stays as it was; the record gets a new one, filled
// for the step it is next read in, however many steps passed unread.
TEST_F(PointLists, AListAScriptHoldsIsNotRefilled) {
    auto mover = settled({});
    b2Contact* contact = nullptr;
    CollisionPtr record = handled(*mover, &contact);
    rt::ArrayPtr held = record->getFieldByName("points").asArray();
    const Points was = eager(*contact);
    ASSERT_EQ(ofList(held), was);
    for (int i = 0; i < 3; ++i) slid(*mover, contact);
    const Points now = eager(*contact);
    ASSERT_NE(now, was);
    rt::ArrayPtr read = record->getFieldByName("points").asArray();
    EXPECT_NE(read, held);
    EXPECT_EQ(ofList(read), now);
    EXPECT_EQ(ofList(held), was);

    // Once let go, the record's own list is refilled in place.
    held.reset();
    const std::weak_ptr<rt::Array> own = read;
    read.reset();
    slid(*mover, contact);
    const rt::ArrayPtr refilled = record->points;
    EXPECT_EQ(refilled, own.lock());
    EXPECT_EQ(ofList(refilled), eager(*contact));
}

// A record whose contact ended reads as its last step left it; one nobody
// holds goes to the pool emptied, and a list taken before stays whole.
TEST_F(PointLists, ARecordReadAfterItsContactEndedHasItsLastStepsPoints) {
    auto mover = settled({});
    b2Contact* contact = nullptr;
    CollisionPtr record = handled(*mover, &contact);
    slid(*mover, contact);
    const Points last = eager(*contact);
    const b2Vec2 resting = mover->body->GetPosition();
    const auto lift = [&] {
        mover->body->SetTransform(mover->body->GetPosition() + b2Vec2(0, -5), 0);
        mover->body->SetLinearVelocity(b2Vec2(0, 0));
        step();
    };
    lift();
    ASSERT_EQ(mover->collisionsCount, 0);
    EXPECT_EQ(ofList(record->points), last);
    EXPECT_EQ(byName(*record), last);

    // Nobody holds the next record, only a list read a step before its end.
    record.reset();
    mover->body->SetTransform(resting, 0);
    step(30);
    record = handled(*mover, &contact);
    ASSERT_TRUE(record);
    rt::ArrayPtr held = record->points;
    const Points was = ofList(held);
    slid(*mover, contact);
    ASSERT_NE(eager(*contact), was);
    const int waiting = Collision::recycledCollisions->length();
    Collision* pooled = record.get();
    record.reset();
    lift();
    ASSERT_EQ(Collision::recycledCollisions->length(), waiting + 1) << "the record went to the pool";
    auto back = Collision::recycledCollisions->get(waiting).as<Collision>();
    ASSERT_EQ(back.get(), pooled);
    EXPECT_TRUE(back->points->empty());
    EXPECT_NE(back->points, held);
    EXPECT_EQ(ofList(held), was);
}

// A write of the list, by name or from C++, replaces the pending points
// until the next step makes new ones.
TEST_F(PointLists, AWriteOfThePointsWinsOverThePendingStep) {
    auto mover = settled({});
    b2Contact* contact = nullptr;
    CollisionPtr record = handled(*mover, &contact);
    slid(*mover, contact);

    auto mine = rt::Array::make();
    mine->push(rt::Dynamic(7));
    EXPECT_EQ(record->setFieldByName("points", rt::Dynamic(mine)).asArray(), mine);
    EXPECT_EQ(record->getFieldByName("points").asArray(), mine);
    EXPECT_EQ(mine->length(), 1);
    EXPECT_EQ(mine->get(0), rt::Dynamic(7));

    slid(*mover, contact);
    record->setFieldByName("points", rt::Dynamic());
    EXPECT_TRUE(record->getFieldByName("points").isNull());
    EXPECT_FALSE(record->points);

    slid(*mover, contact);
    auto theirs = rt::Array::make();
    record->points = theirs;
    EXPECT_EQ(record->points, theirs);
    EXPECT_TRUE(theirs->empty());

    // The next step's points come in a list of their own: the written one
    // is still held.
    slid(*mover, contact);
    EXPECT_NE(record->points, theirs);
    EXPECT_EQ(byName(*record), eager(*contact));
    EXPECT_EQ(mine->length(), 1);
}

}  // namespace

}  // namespace collision_point_list_test
