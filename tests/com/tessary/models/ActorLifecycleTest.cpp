// An actor's life: behaviours attached at construction and started by
// initScripts, pausing, dying, destroying (once, ending its contacts and
// breaking its cycles), its behaviours and values by name, and taking back
// the listeners its scripts put into other lists.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorInstance.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/AngleHolder.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Linear.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace actor_lifecycle_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::PhysicsMode;
using rt::Dynamic;

// Scripts are made from their class name and cannot be handed a fixture, so they and the logging
// listeners write to this shared list. The fixture's constructor empties it for each test.
std::vector<std::string> events;

// An actor behaviour that logs its init and registers a listener on its
// actor's update list, as generated scripts do.
class Counter : public behavior::ActorScript {
public:
    // The parameter types must match those given to constructor() in the registration below,
    // although just the actor is used.
    Counter(int, engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) {}
    void init() override {
        events.push_back("init");
        // One callable serves both calls below. Pushing it makes it run on updates; registering it
        // with its list is what lets the actor take it out again later. The lookup works because
        // the class builder registers onUpdate under this name.
        auto listener = getFieldByName("onUpdate");
        actor->whenUpdatedListeners->push(listener);
        actor->registerListener(actor->whenUpdatedListeners, listener);
    }
    void onUpdate(double, const rt::ArrayPtr&) { events.push_back("updated"); }
    Dynamic ping(const rt::ArrayPtr&) { return "pong"; }
    double speed = 0;
};

// Runs as a static initialiser, before the tests. The class name must be the one given to template
// 5 in the fixture, since the behaviour finds its script by it. The field speed is registered so
// that a tween can set it by name.
const bool registered = rt::ClassBuilder<Counter>("test.lifecycle.Counter", "com.tessary.behavior.ActorScript")
                            .constructor<int, engine::SceneActorPtr, Dynamic>()
                            .method<&Counter::onUpdate>("onUpdate")
                            .method<&Counter::ping>("ping")
                            .field<&Counter::speed>("speed")
                            .done();

// A listener of `arity` arguments that logs its name.
Dynamic logging(const std::string& name, int arity) {
    // The name is captured by copy, because the listener outlives the argument it was made from.
    return Dynamic(rt::makeClosure(name, arity, [name](std::vector<Dynamic>&) {
        events.push_back(name);
        return Dynamic();
    }));
}

// A plain function and not a closure: two function objects made separately over it compare equal,
// which the test of double registration depends on.
Dynamic noop(std::vector<Dynamic>&) { return {}; }

class ActorLifecycleTest : public ::testing::Test {
protected:
    ActorLifecycleTest() {
        events.clear();
        fw::Actuate::reset();
        // Tween time is the fixture's now, so a tween moves just when a test sets now and calls
        // Actuate::update(), and the values come out exact.
        fw::Actuate::setClock([this] { return now; });
        rig.harness.engine->gravityX = rig.harness.engine->gravityY = 0;
        // The id 5 ties things together: typeOf() lists a behaviour under the same id, and that is
        // how each actor made from the type gets a Counter.
        rig.harness.content->templates[5] = std::make_shared<behavior::Behavior>(nullptr, nullptr, 5, "Counter", "test.lifecycle.Counter",
                                                                                  true, false, nullptr, "actor", false);
    }
    ~ActorLifecycleTest() override {
        fw::Actuate::reset();
        // The clock's lambda points to this fixture, so it has to be dropped before the fixture's
        // memory goes.
        fw::Actuate::setClock(nullptr);
    }

    // Group 4 here matches the groupID that actor() passes. The map key "5" and the instance's id
    // both name the fixture's template.
    std::shared_ptr<models::actor::ActorType> typeOf(int mode, bool pausable = true) {
        auto values = rt::Map::make();
        values->set("5", std::make_shared<behavior::BehaviorInstance>(5, rt::Map::make()));
        return std::make_shared<models::actor::ActorType>(7, 0, "Walker", 4, -1, values, models::physics::BodyDefinition{}, mode, true,
                                                          pausable, false);
    }
    std::shared_ptr<Actor> actor(int mode = PhysicsMode::SIMPLE_PHYSICS, bool pausable = true) {
        Actor::Args a;
        a.physicsMode = mode;
        a.groupID = 4;
        a.actorType = typeOf(mode, pausable);
        return rig.make(a);
    }

    testsupport::ActorRig rig;
    double now = 0;
};

