/*
 * Checks the collision record both directly in C++ and by name through the class registry, the way
 * scripts use it. One table pairs each flag with its mirror, and the clearing, mirroring and
 * field-name tests all loop over it. The pool and the response map are static and outlive a test,
 * so the fixture resets them after each one; tests that count entries rely on that. Actors, masks
 * and linked records are held weakly, so a test must keep its own pointers to whatever it wants to
 * find again.
 */
#include "com/tessary/models/actor/Collision.h"

#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "support/engine/FakeActor.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace collision_test {

using com::tessary::models::actor::ActorType;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using com::tessary::models::actor::CollisionPtr;
using testsupport::FakeActor;

namespace {

using Flag = bool Collision::*;

struct FlagPair {
    // Doubles as the script name: the field-order test expects the class to list its flags first,
    // in the order of the table's rows, so moving a row breaks that test.
    const char* name;
    Flag flag;
    // The pairing runs both ways: thisFromTop names otherFromTop here, and the row for
    // otherFromTop names thisFromTop. A new flag therefore needs two rows.
    Flag mirror;
};

// Each flag with the flag that carries it in the mirror.
const FlagPair kFlags[] = {
    {"thisFromTop", &Collision::thisFromTop, &Collision::otherFromTop},
    {"thisFromLeft", &Collision::thisFromLeft, &Collision::otherFromLeft},
    {"thisFromBottom", &Collision::thisFromBottom, &Collision::otherFromBottom},
    {"thisFromRight", &Collision::thisFromRight, &Collision::otherFromRight},
    {"thisCollidedWithActor", &Collision::thisCollidedWithActor, &Collision::otherCollidedWithActor},
    {"thisCollidedWithTile", &Collision::thisCollidedWithTile, &Collision::otherCollidedWithTile},
    {"thisCollidedWithSensor", &Collision::thisCollidedWithSensor, &Collision::otherCollidedWithSensor},
    {"thisCollidedWithTerrain", &Collision::thisCollidedWithTerrain, &Collision::otherCollidedWithTerrain},
    {"otherFromTop", &Collision::otherFromTop, &Collision::thisFromTop},
    {"otherFromLeft", &Collision::otherFromLeft, &Collision::thisFromLeft},
    {"otherFromBottom", &Collision::otherFromBottom, &Collision::thisFromBottom},
    {"otherFromRight", &Collision::otherFromRight, &Collision::thisFromRight},
    {"otherCollidedWithActor", &Collision::otherCollidedWithActor, &Collision::thisCollidedWithActor},
    {"otherCollidedWithTile", &Collision::otherCollidedWithTile, &Collision::thisCollidedWithTile},
    {"otherCollidedWithSensor", &Collision::otherCollidedWithSensor, &Collision::thisCollidedWithSensor},
    {"otherCollidedWithTerrain", &Collision::otherCollidedWithTerrain, &Collision::thisCollidedWithTerrain},
};

const rt::ClassInfo& collisionClass() {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.models.actor.Collision");
    EXPECT_NE(cls, nullptr);
    return *cls;
}

// A missing function is reported with its name and yields a default Dynamic, so the test goes on
// to its own checks. ASSERT cannot be used here, because it returns without a value.
rt::Dynamic callStatic(const std::string& name, std::vector<rt::Dynamic> args) {
    rt::FunctionPtr fn = collisionClass().getStaticFunction(name);
    EXPECT_NE(fn, nullptr) << name;
    return fn ? fn->call(args) : rt::Dynamic();
}

// The caller has to hold the result: the record's actor fields are weak, so an actor made inside
// the assignment would be gone by the next statement.
std::shared_ptr<FakeActor> actor(int id) { return std::make_shared<FakeActor>(id, nullptr); }

// The two groups are left out because clear keeps them; ClearKeepsTheGroupsOfTheLastUse covers
// that.
void expectCleared(const Collision& c) {
    for (const FlagPair& f : kFlags) EXPECT_FALSE(c.*f.flag) << f.name;
    EXPECT_FALSE(c.useBounds);
    EXPECT_FALSE(c.remove);
    EXPECT_FALSE(c.solidCollision);
    // ASSERT guards the dereference below, but it leaves only this helper; the calling test
    // carries on.
    ASSERT_NE(c.points, nullptr);
    EXPECT_TRUE(c.points->empty());
    // A weak pointer also expires when its target dies. These checks prove a reset only while the
    // caller still holds the actor and mask it put in.
    EXPECT_TRUE(c.thisActor.expired());
    EXPECT_TRUE(c.otherActor.expired());
    EXPECT_TRUE(c.actorA.expired());
    EXPECT_TRUE(c.actorB.expired());
    EXPECT_TRUE(c.maskA.expired());
    EXPECT_TRUE(c.maskB.expired());
    EXPECT_TRUE(c.linkedCollision.expired());
    EXPECT_EQ(c.thisShape, nullptr);
    EXPECT_EQ(c.otherShape, nullptr);
    ASSERT_NE(c.bounds, nullptr);
    EXPECT_EQ(c.bounds->x, 0.0);
    EXPECT_EQ(c.bounds->y, 0.0);
    EXPECT_EQ(c.bounds->width, 0.0);
    EXPECT_EQ(c.bounds->height, 0.0);
}

// Touches everything clear resets.
void dirty(Collision& c, const std::shared_ptr<FakeActor>& a, const rt::ObjectPtr& mask) {
    for (const FlagPair& f : kFlags) c.*f.flag = true;
    c.useBounds = c.remove = c.solidCollision = true;
    c.points->push(std::make_shared<CollisionPoint>(1, 2, 0, 1));
    c.thisActor = c.otherActor = c.actorA = c.actorB = a;
    c.maskA = c.maskB = mask;
    c.bounds->setTo(1, 2, 3, 4);
}

class CollisionTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so records and responses left by a broken test do not
    // reach the next one.
    void TearDown() override { Collision::resetStatics(); }
};

}  // namespace

