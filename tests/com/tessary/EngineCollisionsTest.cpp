/*
 * Checks how Engine::handleCollision finds and calls collision listeners. Listeners sit in a
 * two-level map, first key then second key, where a key is an actor type or 1000000 plus a group.
 * Two fake actors report contacts as Collision records, and each listener writes what it received
 * to a shared log that the tests compare. The engine's collisionPairs remembers which pairs were
 * already dispatched, so clearing it stands for the start of a new step.
 */
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/engine/EngineHarness.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine_collisions_test {

using com::tessary::Engine;
using com::tessary::models::actor::Collision;
using testsupport::FakeActor;

namespace {

class EngineCollisionsTest : public ::testing::Test {
protected:
    // The body needs the harness already built, which holds because harness is declared before a
    // and b. The actors differ in type and group, so each key in a log entry points to one of
    // them.
    EngineCollisionsTest() {
        a = actor(1, 3, 10);
        b = actor(2, 5, 20);
        Engine::NO_PHYSICS = true;
    }
    // NO_PHYSICS is static and would otherwise carry over into later tests.
    ~EngineCollisionsTest() override { Engine::NO_PHYSICS = false; }
    Engine& e() { return *harness.engine; }

    std::shared_ptr<FakeActor> actor(int id, int type, int group) {
        auto x = harness.addActor(id);
        x->typeID = type;
        x->groupID = group;
        return x;
    }
    // Logs "k1,k2:thisID>otherID" for each record it gets.
    void listen(int k1, int k2, bool emptyItself = false) {
        // Both keys get an outer map, but only k1's map gets a list, under k2. The map for k2 may
        // therefore stay empty, which the pruning test relies on.
        auto& listeners = *e().collisionListeners;
        for (int k : {k1, k2})
            if (!listeners.exists(k)) listeners.set(k, rt::Map::make(rt::Map::KeyKind::Int));
        auto inner = listeners.get(k1).asMap();
        if (!inner->exists(k2)) inner->set(k2, rt::Array::make());
        const std::string name = std::to_string(k1) + "," + std::to_string(k2);
        inner->get(k2).asArray()->push(rt::makeClosure(name, 2, [this, name, emptyItself](std::vector<rt::Dynamic>& args) {
            auto record = args[0].as<Collision>();
            log.push_back(name + ":" + std::to_string(record->thisActor.lock()->ID) + ">" + std::to_string(record->otherActor.lock()->ID));
            // The second argument is the listener list itself, so clearing it removes this
            // listener while the engine is dispatching to it.
            if (emptyItself) args[1].asArray()->clear();
            return rt::Dynamic();
        }));
    }
    static std::shared_ptr<Collision> record(const std::shared_ptr<FakeActor>& self, const std::shared_ptr<FakeActor>& other) {
        auto c = std::make_shared<Collision>();
        c->thisActor = self;
        c->otherActor = other;
        return c;
    }
    // Both actors report their side of the contact, `first` first.
    void step(bool aFirst) {
        // Without this, a second call would count as the same step and its contact would be
        // dropped. The pointer may be null because some tests reset it.
        if (e().collisionPairs) e().collisionPairs->clear();
        auto ra = record(a, b), rb = record(b, a);
        if (aFirst) {
            e().handleCollision(a, ra);
            e().handleCollision(b, rb);
        } else {
            e().handleCollision(b, rb);
            e().handleCollision(a, ra);
        }
    }

    testsupport::EngineHarness harness;
    std::shared_ptr<FakeActor> a, b;
    std::vector<std::string> log;
};

// The first report serves both key orders, types before groups, with the record flipped for the
// reversed keys. The second actor's report then adds nothing, so four listeners give four entries
// whichever actor comes first.
TEST_F(EngineCollisionsTest, EachListenerGetsOneRecordPerStepOrientedToItsFirstKey) {
    listen(3, 5);
    listen(5, 3);
    listen(1000010, 1000020);
    listen(1000020, 1000010);
    for (bool aFirst : {true, false}) {
        log.clear();
        step(aFirst);
        std::vector<std::string> want = aFirst ? std::vector<std::string>{"3,5:1>2", "5,3:2>1", "1000010,1000020:1>2", "1000020,1000010:2>1"}
                                               : std::vector<std::string>{"5,3:2>1", "3,5:1>2", "1000020,1000010:2>1", "1000010,1000020:1>2"};
        EXPECT_EQ(log, want) << aFirst;
    }
}

// With equal types both key orders name the same list, which must still run once. The actor that
// reports first is the record's thisActor: 2>1 in the first step, 1>2 in the second.
TEST_F(EngineCollisionsTest, SameTypeListenerRunsOncePerStepForThePair) {
    b->typeID = 3;
    listen(3, 3);
    step(false);
    step(true);
    EXPECT_EQ(log, (std::vector<std::string>{"3,3:2>1", "3,3:1>2"}));
}

// With the terrain flag set, the 3,5 list in the record's own order is passed over, while the
// reversed 5,3 list and the group list still run.
TEST_F(EngineCollisionsTest, TerrainSkipsOnlyTheDirectTypeList) {
    listen(3, 5);
    listen(5, 3);
    listen(1000010, 1000020);
    auto r = record(a, b);
    r->otherCollidedWithTerrain = true;
    e().handleCollision(a, r);
    EXPECT_EQ(log, (std::vector<std::string>{"5,3:2>1", "1000010,1000020:1>2"}));
}

// A listener stored under -1,-1 matches both actors' types exactly and must still not be called.
TEST_F(EngineCollisionsTest, NegativeTypesGiveGroupLookupsOnly) {
    a->typeID = -1;
    b->typeID = -1;
    listen(-1, -1);
    listen(1000010, 1000020);
    e().handleCollision(a, record(a, b));
    EXPECT_EQ(log, (std::vector<std::string>{"1000010,1000020:1>2"}));
}

// The record's fixture decides the group key on its side. A fixture marked -1000 takes its owner's
// group, 40, giving 1000040; one marked 7 gives 1000007 whatever the owner's group is; the
// ownerless one gives 1000000 - 1000 = 999000. No fixture is set for the other side, so b's own
// group 20 is used there.
TEST_F(EngineCollisionsTest, FixtureGroupsAndTheOwnersGroup) {
    Engine::NO_PHYSICS = false;
    com::tessary::engine::Box2DWorld world(b2Vec2(0, 0), b2AABB{b2Vec2(0, 0), b2Vec2(0, 0)});
    b2BodyDef def;
    b2Body* body = world.world().CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 1;
    b2Fixture* own = body->CreateFixture(&circle, 1);
    b2Fixture* tagged = body->CreateFixture(&circle, 1);
    world.attach(body, a);
    world.attach(own, -1000);
    world.attach(tagged, 7);
    // A -1000 fixture whose body has no owner any more stays -1000.
    auto orphanBody = world.world().CreateBody(&def);
    b2Fixture* lost = orphanBody->CreateFixture(&circle, 1);
    world.attach(lost, -1000);

    a->groupID = 40;
    listen(1000040, 1000020);
    listen(1000007, 1000020);
    listen(999000, 1000020);
    for (b2Fixture* f : {own, tagged, lost}) {
        auto r = record(a, b);
        r->thisShape = f;
        // All three records are for the same two actors, so with the pairs kept only the first
        // would be dispatched.
        e().collisionPairs.reset();
        e().handleCollision(a, r);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"1000040,1000020:1>2", "1000007,1000020:1>2", "999000,1000020:1>2"}));
}