// Making the actor creates the script, but init waits for initScripts, which runs the behaviours
// first and the created listeners after them. A created listener can therefore rely on behaviours
// that have started.
TEST_F(ActorLifecycleTest, BehavioursAreAttachedWhenTheActorIsMadeAndStartBeforeTheCreatedListeners) {
    auto a = actor();
    EXPECT_TRUE(a->hasBehavior("Counter"));
    EXPECT_TRUE(events.empty()) << "attached, not started";
    a->whenCreatedListeners->push(logging("created", 1));
    a->initScripts();
    EXPECT_TRUE(a->handlesCollisions);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "created"}));
    // The update reaches the Counter through the listener its init pushed, so this also shows that
    // init ran with a usable actor.
    a->innerUpdate(10, false);
    EXPECT_EQ(events.back(), "updated");
    EXPECT_EQ(a->say("Counter", "ping", nullptr).toString(), "pong");
    a->destroy();
}

// In this mode initScripts runs neither the behaviours' init nor the created listeners, and
// handlesCollisions stays off.
TEST_F(ActorLifecycleTest, AMinimalPhysicsActorRunsNoScriptAndHandlesNoCollisions) {
    auto a = actor(PhysicsMode::MINIMAL_PHYSICS);
    a->whenCreatedListeners->push(logging("created", 1));
    a->initScripts();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a->handlesCollisions);
    a->destroy();
}

TEST_F(ActorLifecycleTest, EnablingEveryBehaviourRunsNoInit) {
    auto a = actor();
    // Disabled before initScripts, so init is passed over then and is still owed when the
    // behaviour is enabled later.
    a->disableBehavior("Counter");
    a->initScripts();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a->isBehaviorEnabled("Counter"));
    // This sets the behaviour to enabled and no more. The init it missed is still to come, and
    // enableBehavior, further down, runs it.
    a->enableAllBehaviors();
    EXPECT_TRUE(a->isBehaviorEnabled("Counter"));
    EXPECT_TRUE(events.empty());
    a->enableBehavior("Counter");
    EXPECT_EQ(events, std::vector<std::string>{"init"}) << "enableBehavior runs an init that never ran";
    a->destroy();
}

TEST_F(ActorLifecycleTest, DyingRunsTheActorsKilledListenersThenItsTypesThenItsGroupsAndTakesItsListenersBack) {
    auto a = actor();
    auto& e = *rig.harness.engine;
    auto group = std::make_shared<models::actor::Group>(4, "Walkers");
    // The engine looks groups up by id, so this key has to be the groupID the actor was made with.
    e.groups->set(4, group);
    // One map serves both kinds of key: the group object here and the actor's type object on the
    // next line.
    e.whenTypeGroupDiesListeners->set(group, rt::Array::of({logging("group", 2)}));
    e.whenTypeGroupDiesListeners->set(a->type, rt::Array::of({logging("type", 2)}));
    a->whenKilledListeners->push(logging("own", 1));
    auto foreign = rt::Array::make();
    foreign->push(logging("foreign", 1));
    // This list does not belong to the actor. Registering the listener with it tells the actor
    // what to take back when it dies.
    a->registerListener(foreign, foreign->get(0));
    EXPECT_EQ(a->getGroup(), group);
    EXPECT_EQ(a->getGroupID(), 4);

    a->die();
    EXPECT_TRUE(a->isDying());
    EXPECT_FALSE(a->isAlive());
    EXPECT_EQ(events, (std::vector<std::string>{"own", "type", "group"}));
    // The foreign listener was removed without being run, which is why "foreign" is not among the
    // events above.
    EXPECT_TRUE(foreign->empty());
    a->destroy();
}

// Registrations are grouped by list: one entry in allListenerReferences for the list, and in the
// same place in allListeners a record of the listeners put into it. Removal finds them by
// equality, one for each registration.
TEST_F(ActorLifecycleTest, AListenerRegisteredTwiceIsRemovedTwiceAndOthersStay) {
    auto a = actor();
    auto foreign = rt::Array::make();
    // Equal callables made apart, as two lookups of one function give.
    Dynamic f(rt::makeFunction("f", 1, &noop));
    Dynamic sameF(rt::makeFunction("f", 1, &noop));
    Dynamic other = logging("other", 1);
    foreign->push(f);
    a->registerListener(foreign, f);
    foreign->push(other);
    foreign->push(sameF);
    a->registerListener(foreign, sameF);
    // Both registrations name the same list, so there is one reference, with two listeners in its
    // record.
    ASSERT_EQ(a->allListenerReferences->length(), 1);
    EXPECT_EQ(a->allListeners->get(0).asArray()->length(), 2);
    a->removeAllListeners();
    // Two of the three entries go. The one left was pushed but not registered, so the actor has no
    // claim on it.
    ASSERT_EQ(foreign->length(), 1);
    EXPECT_TRUE(foreign->get(0) == other);
    EXPECT_TRUE(a->allListenerReferences->empty());
    a->destroy();
}

