// The actor and region statics, called by name as scripts do, on an engine
// of fake actors and regions: the last created actor, what the layer
// argument means to each creating call, types and groups, the identity
// tests, continuous collision per actor, and regions.

#include "com/tessary/behavior/ScriptActors.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/Region.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/scene/DeferredActor.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneLayer.h"
#include "support/engine/RecordingActorFactory.h"
#include "support/engine/RecordingWorld.h"
#include "support/engine/ScriptStaticCall.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace script_actors_test {

namespace {

using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptEngineLink;
using com::tessary::engine::SceneActor;
using com::tessary::engine::SceneLayer;
using com::tessary::engine::SceneRegion;
using com::tessary::models::actor::ActorType;
using com::tessary::models::actor::Group;
using rt::Dynamic;
using testsupport::FakeActor;
using testsupport::FakeRegion;
using testsupport::FakeSceneLayer;

// Goes through the registered name rather than the C++ function, so a test also covers the lookup
// and the conversion of arguments from Dynamic.
Dynamic call(const std::string& name, std::vector<Dynamic> args = {}) { return testsupport::callScriptStatic(name, std::move(args)); }

// The name follows from the ID, so makeType(7) is "Type7". Each call makes a new object, which the
// identity tests rely on.
std::shared_ptr<ActorType> makeType(int id) {
    return std::make_shared<ActorType>(id, 0, "Type" + std::to_string(id), 4, 90, nullptr,
                                       com::tessary::models::physics::BodyDefinition{}, 1, true, false, false);
}

// Starts an engine with recording doubles and links it to the script statics. Because those
// statics outlive the fixture, the destructor has to undo what a test leaves in them.
class ScriptActorsStatics : public ::testing::Test {
protected:
    ScriptActorsStatics() {
        // The factory is handed over before start(), so that the engine uses the recording one
        // from the beginning.
        h.actors = factory;
        h.start();
        // Drops whatever was recorded while starting, so that tests count only their own requests.
        factory->requests.clear();
        ScriptEngineLink().setEngine(h.engine.get());
        // The group is entered by ID and by name, as the two lookups use different maps.
        e().groups->set(4, heroes);
        e().reverseGroups->set("Heroes", heroes);
        // Front, middle and back layers of IDs 7, 8 and 9.
        e().topLayer = FakeSceneLayer::make(SceneLayer::Kind::Interactive, 7, "Front", 2);
        // The IDs 7, 8 and 9 share no value with the small layer arguments the tests pass, so a
        // recorded ID shows at once whether an argument was handed on or translated.
        e().middleLayer = FakeSceneLayer::make(SceneLayer::Kind::Interactive, 8, "Middle", 1);
        e().bottomLayer = FakeSceneLayer::make(SceneLayer::Kind::Interactive, 9, "Back", 0);
    }
    ~ScriptActorsStatics() override {
        // Left in place, these statics would keep this test's engine, actor and region alive and
        // visible to the next test.
        Script::engine.reset();
        Script::lastCreatedActor = nullptr;
        Script::lastCreatedRegion = nullptr;
        // Tests that need simple physics turn this on and rely on the reset here, which also runs
        // when an assertion ends them early.
        Engine::NO_PHYSICS = false;
    }
    Engine& e() { return *h.engine; }

