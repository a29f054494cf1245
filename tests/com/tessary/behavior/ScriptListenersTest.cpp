// Listener registration by name: where each operation puts its function,
// the record an actor script leaves on its own actor, null targets, keyed
// and paired lists, and the group a collision handler sees.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/event/EventMaster.h"
#include "com/tessary/event/NativeListener.h"
#include "com/tessary/event/TessaryEvent.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/physics/BodyData.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/RecordingActorFactory.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace script_listeners_test {

namespace {

using namespace com::tessary::behavior;
using com::tessary::Engine;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::Group;
using rt::Dynamic;
using testsupport::EngineHarness;
using testsupport::FakeActor;

// A minimal actor script. It inherits the constructor that takes the actor, which the fixture uses
// to tie it to its own actor.
class Walker : public ActorScript {
public:
    using ActorScript::ActorScript;
};
// A minimal scene script, which has no actor of its own to record registrations on.
class Level : public SceneScript {};

// The lambda runs during static initialization, so both classes are registered before a test
// starts. Each names its script base class as parent.
const bool registered = [] {
    rt::ClassBuilder<Walker>("test.listeners.Walker", "com.tessary.behavior.ActorScript").done();
    rt::ClassBuilder<Level>("test.listeners.Level", "com.tessary.behavior.SceneScript").done();
    return true;
}();

// Makes a new closure at each call, so that a test can follow one particular function through the
// lists by comparing it.
rt::FunctionPtr listener(const std::string& name) {
    return rt::makeClosure(name, 0, [](std::vector<Dynamic>&) { return Dynamic(); });
}

// Counts how often f stands in the list, so repeats show up as 2 or more. A null list gives 0,
// which lets a test ask about a list that has not been made.
int count(const rt::ArrayPtr& list, const Dynamic& f) {
    if (!list) return 0;
    int n = 0;
    for (const Dynamic& item : list->items()) n += item == f;
    return n;
}

class ScriptListeners : public ::testing::Test {
protected:
    // The walker is built on actor 1, so own is where its registrations are recorded, and actor 2
    // serves as a foreign target. Groups 4 and 6 are the ones that the group tests expect to get
    // back from the engine.
    void SetUp() override {
        ScriptEngineLink().setEngine(h.engine.get());
        own = h.addActor(1);
        other = h.addActor(2);
        walker = std::make_shared<Walker>(own);
        level = std::make_shared<Level>();
        walkerBehavior = attach(walker, "scripts.Design_7_7_Walker");
        levelBehavior = attach(level, "scripts.SceneEvents_1");
        h.engine->groups->set(4, std::make_shared<Group>(4, "Players"));
        h.engine->groups->set(6, std::make_shared<Group>(6, "Tiles"));
    }
    // Both are statics that outlive the fixture. Resetting them here also covers a test that
    // stopped half way, so that simple physics mode or the link to this engine does not leak into
    // the next test.
    void TearDown() override {
        Engine::NO_PHYSICS = false;
        Script::engine.reset();
    }
    // Links script and behavior in both directions. The class name given here is what the error
    // traces print, as the test with null targets shows.
    BehaviorPtr attach(const ScriptPtr& script, const std::string& classname) {
        auto b = std::make_shared<Behavior>(nullptr, nullptr, 7, "Walker", classname, true, false, nullptr, "actor", false);
        b->script = script;
        script->wrapper = b;
        return b;
    }
    // Calls the script's member of that name as scripts do, by name.
    static void call(const ScriptPtr& script, const std::string& name, std::vector<Dynamic> args) {
        // Looks the member up by name and calls it with the arguments as a list, so missing
        // optional arguments and wrong names show up as they would for a script. A failed ASSERT
        // leaves just this helper, and the calling test goes on.
        rt::FunctionPtr member = script->getFieldByName(name).asFunction();
        ASSERT_TRUE(member) << name;
        member->call(args);
    }
    // True when one record on the walker's actor pairs this very list with this function. Finding
    // the two in separate records is not enough.
    bool ownRecorded(const rt::ArrayPtr& list, const Dynamic& f) const {
        for (const auto& [l, fn] : own->registered)
            if (l == list && fn == f) return true;
        return false;
    }