TEST_F(ActorLifecycleTest, ResettingListenersKeepsTheCreatedListeners) {
    auto a = actor();
    a->whenCreatedListeners->push(logging("created", 1));
    for (const auto& list : {a->whenUpdatedListeners, a->whenDrawingListeners, a->whenKilledListeners, a->mouseOverListeners,
                             a->positionListeners, a->collisionListeners})
        list->push(logging("x", 1));
    // The counts are given values other than 0, so that the checks below prove they were reset and
    // not just left alone.
    a->positionListenerCount = a->collisionListenerCount = 3;
    a->registerListener(rt::Array::make(), logging("y", 1));
    a->resetListeners();
    // The created listeners are the one list spared; the others, the registration records and both
    // counts are emptied.
    EXPECT_EQ(a->whenCreatedListeners->length(), 1);
    for (const auto& list : {a->whenUpdatedListeners, a->whenDrawingListeners, a->whenKilledListeners, a->mouseOverListeners,
                             a->positionListeners, a->collisionListeners, a->allListenerReferences})
        EXPECT_TRUE(list->empty());
    EXPECT_EQ(a->allListeners->size(), 0);
    EXPECT_EQ(a->positionListenerCount, 0);
    EXPECT_EQ(a->collisionListenerCount, 0);
    a->destroy();
}

// Records of an ended life serve the next registrations emptied; a record
// that something else holds is neither emptied nor reused.
TEST_F(ActorLifecycleTest, ListenerRecordsOfAnEndedLifeServeTheNextOneEmpty) {
    auto a = actor();
    auto list = rt::Array::make(), other = rt::Array::make();
    Dynamic old = logging("old", 1), held = logging("held", 1), fresh = logging("fresh", 1);
    a->registerListener(list, old);
    a->registerListener(other, held);
    // Index 1 is the record made for the second list. Holding it here plays the part of a script
    // that keeps one, which must stop the actor from emptying or reusing it.
    const rt::ArrayPtr kept = a->allListeners->get(1).asArray();
    // The order matters: first the listeners are taken out of their lists with the help of the
    // records, then the records are cleared for the next life.
    a->removeAllListeners();
    a->resetListeners();
    ASSERT_EQ(kept->length(), 1) << "a record a script holds was emptied";

    std::set<const void*> places;
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        a->registerListener(list, fresh);
        a->registerListener(other, fresh);
        ASSERT_EQ(a->allListeners->size(), 2);
        for (int i = 0; i < 2; ++i) {
            const rt::ArrayPtr record = a->allListeners->get(i).asArray();
            ASSERT_TRUE(record);
            ASSERT_EQ(record->length(), 1);
            EXPECT_TRUE(record->get(0) == fresh);
            EXPECT_NE(record, kept);
            places.insert(record.get());
        }
        a->removeAllListeners();
        a->resetListeners();
        EXPECT_EQ(a->allListeners->size(), 0);
    }
    // Three lives with two records each give six insertions but just two different addresses, so
    // the same two records served each time.
    EXPECT_EQ(places.size(), 2u) << "each life made its records anew";
    EXPECT_TRUE(kept->get(0) == held);
    a->destroy();
}

