/*
 * Drives an Engine through an actor's whole life, from creation through parking, reuse and removal
 * to lookup by ID, type, group or name. The fixture starts the engine with a recording factory and
 * registers two groups, so no real actors are needed. Tests then go mostly through make,
 * recycleActor and reuse, all of which work on the engine's per-type pool. What happened is read
 * from the factory's requests, the calls stored on each fake and a log filled by listeners, which
 * makes order as checkable as the result.
 */
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/scene/ActorInstance.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/RecordingActorFactory.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine_actors_test {

using com::tessary::Engine;
using com::tessary::models::actor::ActorType;
using com::tessary::models::actor::Group;
using testsupport::FakeActor;

namespace {

// The defaults put the actor in group 4, which the fixture registers. Tests override physicsMode
// to compare kinds of actor: 2 joins no group, and 0 is used with a Box2D body.
std::shared_ptr<ActorType> makeType(int id, int groupID = 4, int physicsMode = 1, int spriteID = 90) {
    return std::make_shared<ActorType>(id, 0, "Type" + std::to_string(id), groupID, spriteID, nullptr,
                                       com::tessary::models::physics::BodyDefinition{}, physicsMode, true, false, false);
}

class EngineActorsTest : public ::testing::Test {
protected:
    EngineActorsTest() : harness(false) {
        // The factory has to be in place before start(), because starting the scene already asks
        // it for an actor.
        harness.actors = factory;
        harness.start();
        // Only what the tests make: not the scene's camera.
        factory->requests.clear();
        group4 = std::make_shared<Group>(4, "Heroes");
        group3 = std::make_shared<Group>(3, "Actors");
        e().groups->set(4, group4);
        e().groups->set(3, group3);
        // Group 3 is deliberately absent from the name map, yet the engine returns it for names it
        // doesn't know, as the lookup test checks.
        e().reverseGroups->set("Heroes", group4);
    }
    Engine& e() { return *harness.engine; }
    // The unchecked cast holds because the harness's factory supplies FakeActor objects. A null
    // result stays null through it.
    std::shared_ptr<FakeActor> make(const std::shared_ptr<ActorType>& type, double x = 0, double y = 0) {
        return std::static_pointer_cast<FakeActor>(e().createActorOfType(type, x, y, 0));
    }
    // Returns a parked actor of the type if the pool has one. Otherwise the engine creates a new
    // one, which shows up as another factory request.
    std::shared_ptr<FakeActor> reuse(const std::shared_ptr<ActorType>& type, double x = 0, double y = 0) {
        return std::static_pointer_cast<FakeActor>(e().getRecycledActorOfTypeOnLayer(type, x, y, 0));
    }
    // A listener that logs `name` and the actor's ID.
    rt::ArrayPtr logging(const std::string& name) {
        // The closure captures the fixture, so it must not be called after the test ends. It takes
        // two arguments but reads just the first, the actor, so the same helper serves type and
        // group listeners.
        return rt::Array::of({rt::makeClosure(name, 2, [this, name](std::vector<rt::Dynamic>& a) {
            log.push_back(name + " " + std::to_string(a[0].as<com::tessary::engine::SceneActor>()->ID));
            return rt::Dynamic();
        })});
    }

    std::shared_ptr<testsupport::RecordingActorFactory> factory = std::make_shared<testsupport::RecordingActorFactory>();
    testsupport::EngineHarness harness;
    std::shared_ptr<Group> group4, group3;
    std::vector<std::string> log;
};

// With two of three actors parked, the first two requests are served from the pool and the third
// needs a new actor: four factory requests in all. The pool also counts four, since it lists live
// actors alongside parked ones, and the live first actor is passed over.
TEST_F(EngineActorsTest, RecycledActorsAreHandedOutInPoolOrderThenNewOnes) {
    auto type = makeType(7);
    auto first = make(type), second = make(type), third = make(type);
    e().recycleActor(second);
    e().recycleActor(third);

    EXPECT_EQ(reuse(type), second);
    EXPECT_EQ(reuse(type), third);
    auto fresh = reuse(type);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(factory->requests.size(), 4u);
    EXPECT_EQ(e().getRecycledActorsOfType(type)->length(), 4);
    // Reuse makes the actor findable by ID again; while parked, the same lookup gives null.
    EXPECT_EQ(e().getActor(second->ID), second);
}

TEST_F(EngineActorsTest, TheFirstParkedInPoolOrderIsReusedWhateverTheOrderTheyWereParkedIn) {
    auto type = makeType(7), otherType = makeType(8);
    auto first = make(type), second = make(type), other = make(otherType), third = make(type);
    e().recycleActor(third);
    e().recycleActor(other);
    e().recycleActor(first);

    EXPECT_EQ(reuse(type), first);
    EXPECT_EQ(reuse(type), third);
    EXPECT_EQ(reuse(otherType), other);
    // First and third are live again by now, so second is the one parked actor left, although it
    // comes before third in the pool.
    e().recycleActor(second);
    EXPECT_EQ(reuse(type), second);
}

TEST_F(EngineActorsTest, ActorIdsFollowTheElementIdAndNextId) {
    struct Case {
        int elementID, nextBefore, wantID, wantNext;
    };
    // Element ID 100000000 is not kept: nextID goes from 41 to 42 and the actor gets 42. An
    // ordinary element ID is kept, and nextID is raised to it if lower (10 becomes 57) but never
    // lowered (20 stays 20 for element 5).
    for (Case c : {Case{100000000, 41, 42, 42}, Case{57, 10, 57, 57}, Case{5, 20, 5, 20}}) {
        e().nextID = c.nextBefore;
        auto ai = std::make_shared<com::tessary::models::scene::ActorInstance>();
        ai->elementID = c.elementID;
        ai->actorType = makeType(7);
        ai->groupID = 4;
        auto actor = e().createActor(ai);
        ASSERT_TRUE(actor);
        EXPECT_EQ(actor->ID, c.wantID) << c.elementID;
        EXPECT_EQ(e().nextID, c.wantNext) << c.elementID;
        EXPECT_EQ(e().getActor(c.wantID), actor);
        EXPECT_EQ(harness.scripts->lastCreatedActor, actor);
    }
}

TEST_F(EngineActorsTest, NewActorsArePlacedAtWholePixelsAndReusedOnesExactly) {
    auto type = makeType(7);
    auto actor = make(type, 10.7, -3.5);
    ASSERT_EQ(factory->requests.size(), 1u);
    // Fractions are cut off toward zero: 10.7 gives 10 where rounding would give 11, and -3.5
    // gives -3 where rounding down would give -4.
    EXPECT_EQ(factory->requests[0].x, 10);
    EXPECT_EQ(factory->requests[0].y, -3);
    EXPECT_EQ(factory->requests[0].width, -1);
    EXPECT_EQ(factory->requests[0].type, type);

    e().recycleActor(actor);
    EXPECT_EQ(actor->realX, Engine::PARKED);
    // Cleared after parking, so the list compared below holds just the calls made by the reuse.
    actor->calls.clear();
    const int life = actor->life;
    ASSERT_EQ(reuse(type, 10.7, -3.5), actor);
    EXPECT_EQ(actor->life, life + 1) << "a new life";
    EXPECT_EQ(actor->realX, 10.7);
    EXPECT_EQ(actor->realY, -3.5);
    EXPECT_TRUE(actor->isAlive());
    EXPECT_TRUE(actor->registry && actor->registry->size() == 0);
    // Whatever was put on the parked actor goes before its new life starts.
    const std::vector<std::string> want{"removeAllListeners", "resetListeners", "switchToDefaultAnimation", "enableAllBehaviors",
                                        "enableActorDrawing", "setXY(10.7,-3.5)", "setAngle(0)", "setAlpha(1)", "initScripts"};
    EXPECT_EQ(actor->calls, want);
}

TEST_F(EngineActorsTest, PlacementAngleTurnsAboutTheCentreAndScaleGrows) {
    // The hook has to be set before createActor, since the engine reads the fake's size and origin
    // while placing it.
    factory->onCreate = [](FakeActor& a) {
        a.originOffset = true;
        a.originX = 3, a.originY = 5;
        a.cacheWidth = 41, a.cacheHeight = 20;
    };
    auto ai = std::make_shared<com::tessary::models::scene::ActorInstance>();
    ai->elementID = 9;
    ai->actorType = makeType(7);
    ai->angle = 90;
    ai->scaleX = 2;
    auto actor = std::static_pointer_cast<FakeActor>(e().createActor(ai));
    // The origin moves to the centre in whole pixels (41 / 2 gives 20, 20 / 2 gives 10), the turn
    // happens there, and the old origin (3,5) is put back. Without that last step later turns
    // would use the wrong pivot. The scaleY left unset arrives as 1.
    const std::vector<std::string> want{"setOriginPoint(20,10)", "setAngle(90)", "setOriginPoint(3,5)", "growTo(2,1)", "internalUpdate"};
    EXPECT_EQ(actor->calls, want);
    EXPECT_EQ(actor->name, "Type7");
}

TEST_F(EngineActorsTest, LookupsByIdTypeAndGroup) {
    auto type = makeType(7);
    auto actor = make(type);
    e().recycleActor(actor);
    // Parking hides an actor from lookup by ID, but its type list and its group still hold it.
    EXPECT_EQ(e().getActor(actor->ID), nullptr);
    ASSERT_EQ(e().getActorsOfType(type)->length(), 1);
    EXPECT_EQ(e().getActorsOfType(type)->get(0).as<FakeActor>(), actor);
    EXPECT_EQ(group4->list().size(), 1u);

    auto minimal = make(makeType(8, 4, 2));
    EXPECT_EQ(group4->list().size(), 1u) << "a minimal-physics actor joins no group";
    EXPECT_TRUE(e().getActor(minimal->ID));

    EXPECT_EQ(e().getGroupByName("Heroes"), group4);
    EXPECT_EQ(e().getGroupByName("Nobody"), group3);
    // The ID -1000 together with an actor means that actor's own group. An unknown ID, as in the
    // next check, gives null, with no fallback like the one for names.
    EXPECT_EQ(e().getGroup(-1000, actor), group4);
    EXPECT_EQ(e().getGroup(12), nullptr);

    rt::TraceCapture traces;
    // A null type gives an empty array rather than null, so callers can loop over the result;
    // creation gives a null actor. Both leave a trace.
    EXPECT_EQ(e().getActorsOfType(nullptr)->length(), 0);
    EXPECT_EQ(e().createActorOfType(nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Error: getActorsOfType was passed a null type",
                                                        "Tried to create actor with null or invalid type."}));
}

TEST_F(EngineActorsTest, RecyclingDropsTheActorsTasksAndRunsListenersOnce) {
    auto type = makeType(7);
    auto actor = make(type);
    auto other = make(type);
    auto noop = rt::makeClosure("noop", 0, [](std::vector<rt::Dynamic>&) { return rt::Dynamic(); });
    // The actor owns two tasks in a row, so removal that skips an entry after erasing one would
    // leave a task behind. The other actor's task must survive.
    for (auto owner : {actor, actor, other})
        e().addTask(std::make_shared<com::tessary::behavior::TimedTask>(noop, 100, false, owner));
    e().whenTypeGroupDiesListeners->set(type, logging("type dies"));
    actor->whenKilledListeners = rt::Array::of({rt::makeClosure("killed", 1, [this](std::vector<rt::Dynamic>&) {
        log.push_back("killed");
        return rt::Dynamic();
    })});

    e().recycleActor(actor);
    // Recycling an already parked actor has no further effect: the log below has one entry per
    // listener, with the actor's own before the type's.
    e().recycleActor(actor);
    EXPECT_EQ(log, (std::vector<std::string>{"killed", "type dies " + std::to_string(actor->ID)}));
    ASSERT_EQ(e().tasks.size(), 1u);
    EXPECT_EQ(e().tasks[0]->actor, other);
    EXPECT_TRUE(actor->recycled);
    EXPECT_EQ(actor->colX, Engine::PARKED);
}

TEST_F(EngineActorsTest, RemovedActorsStayInThePoolAndAreNeverHandedOut) {
    auto type = makeType(7);
    auto actor = make(type);
    actor->dead = true;
    e().removeActor(actor);
    EXPECT_TRUE(actor->destroyed);
    EXPECT_EQ(e().getActor(actor->ID), nullptr);
    EXPECT_EQ(e().getActorsOfType(type)->length(), 0);
    EXPECT_TRUE(group4->list().empty());
    // Removal leaves the destroyed actor in its pool, so reuse has to skip it and create another.
    EXPECT_EQ(e().getRecycledActorsOfType(type)->length(), 1);
    EXPECT_NE(reuse(type), actor);

    // optimizePool takes the parked ones out of the pools for good.
    auto parked = make(type);
    e().recycleActor(parked);
    e().optimizePool();
    EXPECT_TRUE(parked->destroyed);
    EXPECT_EQ(e().getRecycledActorsOfType(type)->indexOf(parked), -1);
    EXPECT_NE(reuse(type), parked);
}

TEST_F(EngineActorsTest, TypeListenersRunBeforeGroupListeners) {
    auto type = makeType(7);
    // Group listeners are registered first on purpose, so the expected order can't come from the
    // order of registration. Types and groups are keys in the same map.
    e().whenTypeGroupCreatedListeners->set(group4, logging("group created"));
    e().whenTypeGroupCreatedListeners->set(type, logging("type created"));
    e().whenTypeGroupDiesListeners->set(group4, logging("group dies"));
    e().whenTypeGroupDiesListeners->set(type, logging("type dies"));
    auto actor = make(type);
    e().recycleActor(actor);
    // Reuse counts as a creation for listeners: both fire again, with the same actor ID as before.
    reuse(type);
    const std::string id = std::to_string(actor->ID);
    EXPECT_EQ(log, (std::vector<std::string>{"type created " + id, "group created " + id, "type dies " + id, "group dies " + id,
                                             "type created " + id, "group created " + id}));
}

TEST_F(EngineActorsTest, ASpriteIdNamingAnotherResourceGivesAnActorWithoutSprite) {
    // ID 90 names a resource of another kind, 91 a real sprite, and 92 nothing. The first and last
    // both give an actor with a null sprite, but just the first is traced, hence a single message.
    harness.content->resources[90] = std::make_shared<com::tessary::models::Sound>();
    harness.content->resources[91] = std::make_shared<com::tessary::models::actor::Sprite>(91, 0, "Hero", 0, false);
    rt::TraceCapture traces;
    EXPECT_TRUE(make(makeType(7, 4, 1, 90)));
    EXPECT_TRUE(make(makeType(8, 4, 1, 91)));
    EXPECT_TRUE(make(makeType(9, 4, 1, 92)));
    ASSERT_EQ(factory->requests.size(), 3u);
    EXPECT_EQ(factory->requests[0].sprite, nullptr);
    EXPECT_EQ(factory->requests[1].sprite, harness.content->resources[91]);
    EXPECT_EQ(factory->requests[2].sprite, nullptr);
    ASSERT_EQ(traces.texts().size(), 1u);
    EXPECT_NE(traces.texts()[0].find("is not a sprite"), std::string::npos);
}

TEST_F(EngineActorsTest, RecyclingARigidActorSwitchesItsBodyOffInTheWorld) {
    auto world = std::make_shared<com::tessary::engine::Box2DWorld>(b2Vec2(0, 0), b2AABB{b2Vec2(0, 0), b2Vec2(0, 0)});
    e().world = world;
    // Gives each fake a real body in this world, so the engine's switching can be checked against
    // Box2D itself.
    factory->onCreate = [&](FakeActor& a) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        a.b2body = world->world().CreateBody(&def);
    };
    struct Ends final : b2ContactListener {
        void EndContact(b2Contact*) override { ++count; }
        int count = 0;
    } ends;
    world->setContactListener(&ends);
    b2CircleShape circle;
    circle.m_radius = 1;
    auto type = makeType(7, 4, 0);
    auto actor = make(type);
    auto neighbour = make(type);
    actor->b2body->CreateFixture(&circle, 1);
    neighbour->b2body->CreateFixture(&circle, 1);
    // Box2D finds contacts during a step. The two circles overlap at the origin, so this step
    // creates the contact that recycling then ends.
    world->step(0.01, 3, 3);
    // Counted before recycling, to show that the body is disabled and kept for reuse rather than
    // destroyed.
    const int bodies = world->world().GetBodyCount();
    e().recycleActor(actor);
    // Ended once by the recycling, once more by Box2D switching the body off.
    EXPECT_EQ(ends.count, 2);
    // The engine holds the world beyond this scope while the listener is a local, so it is
    // detached before it goes away.
    world->setContactListener(nullptr);
    EXPECT_FALSE(actor->b2body->IsEnabled());
    EXPECT_EQ(world->world().GetBodyCount(), bodies);
    ASSERT_EQ(reuse(type, 30, 40), actor);
    EXPECT_TRUE(actor->b2body->IsEnabled());
    EXPECT_TRUE(actor->b2body->IsAwake());
    EXPECT_EQ(actor->colX, 30);
    EXPECT_EQ(actor->colY, 40);
}