    // Declared first and so destroyed last: the engine outlives the actors, scripts and behaviors
    // below.
    EngineHarness h;
    std::shared_ptr<FakeActor> own, other;
    std::shared_ptr<Walker> walker;
    std::shared_ptr<Level> level;
    BehaviorPtr walkerBehavior, levelBehavior;
};

// Runs the operations through one table. For each row the function must stand once on the expected
// list and be recorded on the walker's own actor, even when the list belongs to another actor, a
// region or the engine.
TEST_F(ScriptListeners, EachOperationPutsItsFunctionOnItsListAndTheActorScriptRecordsIt) {
    auto region = std::make_shared<testsupport::FakeRegion>();
    auto sound = std::make_shared<com::tessary::models::Sound>();
    auto group = h.engine->getGroup(4);
    Engine& e = *h.engine;
    // One operation by name, the arguments that come before its function, and the way to find the
    // list it should fill.
    struct Row {
        const char* operation;
        std::vector<Dynamic> target;  // the arguments before the function
        // A function and not a list, because the keyed lists do not exist until the operation has
        // run. It is called after the registration.
        std::function<rt::ArrayPtr()> list;
    };
    // A null target in the update and drawing rows stands for the script's own actor.
    // addSoundListener appears twice because its target picks the table: a Sound goes to
    // soundListeners, a number such as 3 to channelListeners.
    const std::vector<Row> rows = {
        {"addWhenCreatedListener", {other}, [&] { return other->whenCreatedListeners; }},
        {"addWhenKilledListener", {other}, [&] { return other->whenKilledListeners; }},
        {"addWhenUpdatedListener", {Dynamic()}, [&] { return own->whenUpdatedListeners; }},
        {"addWhenUpdatedListener", {other}, [&] { return other->whenUpdatedListeners; }},
        {"addWhenDrawingListener", {Dynamic()}, [&] { return own->whenDrawingListeners; }},
        {"addActorEntersRegionListener", {region}, [&] { return region->whenActorEntersListeners; }},
        {"addActorExitsRegionListener", {region}, [&] { return region->whenActorExitsListeners; }},
        {"addActorPositionListener", {other}, [&] { return other->positionListeners; }},
        {"addActorTypeGroupPositionListener", {1000004}, [&] { return e.typeGroupPositionListeners->get(1000004).asArray(); }},
        {"addCollisionListener", {other}, [&] { return other->collisionListeners; }},
        {"addKeyStateListener", {"Jump"}, [&] { return e.whenKeyPressedListeners->get("Jump").asArray(); }},
        {"addAnyKeyPressedListener", {}, [&] { return e.whenAnyKeyPressedListeners; }},
        {"addAnyKeyReleasedListener", {}, [&] { return e.whenAnyKeyReleasedListeners; }},
        {"addAnyGamepadPressedListener", {}, [&] { return e.whenAnyGamepadPressedListeners; }},
        {"addAnyGamepadReleasedListener", {}, [&] { return e.whenAnyGamepadReleasedListeners; }},
        {"addMousePressedListener", {}, [&] { return e.whenMousePressedListeners; }},
        {"addMouseReleasedListener", {}, [&] { return e.whenMouseReleasedListeners; }},
        {"addMouseMovedListener", {}, [&] { return e.whenMouseMovedListeners; }},
        {"addMouseDraggedListener", {}, [&] { return e.whenMouseDraggedListeners; }},
        {"addMouseOverActorListener", {other}, [&] { return other->mouseOverListeners; }},
        {"addPauseListener", {}, [&] { return e.whenPausedListeners; }},
        {"addFocusChangeListener", {}, [&] { return e.whenFocusChangedListeners; }},
        {"addSwipeListener", {}, [&] { return e.whenSwipedListeners; }},
        {"addSoundListener", {sound}, [&] { return e.soundListeners->get(sound).asArray(); }},
        {"addSoundListener", {3}, [&] { return e.channelListeners->get(3).asArray(); }},
        {"addWhenTypeGroupCreatedListener", {group}, [&] { return e.whenTypeGroupCreatedListeners->get(group).asArray(); }},
        {"addWhenTypeGroupKilledListener", {group}, [&] { return e.whenTypeGroupDiesListeners->get(group).asArray(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        // A new function for each row, so a count of 1 cannot come from an earlier row, for
        // example when both update rows run.
        rt::FunctionPtr f = listener(row.operation);
        std::vector<Dynamic> args = row.target;
        args.push_back(f);
        call(walker, row.operation, args);
        rt::ArrayPtr list = row.list();
        EXPECT_EQ(count(list, f), 1);
        EXPECT_TRUE(ownRecorded(list, f));
    }
    // The counters belong to the actor that is listened to: other was the target of one position
    // and one collision row, while own, whose script registered them, stays at 0.
    EXPECT_EQ(other->positionListenerCount, 1);
    EXPECT_EQ(other->collisionListenerCount, 1);
    EXPECT_EQ(own->collisionListenerCount, 0);
    // Raised by the key registrations among the rows.
    EXPECT_TRUE(e.hasKeyPressedListeners);
    // Together with the check in the loop this means exactly one record per operation, with no
    // extras.
    EXPECT_EQ(own->registered.size(), rows.size());
}

// For an actor script a null target means its own actor. A scene script has none, so the function
// goes on the engine's list instead, and no actor gets a record of it.
TEST_F(ScriptListeners, ASceneScriptsNullActorMeansTheSceneWideList) {
    auto f = listener("update"), g = listener("draw");
    call(level, "addWhenUpdatedListener", {Dynamic(), f});
    call(level, "addWhenDrawingListener", {Dynamic(), g});
    EXPECT_EQ(count(h.engine->whenUpdatedListeners, f), 1);
    EXPECT_EQ(count(h.engine->whenDrawingListeners, g), 1);
    EXPECT_EQ(count(own->whenUpdatedListeners, f), 0);
    EXPECT_TRUE(own->registered.empty());
}

TEST_F(ScriptListeners, TheEngineWalksWhatASceneScriptRegistered) {
    std::vector<std::string> heard;
    const auto recorder = [&](const std::string& name) {
        // Notes the name, the first argument and the number of arguments as one text. The name is
        // captured by value because the parameter refers to a temporary that is gone when the
        // closure runs.
        return rt::makeClosure(name, 0, [&heard, name](std::vector<Dynamic>& args) {
            heard.push_back(name + " " + args[0].toString() + " " + std::to_string(args.size()));
            return Dynamic();
        });
    };
    call(level, "addWhenUpdatedListener", {Dynamic(), recorder("update")});
    call(level, "addPauseListener", {recorder("pause")});
    // The update passes the elapsed 10 and the pause passes true, both with a second argument,
    // hence "update 10 2" and "pause true 2".
    h.engine->update(10);
    h.engine->pause();
    EXPECT_EQ(heard, (std::vector<std::string>{"update 10 2", "pause true 2"}));
}

// Unlike the update and drawing operations, these do not read null as the script's own actor. They
// trace an error naming the behavior's class, with separate wording for actors and regions, and
// return without registering.
TEST_F(ScriptListeners, ANullActorOrRegionIsTracedAndRegistersNothing) {
    rt::TraceCapture traces;
    auto f = listener("f");
    call(walker, "addWhenCreatedListener", {Dynamic(), f});
    call(walker, "addCollisionListener", {Dynamic(), f});
    call(walker, "addActorEntersRegionListener", {Dynamic(), f});
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{
                                  "Error in scripts.Design_7_7_Walker: Cannot add listener function to null actor.",
                                  "Error in scripts.Design_7_7_Walker: Cannot add listener function to null actor.",
                                  "Error in scripts.Design_7_7_Walker: Cannot add listener function to null region.",
                              }));
    // Stops the test before the first line is read if there is none.
    ASSERT_EQ(traces.lines().size(), 3u);
    // The position points to Script, where the operation is written, while the text names the
    // script class that called it.
    const rt::PosInfos& pos = traces.lines()[0].pos;
    EXPECT_EQ(pos.fileName, "Script");
    EXPECT_EQ(pos.className, "com.tessary.behavior.Script");
    EXPECT_EQ(pos.methodName, "addWhenCreatedListener");
    // No substitution of the script's own actor for these.
    EXPECT_EQ(count(own->whenCreatedListeners, f), 0);
    EXPECT_EQ(own->collisionListenerCount, 0);
    EXPECT_TRUE(own->registered.empty());
}

// The records on the actor are what makes this clean-up possible: recycling it removes the
// recorded functions from lists owned by another actor and by the engine.
TEST_F(ScriptListeners, RecyclingTheScriptsActorTakesItsFunctionsOutOfOtherLists) {
    auto hit = listener("hit"), press = listener("press");
    walker->addCollisionListener(other, hit);
    // Registered twice on purpose: both entries have to go, not just the first one found.
    walker->addCollisionListener(other, hit);
    walker->addMousePressedListener(press);
    auto kept = listener("kept");
    // The scene script leaves no record on an actor, so recycling own has nothing that leads to
    // this function.
    level->addCollisionListener(other, kept);

    h.engine->recycleActor(own);
    EXPECT_EQ(count(other->collisionListeners, hit), 0);
    EXPECT_EQ(count(h.engine->whenMousePressedListeners, press), 0);
    EXPECT_EQ(count(other->collisionListeners, kept), 1) << "a scene script's registration stays";
    // Two registrations of hit and one of kept make 3, although a single function is left on the
    // list.
    EXPECT_EQ(other->collisionListenerCount, 3) << "the counter is never lowered";
}

TEST_F(ScriptListeners, KeyedListsAreMadeOnFirstUseAndKeepRepeats) {
    auto f = listener("left");
    // The first call makes the list for the key and the second finds it there, so the table has
    // one key and the list holds the function twice.
    walker->addKeyStateListener("Left", f);
    walker->addKeyStateListener("Left", f);
    rt::ArrayPtr left = h.engine->whenKeyPressedListeners->get("Left").asArray();
    ASSERT_TRUE(left);
    EXPECT_EQ(count(left, f), 2);
    EXPECT_EQ(h.engine->whenKeyPressedListeners->size(), 1);

    auto g = listener("pair");
    // Pairs are kept in nested maps: the list lies under 5 and then 7. The second key also gets an
    // inner map of its own, but no list under 5 in it, so a lookup has to use the order of the
    // registration.
    walker->addSceneCollisionListener(5, 7, g);
    rt::MapPtr five = h.engine->collisionListeners->get(5).asMap();
    rt::MapPtr seven = h.engine->collisionListeners->get(7).asMap();
    ASSERT_TRUE(five);
    ASSERT_TRUE(seven) << "an inner map under the second key too";
    EXPECT_EQ(count(five->get(7).asArray(), g), 1);
    EXPECT_FALSE(seven->exists(5));
    // A scene collision has no target actor, so the counter of the script's own actor goes up.
    // addCollisionListener raises the counter of its target instead.
    EXPECT_EQ(own->collisionListenerCount, 1) << "the registering actor's counter";
    EXPECT_TRUE(ownRecorded(five->get(7).asArray(), g));

    // A second pair under an existing key keeps the first pair's list.
    walker->addSceneCollisionListener(5, 8, g);
    EXPECT_EQ(h.engine->collisionListeners->get(5).asMap(), five);
    EXPECT_EQ(count(five->get(7).asArray(), g), 1);
}

// A listener on one property goes on that property's list. A listener on two goes on both lists,
// and equalityPairs keeps the two lists under the function.
TEST_F(ScriptListeners, PropertyChangeListsPairsAndTheClearing) {
    auto f = listener("speed");
    // With no second property there is one list and no pair, but checkProperties is raised all the
    // same.
    walker->addPropertyChangeListener("_Speed", std::nullopt, f);
    EXPECT_EQ(walker->propertyChangeListeners->keys(), (std::vector<Dynamic>{"_Speed"}));
    EXPECT_EQ(walker->equalityPairs->size(), 0);
    EXPECT_TRUE(walker->checkProperties);

    auto g = listener("both");
    call(walker, "addPropertyChangeListener", {"_X", "_Y", g});
    rt::ArrayPtr xs = walker->propertyChangeListeners->get("_X").asArray();
    rt::ArrayPtr ys = walker->propertyChangeListeners->get("_Y").asArray();
    ASSERT_TRUE(xs && ys);
    EXPECT_EQ(count(xs, g), 1);
    EXPECT_EQ(count(ys, g), 1);
    rt::ArrayPtr pair = walker->equalityPairs->get(g).asArray();
    ASSERT_TRUE(pair);
    // The pair holds the two lists in the order in which the properties were named, here that of
    // _X and then that of _Y.
    EXPECT_EQ(pair->items(), (std::vector<Dynamic>{xs, ys}));
    EXPECT_TRUE(ownRecorded(xs, g) && ownRecorded(ys, g));

    call(walker, "clearListeners", {});
    // Clearing empties the table of change lists but leaves the pair entry and the checkProperties
    // flag as they were. Code that walks equalityPairs can therefore meet lists that are no longer
    // in the table.
    EXPECT_EQ(walker->propertyChangeListeners->size(), 0);
    EXPECT_EQ(walker->equalityPairs->size(), 1);
    EXPECT_TRUE(walker->checkProperties);
}

TEST_F(ScriptListeners, MultiTouchRegistersNothingAndNativeListenersStayOffTheActor) {
    auto f = listener("touch");
    for (const char* name : {"addMultiTouchStartListener", "addMultiTouchMoveListener", "addMultiTouchEndListener"})
        call(walker, name, {f});
    // The three operations can be called by name without failing, yet the engine's lists stay
    // empty.
    EXPECT_TRUE(h.engine->whenMTStartListeners->empty());
    EXPECT_TRUE(h.engine->whenMTDragListeners->empty());
    EXPECT_TRUE(h.engine->whenMTEndListeners->empty());

    using com::tessary::event::EventMaster;
    using com::tessary::event::NativeListener;
    using com::tessary::event::TessaryEvent;
    // The event type comes first and the function second. Each operation supplies the meta type
    // itself, and the function is wrapped in a NativeListener on one common engine list.
    call(walker, "addMobileAdListener", {TessaryEvent::AD_LOADED, f});
    call(walker, "addGameCenterListener", {TessaryEvent::GAME_CENTER_READY, f});
    call(walker, "addMobileKeyboardListener", {TessaryEvent::KEYBOARD_HIDE, f});
    ASSERT_EQ(h.engine->nativeListeners->length(), 3);
    // Meta type and type of the listeners in list order, which is the order of the three calls
    // above.
    std::vector<std::pair<int, int>> kinds;
    for (const Dynamic& item : h.engine->nativeListeners->items()) {
        auto native = item.as<NativeListener>();
        ASSERT_TRUE(native);
        EXPECT_EQ(native->fn, Dynamic(f));
        kinds.emplace_back(native->metaType, native->type);
    }
    const std::vector<std::pair<int, int>> expected = {
        {EventMaster::TYPE_ADS, 102}, {EventMaster::TYPE_GAMECENTER, 300}, {EventMaster::TYPE_KEYBOARD, 403}};
    EXPECT_EQ(kinds, expected);
    // Unlike the operations in the table test, these leave no record on the actor.
    EXPECT_TRUE(own->registered.empty());
}

// Without physics there is no shape to ask, so the null passed for it is fine and the collision
// record decides. own is actorA and gets groupA, which is 4. other is not actorA and gets groupB,
// which is 6, although actorB was not set.
TEST_F(ScriptListeners, InternalGetGroupInSimplePhysicsReadsTheRecordsGroups) {
    Engine::NO_PHYSICS = true;
    auto c = std::make_shared<Collision>();
    c->actorA = own;
    c->groupA = 4;
    c->groupB = 6;
    EXPECT_EQ(walker->internalGetGroup(own, nullptr, c), h.engine->getGroup(4));
    EXPECT_EQ(walker->internalGetGroup(other, nullptr, c), h.engine->getGroup(6));
}

// With physics on, the group comes from the shape if it has one, else from the actor of the body
// that it is attached to. A null shape falls back to the group of the actor passed in, with a
// warning, and no collision record is needed for that.
TEST_F(ScriptListeners, InternalGetGroupInPhysicsReadsTheShape) {
    own->groupID = 4;
    rt::TraceCapture traces;
    EXPECT_EQ(walker->internalGetGroup(own, nullptr, nullptr), h.engine->getGroup(4));
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"internalGetGroup - Warning - null shape passed in"}));
    traces.clear();

    b2World world(b2Vec2(0, 10));
    b2BodyDef def;
    // Two bodies: owned gets user data that leads to the actor other, while bare has none and so
    // no actor to inherit a group from.
    b2Body* owned = world.CreateBody(&def);
    b2Body* bare = world.CreateBody(&def);
    com::tessary::models::physics::BodyData ownerData;
    ownerData.actor = other;
    // Box2D stores the user data as a plain integer, so the address is cast and ownerData must
    // stay alive while it is read through the body.
    owned->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&ownerData);
    other->groupID = 6;
    b2CircleShape circle;
    circle.m_radius = 1;
    // inherits keeps the default group id, which means that the group is taken from the actor.
    // own4 gets a group of its own.
    com::tessary::models::physics::FixtureData inherits, own4;
    own4.groupID = 4;
    // Attaches a new fixture carrying the given data. The data comes in by reference because its
    // address is stored, and the circle can be reused since Box2D clones the shape.
    const auto fixture = [&](b2Body* body, com::tessary::models::physics::FixtureData& data) {
        b2Fixture* f = body->CreateFixture(&circle, 1);
        f->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&data);
        return f;
    };
    // The result is group 6 from other, who owns the body, and not group 4 from own, who is passed
    // in.
    EXPECT_EQ(walker->internalGetGroup(own, fixture(owned, inherits), nullptr), h.engine->getGroup(6)) << "the body owner's group";
    EXPECT_EQ(walker->internalGetGroup(own, fixture(owned, own4), nullptr), h.engine->getGroup(4)) << "the shape's own group";
    EXPECT_TRUE(traces.texts().empty());
    // With no body owner to ask, the id stays at its default of -1000. The lookup of that id gives
    // null, and a warning says why.
    EXPECT_EQ(walker->internalGetGroup(own, fixture(bare, inherits), nullptr), nullptr) << "group -1000 does not exist";
    EXPECT_EQ(traces.texts(),
              (std::vector<std::string>{"internalGetGroup - Warning - shape inherits groupID from actor but is not attached to a body"}));
}

}  // namespace

}  // namespace script_listeners_test