// A new life's registrations take the entries of the lives before (no
// more entries than the busiest life needed) and hold only its listeners.
TEST_F(ActorLifecycleTest, ListenerEntriesOfEndedLivesServeTheNextWithoutTheirListeners) {
    auto a = actor();
    const std::vector<rt::ArrayPtr> lists{rt::Array::make(), rt::Array::make(), rt::Array::make()};
    std::size_t most = 0;
    // Null in the first life, so the check for an earlier listener has something to differ from
    // there too.
    Dynamic before;
    int life = 0;
    // The lives need 2, 1, 3, 3 and 2 lists. This goes below the first life's use, then above it,
    // and back down, so both reuse and growth are covered.
    for (std::size_t used : {2u, 1u, 3u, 3u, 2u}) {
        SCOPED_TRACE(life);
        const Dynamic own = logging("life " + std::to_string(life++), 1);
        for (std::size_t i = 0; i < used; ++i) {
            lists[i]->push(own);
            a->registerListener(lists[i], own);
        }
        most = std::max(most, used);
        ASSERT_EQ(a->allListeners->size(), static_cast<int>(used));
        // Entries in use and entries set aside add up to the busiest life so far. In the second
        // life that is 1 + 1 = 2; the third needs 3 and adds just one.
        EXPECT_EQ(a->allListeners->size() + a->allListeners->keptEntries(), most) << "an entry was made anew";
        for (std::size_t i = 0; i < used; ++i) {
            const rt::ArrayPtr record = a->allListeners->get(static_cast<int>(i)).asArray();
            ASSERT_TRUE(record);
            ASSERT_EQ(record->length(), 1);
            EXPECT_TRUE(record->get(0) == own);
            EXPECT_FALSE(record->get(0) == before) << "an earlier life's listener stayed";
        }
        for (const rt::ArrayPtr& list : lists) EXPECT_LE(list->length(), 1) << "an earlier life's listener stayed in its list";
        before = own;
        a->removeAllListeners();
        a->resetListeners();
        for (const rt::ArrayPtr& list : lists) EXPECT_TRUE(list->empty());
        EXPECT_EQ(a->allListeners->size(), 0);
    }
    a->destroy();
}

TEST_F(ActorLifecycleTest, ActorValues) {
    auto a = actor();
    a->setActorValue("On Ground?", true);
    a->setActorValue("Nothing", Dynamic());
    EXPECT_TRUE(a->getActorValue("On Ground?").toBool());
    EXPECT_TRUE(a->hasActorValue("On Ground?").toBool());
    // A value stored as null counts as absent, but the answer is still a real false, which the
    // next check tells apart from no answer.
    EXPECT_FALSE(a->hasActorValue("Nothing").toBool()) << "stored with null";
    EXPECT_TRUE(a->hasActorValue("Nothing").isBool());
    // Without a registry, storing does nothing and reading gives null, both without a throw.
    a->registry = nullptr;
    a->setActorValue("x", 1);
    EXPECT_TRUE(a->getActorValue("x").isNull());
    EXPECT_TRUE(a->hasActorValue("x").isNull()) << "no answer without a registry";
    a->destroy();
}

// The move covers 100 in one second. A pausable actor stands at 0 after the first half second and
// reaches 50 after the second. For the other type the pause is refused, so it is at 50 and then at
// 100.
TEST_F(ActorLifecycleTest, PausingHoldsTheActorsTweensOnlyForAPausableType) {
    for (bool pausable : {true, false}) {
        SCOPED_TRACE(pausable ? "pausable" : "not pausable");
        now = 0;
        auto a = actor(PhysicsMode::SIMPLE_PHYSICS, pausable);
        a->moveTo(100, 0, 1);
        a->pause();
        EXPECT_EQ(a->isPaused(), pausable);
        now = 0.5;
        fw::Actuate::update();
        EXPECT_EQ(a->tweenLoc->x, pausable ? 0 : 50);
        a->unpause();
        EXPECT_FALSE(a->isPaused());
        now = 1;
        fw::Actuate::update();
        EXPECT_EQ(a->tweenLoc->x, pausable ? 50 : 100);
        a->destroy();
    }
}

TEST_F(ActorLifecycleTest, PausingHoldsTheTweensOfItsBehavioursScriptsToo) {
    auto a = actor();
    a->initScripts();
    // The tween has to run on the script object itself, so the test takes it out of the actor's
    // behaviour list; the Counter is at index 0.
    auto script = std::dynamic_pointer_cast<Counter>(a->behaviors->behaviors.at(0)->script);
    ASSERT_TRUE(script);
    auto holder = std::make_shared<models::actor::AngleHolder>();
    fw::TweenOptions linear;
    // Linear, so that half the time gives exactly half the value.
    linear.ease = fw::Linear::easeNone();
    fw::Actuate::tween(script, 1, fw::TweenProperties{{"speed", 100.0}}, linear);
    // A control: this object has nothing to do with the actor, so pausing the actor must not hold
    // its tween.
    fw::Actuate::tween(holder, 1, fw::TweenProperties{{"angle", 100.0}}, linear);
    a->pause();
    now = 0.5;
    fw::Actuate::update();
    EXPECT_EQ(script->speed, 0);
    EXPECT_EQ(holder->angle, 50) << "a tween of something else runs on";
    a->unpause();
    now = 1;
    fw::Actuate::update();
    EXPECT_EQ(script->speed, 50) << "on from where it stood";
    a->destroy();
}