    std::shared_ptr<testsupport::RecordingActorFactory> factory = std::make_shared<testsupport::RecordingActorFactory>();
    testsupport::EngineHarness h{false};
    std::shared_ptr<Group> heroes = std::make_shared<Group>(4, "Heroes");
};

// The same number means different things to different calls. With layer 1, createActor asks the
// factory for layer ID 1, while createRecycledActor takes 1 as the middle layer and asks for ID 8.
// An order outside the three known ones is traced and falls back to the top layer, ID 7.
TEST_F(ScriptActorsStatics, EachCreatingCallReadsItsLayerArgumentItsOwnWay) {
    auto type = makeType(7);
    struct Row {
        const char* call;
        int layer;
        int layerID;  // what reached the engine's new actor
        std::vector<std::string> traces;
    };
    const std::vector<Row> rows{
        // A layer ID, handed on as it is.
        {"createActor", 1, 1, {}},
        {"createActor", 3, 3, {}},
        // A layer order.
        {"createRecycledActor", 1, 8, {}},
        {"createRecycledActor", 2, 9, {}},
        {"createRecycledActor", 3, 7, {"Layer order identifier \"3\" is not FRONT, MIDDLE, or BACK.", "Assuming top layer"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.call) + " " + std::to_string(row.layer));
        // Emptied per row, so that the one request checked below belongs to this row's call.
        factory->requests.clear();
        // Begins anew with each row, so that the texts of the last row's fallback can't mix with
        // another's.
        rt::TraceCapture traces;
        Dynamic made = call(row.call, {type, 10, 20, row.layer});
        EXPECT_EQ(traces.texts(), row.traces);
        ASSERT_EQ(factory->requests.size(), 1u);
        EXPECT_EQ(factory->requests[0].layerID, row.layerID);
        ASSERT_TRUE(made.as<SceneActor>());
        EXPECT_EQ(call("getLastCreatedActor"), made);
    }

    // The deferred actor keeps the value as a layer ID and is no last
    // created actor.
    const Dynamic last = call("getLastCreatedActor");
    // A deferred creation only queues a record: the value 1 is stored untranslated, the last
    // created actor stays what it was, and the request count stays at the one left by the final
    // row.
    call("createActorInNextScene", {type, 10, 20, 1});
    ASSERT_EQ(e().actorsToCreateInNextScene->length(), 1);
    EXPECT_EQ(e().actorsToCreateInNextScene->get(0).as<com::tessary::models::scene::DeferredActor>()->layer, 1);
    EXPECT_EQ(call("getLastCreatedActor"), last);
    EXPECT_TRUE(factory->requests.size() == 1u) << "made only at the next scene load";
}

// Follows one actor through recycling and reuse, then a creation with no pooled actor to take,
// then a failing one. The order matters, since each part relies on the pool and the last created
// actor left by the one before.
TEST_F(ScriptActorsStatics, ReuseOnALayerAndAFailedCreationIsTheLastCreatedActorToo) {
    auto type = makeType(7);
    auto first = call("createActor", {type, 0, 0, 0}).as<FakeActor>();
    ASSERT_TRUE(first);
    // Puts the actor in the pool for its type; the next recycled creation of that type is expected
    // to hand back this same object.
    call("recycleActor", {first});
    EXPECT_TRUE(first->recycled);

    // The layer's ID goes to the engine; the pooled actor comes back.
    auto layer = FakeSceneLayer::make(SceneLayer::Kind::Interactive, 8, "Middle", 1);
    EXPECT_EQ(call("createRecycledActorOnLayer", {type, 5, 6, layer}).as<FakeActor>(), first);
    EXPECT_EQ(call("getLastCreatedActor").as<FakeActor>(), first);
    // A reused actor must be found again by ID, and listed once under its type rather than twice.
    EXPECT_EQ(call("getActor", {first->ID}).as<FakeActor>(), first);
    EXPECT_EQ(call("getActorsOfType", {type}).asArray()->length(), 1);

    // A null layer: traced, and the top layer.
    factory->requests.clear();
    rt::TraceCapture traces;
    // The pooled actor is in use again by now, so the factory is asked for a new one, and its
    // request shows the fallback to the top layer, ID 7.
    EXPECT_TRUE(call("createRecycledActorOnLayer", {type, 5, 6, Dynamic()}).as<FakeActor>());
    ASSERT_EQ(factory->requests.size(), 1u);
    EXPECT_EQ(factory->requests[0].layerID, 7);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"No layer given to createRecycledActorOnLayer; assuming top layer"}));

    traces.clear();
    // A null type gives null and a trace instead of an error, and that null then becomes the last
    // created actor, replacing the good one from before.
    EXPECT_TRUE(call("createActor", {Dynamic(), 0, 0, 0}).isNull());
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Tried to create actor with null or invalid type."}));
    EXPECT_TRUE(call("getLastCreatedActor").isNull()) << "overwritten with the failure";
    // Asking for the actors of a null type gives an empty list, not null, so a script can loop
    // over it unchecked.
    EXPECT_EQ(call("getActorsOfType", {Dynamic()}).asArray()->length(), 0);
}