TEST_F(EngineCollisionsTest, AListEmptiedByItsListenerIsPruned) {
    listen(3, 5, true);
    step(true);
    // Only the emptied inner entry goes; the outer map for 5 remains. Listening on 3,5 again makes
    // a new list, and the second step calls just that new listener, hence two log entries in all.
    EXPECT_FALSE(e().collisionListeners->get(3).asMap()->exists(5));
    EXPECT_TRUE(e().collisionListeners->get(5).asMap());
    listen(3, 5);
    step(true);
    EXPECT_EQ(log, (std::vector<std::string>{"3,5:1>2", "3,5:1>2"}));
}

// A pair with no list under its keys still counts as dispatched in its
// step: a list made for it later in the step waits for the next one.
TEST_F(EngineCollisionsTest, APairWithoutListsIsDispatchedOncePerStepAllTheSame) {
    // Keys that neither actor has, so the listener table is not empty yet holds nothing for this
    // pair.
    listen(7, 8);
    ASSERT_TRUE(e().collisionPairs);
    e().collisionPairs->clear();
    e().handleCollision(a, record(a, b));
    listen(3, 5);
    e().handleCollision(b, record(b, a));
    e().handleCollision(a, record(a, b));
    EXPECT_TRUE(log.empty());
    // The new step clears the pairs, so the late listener is now reached. Actor b reports first,
    // but the record is still turned to 1>2 because key 3 is a's type.
    step(false);
    EXPECT_EQ(log, (std::vector<std::string>{"3,5:1>2"}));
}

TEST_F(EngineCollisionsTest, WithoutPairBookkeepingEveryCallDispatches) {
    listen(3, 5);
    // With no pair set there is nothing to recognise a repeat by, so the same report twice and its
    // mirror image from b each reach the 3,5 listener.
    e().collisionPairs.reset();
    e().handleCollision(a, record(a, b));
    e().handleCollision(a, record(a, b));
    e().handleCollision(b, record(b, a));
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace

}  // namespace engine_collisions_test