TEST_F(ActorLifecycleTest, DestroyActsOnceEndsTheBodysContactsAndRemovesIt) {
    // The world has to exist before the actors, because their bodies are made in it.
    rig.makeWorld();
    auto make = [&](double x) {
        Actor::Args args;
        args.x = x;
        args.bodyDef.emplace();
        args.bodyDef->def.type = b2_dynamicBody;
        return rig.make(args);
    };
    auto a = make(0);
    auto b = make(5);
    // Box2D makes its contacts during a step, so without this one the overlapping bodies would
    // have none to end.
    rig.world->world().Step(0.01f, 3, 3);
    ASSERT_NE(a->body->GetContactList(), nullptr);
    const int bodies = rig.world->world().GetBodyCount();
    // Leaves a tween running, so that the tween count of 0 below shows destroy stopped it.
    a->moveTo(100, 100, 1);
    a->destroy();
    // Ended through the listener before the body went (Box2D ends it once
    // more as it destroys the body).
    const int ended = rig.ends.ended;
    EXPECT_GE(ended, 1);
    EXPECT_EQ(rig.world->world().GetBodyCount(), bodies - 1);
    EXPECT_EQ(b->body->GetContactList(), nullptr);
    EXPECT_EQ(a->body, nullptr);
    EXPECT_EQ(fw::Actuate::tweenCount(), 0);
    EXPECT_TRUE(a->destroyed);
    // The actor object is still held by this test, so these null members were let go by destroy
    // itself and not by a destructor.
    EXPECT_FALSE(a->whenUpdatedListeners || a->registry || a->allListeners || a->animationMap);
    EXPECT_TRUE(a->behaviors->destroyed());
    // The second call must change nothing: no further contact ended and no further body removed,
    // although body is already null.
    a->destroy();
    EXPECT_EQ(rig.ends.ended, ended);
    EXPECT_EQ(rig.world->world().GetBodyCount(), bodies - 1);
    b->destroy();
}

TEST_F(ActorLifecycleTest, DestroyFlagsTheSimpleRecordsAndTheirMirrorsRemoved) {
    auto a = actor();
    auto partner = actor();
    auto record = std::make_shared<models::actor::Collision>();
    // switchData fills the new record as the other actor's view of the same collision and ties it
    // to the first one. Each is then stored under the other actor's ID, as a real collision would
    // have it.
    auto mirror = record->switchData(std::make_shared<models::actor::Collision>());
    partner->simpleCollisions->set(a->ID, mirror);
    a->simpleCollisions->set(partner->ID, record);
    a->destroy();
    EXPECT_TRUE(record->remove);
    // The mirror sits in the partner's map, so the partner learns that the collision is over
    // although it was not destroyed itself.
    EXPECT_TRUE(mirror->remove);
    partner->destroy();
}

TEST_F(ActorLifecycleTest, DestroyBreaksTheCyclesOfTheActorItsScriptsAndTheirListeners) {
    // Weak pointers, declared outside the block, so that they can be asked after the last strong
    // one is gone.
    std::weak_ptr<Actor> gone;
    std::weak_ptr<behavior::Script> script;
    {
        auto a = actor();
        a->initScripts();
        // Three long tweens are still running when the actor is destroyed. If one of them went on
        // holding it, the actor would outlive the block.
        a->moveTo(1, 1, 10);
        a->spinTo(1, 10);
        a->fadeTo(0, 10);
        gone = a;
        script = a->behaviors->behaviors.at(0)->script;
        a->destroy();
        // A destroyed actor still has to answer calls by name: null or false, without a throw.
        EXPECT_TRUE(a->say("Counter", "ping", nullptr).isNull());
        EXPECT_TRUE(a->shout("ping", nullptr).isNull());
        EXPECT_FALSE(a->hasBehavior("Counter"));
    }
    // By now the block's own pointer is gone. A script holds its actor and the actor its
    // behaviours, so one link left in that ring would keep both alive.
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(script.expired());
}

}  // namespace

}  // namespace actor_lifecycle_test