// Both lookups must give the very object the fixture registered, not an equal copy.
TEST_F(ScriptActorsStatics, GroupsByIdAndName) {
    EXPECT_EQ(call("getActorGroup", {4}).as<Group>(), heroes);
    EXPECT_EQ(call("getGroupByName", {"Heroes"}).as<Group>(), heroes);
    EXPECT_TRUE(call("getActorGroup", {-1000}).isNull()) << "no actor to take the group of";
}

// Needs no engine, so it does without the fixture. The comparison is by Dynamic equality: objects
// match by identity, numbers by value whatever their type, so 3 equals 3.0, and null matches null.
TEST(ScriptActorsIdentity, SameAsAndSameAsAnyUseDynamicEquality) {
    auto t = makeType(1), u = makeType(2);
    auto g = std::make_shared<Group>(4, "Heroes");
    struct Row {
        const char* what;
        std::vector<Dynamic> args;
        bool same;
    };
    const std::vector<Row> sameAs{
        {"one object", {t, t}, true},
        {"two objects", {t, u}, false},
        {"equal numbers", {3, 3.0}, true},
        {"equal texts", {"Hero", "Hero"}, true},
        {"two nulls", {Dynamic(), Dynamic()}, true},
        {"null and object", {Dynamic(), t}, false},
    };
    for (const Row& r : sameAs) EXPECT_EQ(call("sameAs", r.args), Dynamic(r.same)) << r.what;
    // The arguments are the value, then a type, then a group; matching either one is enough. A
    // null value therefore matches as soon as one of the other two is null.
    const std::vector<Row> sameAsAny{
        {"the type", {t, t, g}, true},
        {"the group", {g, u, g}, true},
        {"neither", {t, u, g}, false},
        {"null and a null type", {Dynamic(), Dynamic(), g}, true},
        {"null and a null group", {Dynamic(), t, Dynamic()}, true},
    };
    for (const Row& r : sameAsAny) EXPECT_EQ(call("sameAsAny", r.args), Dynamic(r.same)) << r.what;
}

// With rigid bodies, the switch acts on the body's bullet flag and on the world's setting, which
// goes off only once no actor's body is a bullet. In simple physics it sets a flag on the actor
// and leaves the world alone.
TEST_F(ScriptActorsStatics, TheWorldsContinuousCollisionGoesOffWithTheLastBullet) {
    auto world = std::make_shared<testsupport::RecordingWorld>(h.log);
    e().world = world;
    // A real Box2D world supplies bodies whose bullet flags can be read back, while the engine
    // itself talks to the recording world.
    b2World bodies(b2Vec2(0, 0));
    std::vector<std::shared_ptr<FakeActor>> actors;
    for (int id : {1, 2}) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        auto a = h.addActor(id);
        // Mode 0 makes these the rigid-body actors; the simple one further down gets mode 1.
        a->physicsMode = 0;
        a->b2body = bodies.CreateBody(&def);
        actors.push_back(a);
    }

    // A null actor still turns the world's switch on.
    call("makeActorNotPassThroughTerrain", {Dynamic()});
    EXPECT_TRUE(world->continuous);
    // Both become bullets, so that turning one off below leaves another to keep the world's
    // setting on.
    for (auto& a : actors) call("makeActorNotPassThroughTerrain", {a});
    EXPECT_TRUE(actors[0]->b2body->IsBullet());
    EXPECT_TRUE(actors[1]->b2body->IsBullet());

    call("makeActorPassThroughTerrain", {actors[0]});
    EXPECT_FALSE(actors[0]->b2body->IsBullet());
    EXPECT_TRUE(world->continuous) << "the second is still a bullet";
    // Turning off needs an actor, unlike turning on: a null one is ignored, and the world stays on
    // because of the second bullet.
    call("makeActorPassThroughTerrain", {Dynamic()});
    EXPECT_TRUE(world->continuous) << "a null actor changes nothing";
    call("makeActorPassThroughTerrain", {actors[1]});
    EXPECT_FALSE(world->continuous);

    call("enableContinuousCollisions");
    EXPECT_TRUE(world->continuous);

    // Simple physics: the actor's own flag, and the world stays as it is.
    Engine::NO_PHYSICS = true;
    auto simple = h.addActor(3);
    simple->physicsMode = 1;
    // The call before left the setting on, so it is put back to off; otherwise the check that
    // simple physics doesn't touch it could not tell.
    world->continuous = false;
    call("makeActorNotPassThroughTerrain", {simple});
    EXPECT_TRUE(simple->continuousCollision);
    EXPECT_FALSE(world->continuous);
    call("makeActorPassThroughTerrain", {simple});
    EXPECT_FALSE(simple->continuousCollision);
    // Mode 0 under NO_PHYSICS is the mixed case: the actor's own flag is for simple-physics actors
    // and stays off.
    call("makeActorNotPassThroughTerrain", {actors[0]});
    EXPECT_FALSE(actors[0]->continuousCollision) << "a rigid body's actor in simple physics";

    // The local b2World frees its bodies when the test ends, and the fixture is torn down after
    // that, so no actor may be left pointing at a freed body.
    for (auto& a : actors) a->b2body = nullptr;
}