// With a and then b recycled, the pool holds a, b. The next calls to get return b, then a, and
// after that a newly made record.
TEST_F(CollisionTest, PoolHandsOutClearedRecordsLastInFirstOut) {
    CollisionPtr fresh = Collision::get();
    ASSERT_NE(fresh, nullptr);
    expectCleared(*fresh);

    auto a = std::make_shared<Collision>();
    auto b = std::make_shared<Collision>();
    auto who = actor(1);
    auto mask = std::make_shared<rt::Record>();
    dirty(*a, who, mask);
    dirty(*b, who, mask);
    // Holding both pointers keeps the old objects alive, so a replacement could not land at the
    // same address and pass the identity checks below.
    auto aBounds = a->bounds;
    auto aPoints = a->points;

    Collision::recycle(a);
    Collision::recycle(b);
    ASSERT_EQ(Collision::recycledCollisions->length(), 2);
    // Checked while a is still in the pool, which shows that recycle does the clearing and does
    // not leave it to a later get.
    expectCleared(*a);
    // Cleared in place, not replaced.
    EXPECT_EQ(a->points, aPoints);
    EXPECT_EQ(a->bounds, aBounds);

    EXPECT_EQ(Collision::get(), b);
    EXPECT_EQ(Collision::get(), a);
    CollisionPtr next = Collision::get();
    EXPECT_NE(next, a);
    EXPECT_NE(next, b);
    EXPECT_TRUE(Collision::recycledCollisions->empty());

    // Through the registry, as scripts reach the pool.
    callStatic("recycle", {rt::Dynamic(next)});
    // Getting back the very record just recycled by name shows that the registry's functions work
    // on a pool of their own no more than the C++ calls do: next is the only entry.
    EXPECT_EQ(callStatic("get", {}).as<Collision>(), next);
}

// Whoever takes a record from the pool must set both groups, since the values of its last use, 3
// and 7 here, are still in it.
TEST_F(CollisionTest, ClearKeepsTheGroupsOfTheLastUse) {
    auto c = std::make_shared<Collision>();
    c->groupA = 3;
    c->groupB = 7;
    // Finding this flag false afterwards proves that clear ran, so the groups survived it and were
    // not merely skipped along with everything else.
    c->thisFromTop = true;
    Collision::recycle(c);
    CollisionPtr again = Collision::get();
    ASSERT_EQ(again, c);
    EXPECT_FALSE(again->thisFromTop);
    EXPECT_EQ(again->groupA, 3);
    EXPECT_EQ(again->groupB, 7);
}