// Engine methods are also callable through their names with dynamic arguments. Instance methods
// are fetched from the engine object, static ones from the class registry, where 25 converts to
// 2.5.
TEST_F(EngineActorsTest, ActorOperationsAreReachableByName) {
    auto type = makeType(7);
    std::vector<rt::Dynamic> args = {rt::Dynamic(type), 4.0, 5.0, 0};
    auto made = e().getFieldByName("createActorOfType").asFunction()->call(args).as<FakeActor>();
    ASSERT_TRUE(made);
    std::vector<rt::Dynamic> byID = {made->ID};
    EXPECT_EQ(e().getFieldByName("getActor").asFunction()->call(byID).as<FakeActor>(), made);
    std::vector<rt::Dynamic> byName = {"Heroes"};
    EXPECT_EQ(e().getFieldByName("getGroupByName").asFunction()->call(byName).as<Group>(), group4);
    const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass("com.tessary.Engine");
    ASSERT_NE(info, nullptr);
    rt::FunctionPtr units = info->getStaticFunction("toPhysicalUnits");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->call({rt::Dynamic(25.0)}).toFloat(), 2.5);
}

TEST_F(EngineActorsTest, DeferredActorsAreRecordedOnly) {
    auto type = makeType(7);
    // Starts from a fresh list, so the length of 1 comes from this call alone. The factory must
    // see no request, as nothing is built yet.
    e().actorsToCreateInNextScene = rt::Array::make();
    e().createActorInNextScene(type, 5, 6, 3);
    EXPECT_EQ(e().actorsToCreateInNextScene->length(), 1);
    EXPECT_TRUE(factory->requests.empty());
}

}  // namespace

}  // namespace engine_actors_test