// Takes two regions through creation, lookup, listing and removal. The fake region's contents are
// set by hand, so what is tested is how the calls read them, not collision.
TEST_F(ScriptActorsStatics, RegionsMadeFoundListedAndRemoved) {
    Engine::NO_PHYSICS = true;
    auto box = call("createBoxRegion", {100, 50, 40, 20}).as<FakeRegion>();
    ASSERT_TRUE(box);
    EXPECT_EQ(call("getLastCreatedRegion").as<FakeRegion>(), box);
    auto circle = call("createCircularRegion", {10, 10, 8}).as<FakeRegion>();
    ASSERT_TRUE(circle);
    // The circle has replaced the box as the last created region.
    EXPECT_EQ(call("getLastCreatedRegion").as<FakeRegion>(), circle);
    EXPECT_EQ(factory->regions.size(), 2u);
    EXPECT_EQ(call("getRegion", {box->ID}).as<FakeRegion>(), box);

    // The list comes in order of creation and is a fresh one per call, so a script may change its
    // copy without touching the engine's regions.
    rt::ArrayPtr all = call("getAllRegions").asArray();
    ASSERT_EQ(all->length(), 2);
    EXPECT_EQ(all->get(0).as<FakeRegion>(), box);
    EXPECT_EQ(all->get(1).as<FakeRegion>(), circle);
    EXPECT_NE(call("getAllRegions").asArray(), all) << "a new list each time";

    // Actor 9 is inside but the engine has let it go: a null entry.
    auto inside = h.addActor(5);
    // The region holds IDs, not actors. ID 5 resolves to the actor just added, and ID 9 to
    // nothing, which must keep its place as a null entry, so callers have to check the entries.
    box->inside = {5, 9};
    rt::ArrayPtr in = call("getActorsInRegion", {box}).asArray();
    ASSERT_EQ(in->length(), 2);
    EXPECT_EQ(in->get(0).as<FakeActor>(), inside);
    EXPECT_TRUE(in->get(1).isNull());
    EXPECT_EQ(call("isInRegion", {inside, box}), Dynamic(true));
    EXPECT_EQ(call("isInRegion", {inside, circle}), Dynamic(false));
    // A null region gives an empty list rather than null.
    EXPECT_EQ(call("getActorsInRegion", {Dynamic()}).asArray()->length(), 0);

    // Removal is by ID. The region is destroyed once and no longer found, though the test's own
    // pointer keeps the object alive for the checks below.
    call("removeRegion", {box->ID});
    EXPECT_TRUE(call("getRegion", {box->ID}).isNull());
    EXPECT_EQ(box->destroys, 1);
    rt::TraceCapture traces;
    // The box still lists ID 5 as inside, so false here comes from the region being gone from the
    // engine, and the trace says so.
    EXPECT_EQ(call("isInRegion", {inside, box}), Dynamic(false));
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Region does not exist."}));
    EXPECT_EQ(call("getAllRegions").asArray()->length(), 1);
}