TEST_F(CollisionTest, SwitchDataMovesEachFlagToItsMirror) {
    for (const FlagPair& f : kFlags) {
        // A new pair for each flag, so that no flag from an earlier pass can be on. With 16 rows
        // this makes 256 reads, and in each pass only the mirror flag may be true.
        auto r = std::make_shared<Collision>();
        auto m = std::make_shared<Collision>();
        r.get()->*f.flag = true;
        ASSERT_EQ(r->switchData(m), m);
        for (const FlagPair& g : kFlags) {
            EXPECT_EQ(m.get()->*g.flag, g.flag == f.mirror) << f.name << " set, " << g.name << " read";
        }
    }
}

TEST_F(CollisionTest, SwitchDataSwapsTheSidesCopiesTheRestAndLinks) {
    // The world owns the body and its fixtures. Declared before the records, it is destroyed after
    // them, so their shape pointers stay valid for the whole test.
    b2World world(b2Vec2(0, 0));
    b2BodyDef bodyDef;
    b2Body* body = world.CreateBody(&bodyDef);
    b2CircleShape circle;
    circle.m_radius = 1;
    // CreateFixture copies the shape, so one circle serves for both fixtures; only their differing
    // addresses matter here.
    b2Fixture* fixture1 = body->CreateFixture(&circle, 1);
    b2Fixture* fixture2 = body->CreateFixture(&circle, 1);

    // Four different actors, so that the swap of this and other can be told from the plain copy of
    // A and B.
    auto one = actor(1), two = actor(2), first = actor(3), second = actor(4);
    auto mask1 = std::make_shared<rt::Record>(), mask2 = std::make_shared<rt::Record>();

    auto r = std::make_shared<Collision>();
    r->thisActor = one;
    r->otherActor = two;
    r->thisShape = fixture1;
    r->otherShape = fixture2;
    r->actorA = first;
    r->actorB = second;
    r->maskA = mask1;
    r->maskB = mask2;
    r->groupA = 5;
    r->groupB = 6;
    r->useBounds = true;
    r->solidCollision = true;
    // Set here and false on the target, so a copied value would show up below. The bounds differ
    // on the two records for the same reason.
    r->remove = true;
    r->bounds->setTo(9, 9, 9, 9);
    r->points->push(std::make_shared<CollisionPoint>(1, 2, 0, -1));

    auto m = std::make_shared<Collision>();
    m->remove = false;
    m->bounds->setTo(1, 2, 3, 4);
    auto mBounds = m->bounds;
    auto mOldPoints = m->points;
    // A marker in the target's old list: a length of 1 afterwards means the list was neither
    // emptied nor added to.
    mOldPoints->push(rt::Dynamic(7));

    EXPECT_EQ(r->switchData(m), m);
    EXPECT_EQ(m->thisActor.lock(), two);
    EXPECT_EQ(m->otherActor.lock(), one);
    EXPECT_EQ(m->thisShape, fixture2);
    EXPECT_EQ(m->otherShape, fixture1);
    EXPECT_EQ(m->actorA.lock(), first);
    EXPECT_EQ(m->actorB.lock(), second);
    EXPECT_EQ(m->maskA.lock(), mask1);
    EXPECT_EQ(m->maskB.lock(), mask2);
    EXPECT_EQ(m->groupA, 5);
    EXPECT_EQ(m->groupB, 6);
    EXPECT_TRUE(m->useBounds);
    EXPECT_TRUE(m->solidCollision);
    // The points list is shared; m's own list is dropped untouched.
    EXPECT_EQ(m->points, r->points);
    EXPECT_EQ(mOldPoints->length(), 1);
    // Not part of the mirror.
    EXPECT_FALSE(m->remove);
    EXPECT_EQ(m->bounds, mBounds);
    EXPECT_EQ(m->bounds->x, 1.0);
    EXPECT_EQ(m->bounds->height, 4.0);
    // Linked both ways.
    EXPECT_EQ(m->linkedCollision.lock(), r);
    EXPECT_EQ(r->linkedCollision.lock(), m);
    // The source keeps its own sides.
    EXPECT_EQ(r->thisActor.lock(), one);
    EXPECT_EQ(r->thisShape, fixture1);

    // Clearing either record empties the one list both see.
    m->clear();
    // clear empties the list in place and does not detach it, so the two records go on sharing it.
    // Recycling one of a linked pair therefore takes the points from the other as well.
    EXPECT_EQ(m->points, r->points);
    EXPECT_TRUE(r->points->empty());
    EXPECT_TRUE(m->linkedCollision.expired());
    // clear drops only the link of the record it is called on. The partner still leads to m, even
    // though m is now blank.
    EXPECT_EQ(r->linkedCollision.lock(), m);
}

// A null target must be caught before anything is written: the source gets no link, and its own
// sides and flags stay as they were.
TEST_F(CollisionTest, SwitchDataWithNullChangesNothing) {
    auto r = std::make_shared<Collision>();
    auto who = actor(1);
    r->thisFromLeft = true;
    r->thisActor = who;
    EXPECT_EQ(r->switchData(nullptr), nullptr);
    EXPECT_TRUE(r->linkedCollision.expired());
    EXPECT_TRUE(r->thisFromLeft);
    EXPECT_FALSE(r->otherFromLeft);
    EXPECT_EQ(r->thisActor.lock(), who);
    EXPECT_TRUE(r->otherActor.expired());
    // By name too.
    std::vector<rt::Dynamic> args{rt::Dynamic()};
    EXPECT_TRUE(r->getFieldByName("switchData").asFunction()->call(args).isNull());
}

TEST_F(CollisionTest, BorrowedReferencesDoNotOwn) {
    auto r = std::make_shared<Collision>();
    {
        auto who = actor(1);
        auto m = std::make_shared<Collision>();
        r->thisActor = who;
        // Nothing but the weak field refers to this record, so it is gone as soon as the statement
        // ends.
        r->maskA = std::make_shared<rt::Record>();
        // Links both records to each other. If the links owned their targets, the pair would keep
        // itself alive and m would outlive the block.
        r->switchData(m);
        EXPECT_EQ(r->getFieldByName("linkedCollision").as<Collision>(), m);
        EXPECT_EQ(r->getFieldByName("thisActor").as<FakeActor>(), who);
    }
    // A script that reads a field whose target has died gets null, not a stale object.
    EXPECT_TRUE(r->getFieldByName("linkedCollision").isNull());
    EXPECT_TRUE(r->getFieldByName("thisActor").isNull());
    EXPECT_TRUE(r->getFieldByName("maskA").isNull());
}

// The calls fill [4][9] and [9][4] with "sensor", [9][9] with 2 and [4][4] with "solid", so a
// lookup works whichever group comes first.
TEST_F(CollisionTest, AddResponseStoresBothOrdersOfTheGroups) {
    auto player = std::make_shared<ActorType>();
    player->groupID = 4;
    auto enemy = std::make_shared<ActorType>();
    enemy->groupID = 9;
    // Any object with a groupID will do.
    auto enemyToo = std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"groupID", 9}});

    callStatic("addResponse", {rt::Dynamic(player), rt::Dynamic(enemy), rt::Dynamic("sensor")});
    callStatic("addResponse", {rt::Dynamic(enemyToo), rt::Dynamic(enemyToo), rt::Dynamic(2)});
    callStatic("addResponse", {rt::Dynamic(player), rt::Dynamic(player), rt::Dynamic("solid")});

    rt::MapPtr responses = Collision::collisionResponses;
    ASSERT_EQ(responses->keyKind(), rt::Map::KeyKind::Int);
    ASSERT_EQ(responses->size(), 2);
    rt::MapPtr of4 = responses->get(4).asMap();
    rt::MapPtr of9 = responses->get(9).asMap();
    ASSERT_NE(of4, nullptr);
    ASSERT_NE(of9, nullptr);
    EXPECT_EQ(of4->keyKind(), rt::Map::KeyKind::Int);
    EXPECT_EQ(of4->size(), 2);
    EXPECT_EQ(of4->get(9), rt::Dynamic("sensor"));
    EXPECT_EQ(of4->get(4), rt::Dynamic("solid"));
    // Same group: one entry, the inner map made earlier kept.
    EXPECT_EQ(of9->size(), 2);
    EXPECT_EQ(of9->get(4), rt::Dynamic("sensor"));
    EXPECT_EQ(of9->get(9), rt::Dynamic(2));

    Collision::resetStatics();
    // A reset puts a new map in place. Code that kept the old pointer goes on seeing the old
    // entries, so the static has to be read afresh.
    EXPECT_NE(Collision::collisionResponses, responses);
    EXPECT_EQ(Collision::collisionResponses->size(), 0);
    EXPECT_EQ(Collision::collisionResponses->keyKind(), rt::Map::KeyKind::Int);
}