// The same on the engine's own region: the actors it holds by ID, in ID
// order, each as the engine has it now (null once the engine let it go).
TEST_F(ScriptActorsStatics, ActorsInARealRegionAreTheOnesItHolds) {
    using com::tessary::models::Actor;
    using com::tessary::models::Region;
    using com::tessary::models::GameModel;
    // Real actors and regions are used here instead of fakes, and they need a game model in place;
    // the last line of the test clears it again.
    GameModel::instance = std::make_shared<GameModel>();
    Engine::NO_PHYSICS = true;
    auto region = Region::create(h.engine, 0, 0, {}, std::make_shared<fw::Rectangle>(0, 0, 40, 40));
    e().addRegion(region);
    std::map<int, std::shared_ptr<Actor>> actors;
    for (int id : {5, 7}) {
        Actor::Args a;
        a.ID = id;
        a.physicsMode = com::tessary::models::PhysicsMode::SIMPLE_PHYSICS;
        actors[id] = std::static_pointer_cast<Actor>(Actor::create(h.engine, a));
        // Entered in the engine's table directly, since the region's IDs are resolved there when
        // the list is asked for.
        e().allActors->set(id, actors[id]);
    }
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> listed;  // -1: a null entry
    };
    // The steps build on each other, so their order matters. Actor 7 comes in first, yet once 5
    // joins the list reads 5, 7, which shows ID order rather than order of arrival. In the last
    // step the engine drops 7 while the region still holds its ID, hence the null entry.
    const Step steps[] = {
        {"empty", [] {}, {}},
        {"one comes in", [&] { region->addActor(actors[7]); }, {7}},
        {"a second comes in", [&] { region->addActor(actors[5]); }, {5, 7}},
        {"one leaves", [&] { region->removeActor(actors[5]); }, {7}},
        {"it comes back", [&] { region->addActor(actors[5]); }, {5, 7}},
        {"the engine removes one", [&] { e().removeActor(actors[7]); }, {5, -1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        rt::ArrayPtr in = call("getActorsInRegion", {region}).asArray();
        // The lengths must match before the entries are compared by index, so a mismatch ends the
        // test here.
        ASSERT_EQ(in->length(), static_cast<int>(step.listed.size()));
        for (std::size_t i = 0; i < step.listed.size(); ++i) {
            if (step.listed[i] == -1) {
                EXPECT_TRUE(in->get(static_cast<int>(i)).isNull());
            } else {
                EXPECT_EQ(in->get(static_cast<int>(i)).as<Actor>(), actors[step.listed[i]]);
            }
        }
    }
    // Two calls in a row give two different list objects, as with getAllRegions.
    EXPECT_NE(call("getActorsInRegion", {region}).asArray(), call("getActorsInRegion", {region}).asArray());
    GameModel::resetStatics();
}

// Actor types and a font share one set of resources. Each lookup must filter by kind, so the
// font's ID and name give null and the full list leaves it out.
TEST(ScriptActorsTypes, ActorTypesByIdAndNameAreActorTypesOnly) {
    testsupport::ContentFiles files;
    files.resource<com::tessary::io::tdx::actortype::TdxActorType>(1, "Hero")->setEventSnippetID(-1);
    files.resource<com::tessary::io::tdx::actortype::TdxActorType>(2, "Crate")->setEventSnippetID(-1);
    files.resource<com::tessary::io::tdx::TdxFont>(4, "Title");
    // The resources have to be installed before the first lookup below.
    files.install();

    auto hero = call("getActorType", {1}).as<ActorType>();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->name, "Hero");
    // Looking up by name gives the same object as by ID, so the type is not built twice.
    EXPECT_EQ(call("getActorTypeByName", {"Hero"}).as<ActorType>(), hero);
    EXPECT_TRUE(call("getActorType", {4}).isNull()) << "a font";
    EXPECT_TRUE(call("getActorTypeByName", {"Title"}).isNull());
    rt::ArrayPtr all = call("getAllActorTypes").asArray();
    ASSERT_EQ(all->length(), 2);
    std::vector<std::string> names;
    for (const Dynamic& t : all->items()) names.push_back(t.as<ActorType>()->name);
    // Sorted before comparing, so the test makes no demand on the order in which types are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Hero"}));

    rt::TraceCapture traces;
    // An ID or name that no resource has gives null; the capture takes up any trace text, and only
    // the results are checked.
    EXPECT_TRUE(call("getActorType", {9}).isNull());
    EXPECT_TRUE(call("getActorTypeByName", {"Nobody"}).isNull());
}

}  // namespace

}  // namespace script_actors_test