TEST_F(CollisionTest, FieldsAreReachedByNameInDeclarationOrder) {
    auto r = std::make_shared<Collision>();
    rt::Array names;
    r->listFieldNames(names);
    std::vector<std::string> got;
    for (const rt::Dynamic& n : names.items()) got.push_back(n.toString());
    std::vector<std::string> expected;
    for (const FlagPair& f : kFlags) expected.push_back(f.name);
    for (const char* n : {"points", "thisActor", "otherActor", "thisShape", "otherShape", "actorA", "actorB", "maskA",
                          "maskB", "groupA", "groupB", "bounds", "useBounds", "remove", "solidCollision",
                          "linkedCollision"}) {
        expected.push_back(n);
    }
    EXPECT_EQ(got, expected);

    // Writes convert as by-name writes do.
    EXPECT_EQ(r->setFieldByName("groupA", 2.9), rt::Dynamic(2));
    EXPECT_EQ(r->groupA, 2);
    r->setFieldByName("otherCollidedWithSensor", true);
    EXPECT_TRUE(r->otherCollidedWithSensor);
    auto who = actor(5);
    r->setFieldByName("otherActor", rt::Dynamic(who));
    EXPECT_EQ(r->otherActor.lock(), who);
    // Not an actor: stored as null.
    r->setFieldByName("actorA", rt::Dynamic(rt::Array::make()));
    EXPECT_TRUE(r->getFieldByName("actorA").isNull());
    auto mask = rt::Array::make();
    // A mask field takes any object, an array here and a record in other tests. It is held weakly,
    // so the local variable keeps it alive for the read below.
    r->setFieldByName("maskB", rt::Dynamic(mask));
    EXPECT_EQ(r->getFieldByName("maskB").asArray(), mask);
    EXPECT_EQ(r->getFieldByName("points").asArray(), r->points);
    EXPECT_EQ(r->getFieldByName("bounds").as<fw::Rectangle>(), r->bounds);
    r->setFieldByName("thisShape", rt::Dynamic());
    EXPECT_TRUE(r->getFieldByName("thisShape").isNull());
    // An unknown name throws; the record does not grow new fields as a script object might.
    EXPECT_THROW(r->setFieldByName("nothing", 1), rt::ScriptError);

    // clear by name.
    r->getFieldByName("clear").asFunction()->call({});
    EXPECT_FALSE(r->otherCollidedWithSensor);
    EXPECT_TRUE(r->otherActor.expired());

    // Points are made by name with their four values, in field order.
    std::vector<rt::Dynamic> pointArgs{1.5, 2.5, 0.0, -1.0};
    auto p = rt::ClassRegistry::instance().createInstance("com.tessary.models.actor.CollisionPoint", pointArgs);
    ASSERT_NE(p, nullptr);
    rt::Array pointNames;
    p->listFieldNames(pointNames);
    EXPECT_EQ(pointNames.length(), 4);
    EXPECT_EQ(pointNames.get(0), rt::Dynamic("x"));
    EXPECT_EQ(pointNames.get(3), rt::Dynamic("normalY"));
    EXPECT_EQ(p->getFieldByName("y"), rt::Dynamic(2.5));
    EXPECT_EQ(p->getFieldByName("normalY"), rt::Dynamic(-1.0));
}

TEST_F(CollisionTest, StaticContainersAreWritableByName) {
    const rt::ClassInfo& cls = collisionClass();
    auto spare = std::make_shared<Collision>();
    // Replaces the whole pool by name. The get that follows must draw from the new array, so the
    // pool has to be read through the static on each call.
    EXPECT_TRUE(cls.setStatic("recycledCollisions", rt::Dynamic(rt::Array::of({rt::Dynamic(spare)}))));
    EXPECT_EQ(Collision::get(), spare);
    auto responses = rt::Map::make(rt::Map::KeyKind::Int);
    EXPECT_TRUE(cls.setStatic("collisionResponses", rt::Dynamic(responses)));
    EXPECT_EQ(cls.getStatic("collisionResponses").value.asMap(), responses);

    // Resetting also drops containers that a script put in place: the response map is a different
    // object afterwards and the pool is empty.
    callStatic("resetStatics", {});
    EXPECT_NE(Collision::collisionResponses, responses);
    EXPECT_TRUE(cls.getStatic("recycledCollisions").value.asArray()->empty());
}

}  // namespace collision_test
