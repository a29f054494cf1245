// Scene switching with transitions on a manual clock, the clean-up of a
// scene, the screen rebuild, and the steps of scene loading: the initial
// scene fallback, the atlases kept, deferred actors and the order scripts
// start in, physics off, scene joints, behaviours from templates, and the
// world's group filter.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Attribute.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorInstance.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/box2d/ContactForwarder.h"
#include "com/tessary/engine/box2d/GroupContactFilter.h"
#include "com/tessary/engine/box2d/PhysicsDebugDraw.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/models/Font.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/physics/JointDefinition.h"
#include "com/tessary/models/physics/JointRecord.h"
#include "com/tessary/models/scene/ActorInstance.h"
#include "com/tessary/models/scene/RegionDef.h"
#include "com/tessary/models/scene/TerrainDef.h"
#include "com/tessary/models/scene/Wireframe.h"
#include "framework/display/Graphics.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeTransition.h"
#include "support/engine/RecordingActorFactory.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace engine_scenes_test {

namespace {

using namespace com::tessary;
using rt::Dynamic;
using testsupport::EngineHarness;
using testsupport::FakeTransition;

// Where the probe scripts say they started.
testsupport::EventLogPtr startLog;

// A script that logs when it starts and has fields for the loader to fill. The field names match
// the attributes made by the behaviour tests, where attribute 5 goes to _F5.
class StartProbe : public behavior::SceneScript {
public:
    // The two parameters fit the registered constructor and are ignored.
    StartProbe(int, const Dynamic&) {}
    void init() override {
        if (startLog) startLog->add("scene behaviour init");
    }
    rt::ArrayPtr _F1;
    rt::MapPtr _F3;
    double _F5 = 0;
};

// Behaviour templates name their script class as a string, so the class has to be registered
// before a scene loads. Doing it in a static initialiser settles that before the first test runs.
// A field left out here could not be found by name.
const bool registered = rt::ClassBuilder<StartProbe>("test.scenes.StartProbe", "com.tessary.behavior.SceneScript")
                            .constructor<int, Dynamic>()
                            .field<&StartProbe::_F1>("_F1")
                            .field<&StartProbe::_F3>("_F3")
                            .field<&StartProbe::_F5>("_F5")
                            .done();

// 100 by 100 metres.
b2AABB worldBounds() {
    b2AABB bounds;
    bounds.lowerBound.Set(0, 0);
    bounds.upperBound.Set(100, 100);
    return bounds;
}

std::shared_ptr<models::actor::ActorType> actorType(int id) {
    auto type = std::make_shared<models::actor::ActorType>();
    type->ID = id;
    type->name = "Type " + std::to_string(id);
    type->groupID = 3;
    return type;
}

// Copies group and type ID from the type, so that the placed actor and its type cannot disagree.
std::shared_ptr<models::scene::ActorInstance> placed(int elementID, const std::shared_ptr<models::actor::ActorType>& type) {
    auto ai = std::make_shared<models::scene::ActorInstance>();
    ai->elementID = elementID;
    ai->groupID = type->groupID;
    ai->actorID = type->ID;
    ai->actorType = type;
    return ai;
}

// The class name is the one registered for StartProbe. isEvent decides whether a scene's values
// reach the behaviour, which the template test below relies on.
std::shared_ptr<behavior::Behavior> behaviorTemplate(int id, bool isEvent, rt::MapPtr attributes) {
    return std::make_shared<behavior::Behavior>(nullptr, nullptr, id, "Behaviour " + std::to_string(id), "test.scenes.StartProbe",
                                                true, false, std::move(attributes), "scene", isEvent);
}

class EngineScenes : public ::testing::Test {
protected:
    // Factory, log and the extra scene 5 are set before start(), because start() already loads
    // scene 1 and creates actors through the factory.
    EngineScenes() {
        h.actors = factory;
        factory->log = h.log;
        h.content->addScene(5, 3000, 900);
        startLog = h.log;
        h.start();
    }
    // Both are globals that outlive the fixture. A log left in place would go on collecting from
    // scripts started by other tests.
    ~EngineScenes() override {
        startLog = nullptr;
        Engine::NO_PHYSICS = false;
    }
    Engine& e() { return *h.engine; }
    std::shared_ptr<com::tessary::engine::SceneModel> scene(int id) { return h.content->scenes.at(id); }
    // Leaves the current scene and loads `id` at once.
    void reload(int id) {
        // loadScene() is called after cleanup() here, the same order a switch keeps: the old
        // scene's tables go before new ones are filled.
        e().cleanup();
        e().loadScene(id);
    }

    EngineHarness h{false};
    std::shared_ptr<testsupport::RecordingActorFactory> factory = std::make_shared<testsupport::RecordingActorFactory>();
};

// ---- switching ----

TEST_F(EngineScenes, APlainSwitchEntersTheNextSceneAtTheNextFrame) {
    rt::TraceCapture traces;
    e().switchScene(5, nullptr, nullptr);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Switching to scene 5"}));
    // Its leaving transition is complete at once, yet the switch is under
    // way until the scene is entered.
    EXPECT_TRUE(e().isTransitioning());
    EXPECT_FALSE(e().isTransitioningOut());
    // The request by itself does not touch the scene; the change waits for the next frame.
    EXPECT_EQ(e().scene->ID, 1);
    h.frame(16);
    EXPECT_EQ(e().scene->ID, 5);
    EXPECT_EQ(Engine::sceneWidth, 3000);
    EXPECT_FALSE(e().isTransitioning());
    EXPECT_EQ(e().leave, nullptr);
    // The plain entering transition stays until the next switch.
    ASSERT_TRUE(e().enter);
    EXPECT_DOUBLE_EQ(e().enter->getDuration(), 1.0);
    h.frame(16);
    EXPECT_TRUE(e().enter);
    EXPECT_FALSE(e().isTransitioning());
}

TEST_F(EngineScenes, ALeavingTransitionKeepsTheOldSceneRunningForItsLength) {
    int updates = 0;
    // The listener belongs to the old scene. cleanup() drops the listener array, so the count
    // stops when scene 2 is entered.
    e().whenUpdatedListeners->push(rt::makeClosure("count", 2, [&](std::vector<Dynamic>&) {
        ++updates;
        return Dynamic();
    }));
    auto out = std::make_shared<FakeTransition>("out", h.log, 0.5);
    const int startedAt = Engine::totalElapsedTime;
    // The end is measured on the engine's own clock from the moment before the switch, so the
    // result does not depend on how fast the test runs.
    out->finishesWhen = [startedAt] { return Engine::totalElapsedTime - startedAt >= 500; };
    e().switchScene(2, out, nullptr);
    EXPECT_TRUE(e().isTransitioning());
    EXPECT_EQ(h.log->count("out.start"), 1);

    // A second request while it runs changes nothing.
    rt::TraceCapture traces;
    e().switchScene(5, nullptr, nullptr);
    EXPECT_TRUE(traces.texts().empty());
    EXPECT_EQ(e().sceneToEnter, 2);

    int frames = 0;
    // The limit of 100 frames turns a switch that never finishes into a failed check instead of an
    // endless loop.
    while (e().scene->ID == 1 && frames < 100) {
        h.frame(20);
        ++frames;
    }
    // The frame that reaches 0.5 s finds it complete and enters; the 24
    // before it stepped the old scene (47 whole steps of their 480 ms).
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(updates, 47);
    EXPECT_EQ(e().scene->ID, 2);
    // The finished transition is deactivated and cleaned up once, on the frame that enters the new
    // scene.
    EXPECT_EQ(h.log->count("out.deactivate"), 1);
    EXPECT_EQ(h.log->count("out.cleanup"), 1);
    EXPECT_FALSE(e().isTransitioning());
}

TEST_F(EngineScenes, TransitionsAtTheSwitchAndAtTheEntry) {
    struct Case {
        const char* what;
        // A transition handed over with complete already set, as one that has been played before
        // would have it.
        bool leaveCompleteBefore;
        double leaveDuration;
        bool enterComplete;
        // Expected.
        bool leaveKept;
        int leaveStarts;
        int enterStarts;
    };
    for (const Case& c : {
             // Played in an earlier switch: reset and played again.
             Case{"finished leave", true, 0.5, false, true, 1, 1},
             // Zero length: a plain one in its place, complete at once.
             Case{"zero-length leave", false, 0, false, false, 0, 1},
             // An entering one already complete is not started; the leaving
             // one is cleaned up all the same.
             Case{"complete enter", false, 0.5, true, true, 1, 0},
         }) {
        SCOPED_TRACE(c.what);
        EngineHarness& hh = h;
        auto out = std::make_shared<FakeTransition>("out", hh.log, c.leaveDuration);
        out->complete = c.leaveCompleteBefore;
        auto in = std::make_shared<FakeTransition>("in", hh.log, 1);
        in->complete = c.enterComplete;
        hh.log->clear();
        // The first switch of a case must not meet an entering transition left by the case before.
        e().enter = nullptr;
        e().switchScene(2, out, in);
        EXPECT_EQ(e().leave == out, c.leaveKept);
        EXPECT_EQ(hh.log->count("out.start"), c.leaveStarts);
        if (c.leaveKept) {
            // switchScene() has to clear the old complete flag, or a transition used again would
            // end before it was seen. The test then sets the flag by hand, so that the next frame
            // enters the scene.
            EXPECT_FALSE(out->complete);
            out->complete = true;
        }
        hh.frame(16);
        EXPECT_EQ(e().scene->ID, 2);
        EXPECT_EQ(hh.log->count("in.start"), c.enterStarts);
        EXPECT_EQ(hh.log->count("out.cleanup"), c.leaveKept ? 1 : 0);
        // Back for the next case.
        in->active = false;
        // A transition that is still active would make the engine ignore the switch back to scene
        // 1, and the next case would start in the wrong scene.
        e().enter = nullptr;
        e().switchScene(1, nullptr, nullptr);
        hh.frame(16);
    }
}

// ---- clean-up ----

TEST_F(EngineScenes, CleanupDestroysEveryActorAndLeavesSoundsAndTheNextQueue) {
    auto live = h.addActor(40);
    // A recycled actor waits in its own table, here under type 7, and not among the live ones.
    // cleanup() must go through both tables to destroy it.
    auto parked = std::make_shared<testsupport::FakeActor>(41, nullptr);
    parked->recycled = true;
    e().recycledActorsOfType->set(7, rt::Array::of({parked}));
    e().createActorInNextScene(actorType(9), 1, 2, 0);
    const auto channels = e().channels;
    // This second owner keeps the manager alive after the engine has let go of it, so that
    // destroyed() can still be asked.
    auto behaviours = std::dynamic_pointer_cast<behavior::BehaviorManager>(e().behaviors);
    ASSERT_TRUE(behaviours);
    // The script side keeps its own pointer to the last created actor. If cleanup() left it set,
    // it would hold on to a destroyed actor.
    h.scripts->lastCreatedActor = live;

    e().cleanup();
    EXPECT_TRUE(live->destroyed);
    EXPECT_TRUE(parked->destroyed);
    EXPECT_EQ(e().allActors, nullptr);
    EXPECT_EQ(e().world, nullptr);
    EXPECT_EQ(e().scene, nullptr);
    EXPECT_EQ(e().camera, nullptr);
    EXPECT_TRUE(behaviours->destroyed());
    EXPECT_EQ(e().whenUpdatedListeners, nullptr);
    EXPECT_EQ(h.scripts->lastCreatedActor, nullptr);
    EXPECT_EQ(h.log->count("input.update"), 1);
    // What outlives a scene.
    EXPECT_EQ(e().channels, channels);
    // The queue is meant for the scene that comes next, so it must survive the clean-up that lies
    // between the request and the load.
    EXPECT_EQ(e().actorsToCreateInNextScene->length(), 1);
    EXPECT_TRUE(e().gameAttributes);
}

TEST_F(EngineScenes, ReloadScreenAtTheSameScaleTouchesNoActorAndNeedsNoScene) {
    auto actor = h.addActor(3);
    const double cameraX = Engine::cameraX;
    h.root->width = 1000;
    e().reloadScreen();
    // One screen setup with false. The width of 1000 is taken over and gives a half of 500, while
    // the unchanged scale leaves actors and graphics alone.
    EXPECT_EQ(h.root->screenSetups, std::vector<bool>{false});
    EXPECT_EQ(Engine::screenWidth, 1000);
    EXPECT_EQ(Engine::screenWidthHalf, 500);
    EXPECT_FALSE(actor->updateMatrix);
    EXPECT_EQ(Engine::cameraX, cameraX);
    EXPECT_EQ(h.content->scaledReloads, 0);

    // A new asset scale marks the actors, reloads the scaled graphics and
    // sets the drawing context to it with its default font.
    auto g = std::make_shared<graphics::G>();
    // The font is emptied first, so that finding the default font afterwards proves that
    // reloadScreen() set it.
    g->font = nullptr;
    e().g = g;
    // The hook runs within the screen setup and so changes the scale in the middle of
    // reloadScreen(), which must compare the scale before with the scale after.
    h.root->onInitScreen = [](bool) {
        Engine::SCALE = 2;
        Engine::IMG_BASE = "2x";
    };
    e().reloadScreen();
    EXPECT_TRUE(actor->updateMatrix);
    EXPECT_EQ(h.content->scaledReloads, 1);
    EXPECT_DOUBLE_EQ(g->scaleX, 2);
    EXPECT_DOUBLE_EQ(g->scaleY, 2);
    ASSERT_TRUE(g->font);
    EXPECT_EQ(g->font, g->defaultFont);
    EXPECT_DOUBLE_EQ(g->font->fontScale, 2);

    // Without a scene there are no actors to mark. The setup still runs, which makes three calls
    // in all.
    e().cleanup();
    h.root->onInitScreen = nullptr;
    e().reloadScreen();
    EXPECT_EQ(h.root->screenSetups.size(), 3u);
}

// ---- loading ----

TEST_F(EngineScenes, MinusOneLoadsTheInitialSceneAndNoInitialSceneStopsTheLoop) {
    // Scene 2 is loaded first, because the harness starts in scene 1 and -1 would otherwise seem
    // to work without changing anything.
    reload(2);
    reload(-1);
    ASSERT_TRUE(e().scene);
    EXPECT_EQ(e().scene->ID, 1);

    // Scene 9 does not exist, and with scene 1 gone there is nothing to fall back on either.
    h.content->scenes.erase(1);
    e().switchScene(9, nullptr, nullptr);
    rt::TraceCapture traces;
    h.frame(16);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Could not load scene: 9"}));
    EXPECT_EQ(e().scene, nullptr);
    // raise() answers false when no listener is left, which shows that the engine has taken itself
    // off the frame event.
    EXPECT_FALSE(h.stage->raise("enterFrame"));
}

TEST_F(EngineScenes, TheAtlasesASceneKeeps) {
    struct Case {
        const char* what;
        bool retains;
        std::vector<std::string> calls;
        std::vector<int> loaded;
    };
    for (const Case& c : {
             // Only the atlas for every scene, the scene's own and the queued
             // load stay; 5 is listed but queued for unloading.
             Case{"own list", false, {"unload 1", "unload 3", "load 4", "load 6"}, {2, 4, 6}},
             Case{"retains", true, {"unload 3", "load 4", "load 6"}, {1, 2, 4, 6}},
         }) {
        SCOPED_TRACE(c.what);
        e().cleanup();
        // Each case starts from atlases 1, 2 and 3 as loaded, whatever the case before has left.
        e().loadedAtlases = rt::Map::make(rt::Map::KeyKind::Int);
        for (int id : {1, 2, 3}) e().loadedAtlases->set(id, id);
        h.content->allSceneAtlases = {2};
        scene(2)->atlases = {4, 5};
        scene(2)->retainsAtlases = c.retains;
        e().atlasesToLoad->set(6, 6);
        e().atlasesToUnload->set(5, 5);
        // Unloading wins over keeping: 3 goes even when the scene retains atlases, and 5 is not
        // loaded although the scene lists it. Retaining saves only 1, which no list asks for.
        e().atlasesToUnload->set(3, 3);
        // Cleared last, so that the calls compared below come from loadScene(2) alone.
        h.content->atlasCalls.clear();
        e().loadScene(2);
        EXPECT_EQ(h.content->atlasCalls, c.calls);
        std::vector<int> loaded;
        for (const Dynamic& key : e().loadedAtlases->keys()) loaded.push_back(key.toInt());
        // The map's key order is not part of what is tested, so the keys are sorted before the
        // comparison.
        std::sort(loaded.begin(), loaded.end());
        EXPECT_EQ(loaded, c.loaded);
        // Both queues must be empty after use, or the next scene would carry out the same requests
        // again.
        EXPECT_EQ(e().atlasesToLoad->size(), 0);
        EXPECT_EQ(e().atlasesToUnload->size(), 0);
    }
}

TEST_F(EngineScenes, DeferredActorsComeAfterThePlacedOnesAndStartBeforeTheSceneBehaviours) {
    auto type = actorType(4);
    scene(2)->actors = rt::Map::make(rt::Map::KeyKind::Int);
    scene(2)->actors->set(1, placed(1, type));
    h.content->templates[30] = behaviorTemplate(30, false, rt::Map::make());
    scene(2)->behaviorValues = rt::Map::make();
    scene(2)->behaviorValues->set("30", std::make_shared<behavior::BehaviorInstance>(30, rt::Map::make()));
    // Queued while scene 1 is running. The request has to pass through cleanup() and be served by
    // the load of scene 2.
    e().createActorInNextScene(type, 10, 20, 0);
    e().createActorInNextScene(type, 30, 40, 0);
    e().cleanup();
    // Scene 1's requests and the entries made by cleanup() are dropped, which leaves the load of
    // scene 2 on record.
    factory->requests.clear();
    h.log->clear();
    e().loadScene(2);

    // The placed actor, the camera, then the two deferred ones.
    ASSERT_EQ(factory->requests.size(), 4u);
    EXPECT_EQ(factory->requests[0].ID, 1);
    EXPECT_EQ(factory->requests[1].name, "Camera");
    EXPECT_EQ(factory->requests[2].x, 10);
    EXPECT_EQ(factory->requests[3].x, 30);
    // nextID holds the ID given out last, not the next free one, so the two deferred actors have
    // nextID - 1 and nextID.
    const int first = e().nextID - 1;
    const int second = e().nextID;
    // A deferred actor is updated and has its scripts started before the next one is made. The
    // placed actor is updated first but starts its scripts last, after the scene's behaviours, so
    // its scripts find a scene that is fully set up.
    EXPECT_EQ(h.log->entries(),
              (std::vector<std::string>{"actor 1 internalUpdate", "actor " + std::to_string(first) + " internalUpdate",
                                        "actor " + std::to_string(first) + " initScripts",
                                        "actor " + std::to_string(second) + " internalUpdate",
                                        "actor " + std::to_string(second) + " initScripts", "scene behaviour init",
                                        "actor 1 initScripts"}));
    ASSERT_TRUE(h.scripts->lastCreatedActor);
    EXPECT_EQ(h.scripts->lastCreatedActor->ID, second);
    // A queue that was not emptied would create the same actors again in the scene after this one.
    EXPECT_EQ(e().actorsToCreateInNextScene->length(), 0);
    EXPECT_EQ(e().actorsToCreate, nullptr);
    ASSERT_TRUE(e().camera);
    EXPECT_TRUE(e().camera->isCamera);
    // The camera is made through the factory like an actor but is kept apart, so loops over
    // allActors do not meet it under -1.
    EXPECT_FALSE(e().allActors->has(-1));
}

TEST_F(EngineScenes, WithPhysicsOffThereIsNoWorldTerrainOrJointAndRegionsJoinTheirGroup) {
    auto s = scene(2);
    // The scene is given one of each thing that needs a physics world, so that their absence after
    // loading means they were skipped and not that there was nothing to load.
    s->wireframes = rt::Array::of({std::make_shared<models::scene::Wireframe>()});
    s->terrainRegions = rt::Map::make(rt::Map::KeyKind::Int);
    s->terrainRegions->set(0, std::make_shared<models::scene::TerrainDef>());
    s->joints = rt::Map::make(rt::Map::KeyKind::Int);
    s->joints->set(0, std::make_shared<models::physics::JointDefinition>(models::physics::JointDefinition::REVOLUTE));
    s->regions = rt::Map::make(rt::Map::KeyKind::Int);
    for (int key : {0, 1}) {
        auto def = std::make_shared<models::scene::RegionDef>();
        // With -1 the definition brings no ID of its own; the two regions still have to end up as
        // 0 and 1.
        def->ID = -1;
        def->simpleBounds = std::make_shared<fw::Rectangle>(0, 0, 50, 60);
        s->regions->set(key, def);
    }
    e().cleanup();
    // Set after the clean-up, so that scene 1 is taken down in the mode it was loaded in and scene
    // 2 is loaded in the other.
    Engine::NO_PHYSICS = true;
    factory->requests.clear();
    e().loadScene(2);

    EXPECT_EQ(e().world, nullptr);
    // A wireframe would otherwise turn up among the requests as an actor named Terrain.
    for (const auto& request : factory->requests) EXPECT_NE(request.name, "Terrain");
    EXPECT_TRUE(factory->terrains.empty());
    EXPECT_EQ(e().terrainRegions->size(), 0);
    EXPECT_EQ(e().joints->size(), 0);
    std::vector<int> ids = e().regions->keys();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
    // Unlike in the physics tests, nobody adds group -2 by hand; the load itself must create it
    // and put both regions in.
    auto group = e().getGroup(-2);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, "Regions");
    EXPECT_EQ(group->list().size(), 2u);
}

TEST_F(EngineScenes, SceneJointsJoinTheGroundAndKeepOrTurnTheMotorSpeed) {
    // The actor doubles have no bodies of their own, so the hook gives actors 1 and 2 real ones at
    // x = 5 and x = 10. This must happen at creation, because the joints of the scene look for the
    // bodies later in the same load.
    factory->onCreate = [this](testsupport::FakeActor& a) {
        auto* physics = dynamic_cast<com::tessary::engine::Box2DWorld*>(e().world.get());
        // The camera and other actors also come through this hook and must stay without a body.
        // The cast gives null when there is no Box2D world.
        if (!physics || a.ID < 1 || a.ID > 2) return;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(a.ID * 5), 5);
        a.b2body = physics->world().CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1, 1);
        a.b2body->CreateFixture(&box, 1);
        a.body = true;
    };
    auto type = actorType(4);
    auto s = scene(2);
    s->actors = rt::Map::make(rt::Map::KeyKind::Int);
    s->actors->set(1, placed(1, type));
    s->actors->set(2, placed(2, type));
    using models::physics::JointDefinition;
    auto hinge = std::make_shared<JointDefinition>(JointDefinition::REVOLUTE);
    // -1 as second actor stands for the ground, which becomes body B of the joint.
    hinge->ID = 4, hinge->actor1 = 1, hinge->actor2 = -1, hinge->enableMotor = true, hinge->motorSpeed = 2, hinge->maxMotorTorque = 9;
    auto slide = std::make_shared<JointDefinition>(JointDefinition::LINE);
    slide->ID = 6, slide->actor1 = 2, slide->actor2 = -1, slide->enableMotor = true, slide->motorSpeed = 30;
    auto missing = std::make_shared<JointDefinition>(JointDefinition::DISTANCE);
    // No actor 77 exists, so this joint has to be left out without stopping the ones after it.
    missing->ID = 8, missing->actor1 = 1, missing->actor2 = 77;
    auto stickToGround = std::make_shared<JointDefinition>(JointDefinition::DISTANCE);
    // A stick to the ground is left out too, although hinge and slide accept -1.
    stickToGround->ID = 9, stickToGround->actor1 = 1, stickToGround->actor2 = -1;
    auto stick = std::make_shared<JointDefinition>(JointDefinition::DISTANCE);
    stick->ID = 10, stick->actor1 = 1, stick->actor2 = 2, stick->collideConnected = true, stick->frequencyHz = 4;
    s->joints = rt::Map::make(rt::Map::KeyKind::Int);
    for (const auto& def : {hinge, slide, missing, stickToGround, stick}) s->joints->set(def->ID, def);

    rt::TraceCapture traces;
    reload(2);
    auto* physics = dynamic_cast<com::tessary::engine::Box2DWorld*>(e().world.get());
    ASSERT_TRUE(physics);
    auto h4 = e().getJoint(4);
    ASSERT_TRUE(h4 && h4->joint);
    ASSERT_EQ(h4->joint->GetType(), e_revoluteJoint);
    EXPECT_EQ(h4->joint->GetBodyB(), physics->ground());
    // Box2D measures the speed of B against A. With the unmoving ground as B, 0 - w = -2 gives w =
    // 2, so the turned sign makes the body spin at the speed the scene asked for.
    EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(h4->joint)->GetMotorSpeed(), -2);
    auto j6 = e().getJoint(6);
    ASSERT_TRUE(j6 && j6->joint);
    // A sliding motor keeps its sign. The speed is read from the record, as the wheel joint has no
    // motor that drives along the axis.
    EXPECT_GT(j6->motorSpeed, 0);
    EXPECT_FALSE(e().getJoint(8));
    EXPECT_FALSE(e().getJoint(9));
    // Only the ID and the collide flag: the stick is rigid.
    auto j10 = e().getJoint(10);
    ASSERT_TRUE(j10 && j10->joint);
    EXPECT_TRUE(j10->joint->GetCollideConnected());
    EXPECT_FLOAT_EQ(static_cast<b2DistanceJoint*>(j10->joint)->GetStiffness(), 0);
    int skipped = 0;
    // find() returns npos when the text is missing, so the comparison adds 1 for each trace about
    // a joint left out: joints 8 and 9.
    for (const auto& t : traces.texts()) skipped += t.find("it is left out") != std::string::npos;
    EXPECT_EQ(skipped, 2);
    // Five definitions less the two left out.
    EXPECT_EQ(physics->world().GetJointCount(), 3);

    // The clean-up takes joints and bodies out before the actors go; no
    // actor finds its body again.
    e().cleanup();
    EXPECT_EQ(e().joints, nullptr);
    // h4 still owns its record after the scene has gone. The pointer inside must be null, since
    // the Box2D joint it named is freed.
    EXPECT_EQ(h4->joint, nullptr);
}

TEST_F(EngineScenes, BehavioursFromTheirTemplates) {
    using behavior::Attribute;
    // The field name is built from the ID, so attribute 1 lands in _F1. The attribute starts
    // without a value; the load has to supply one.
    auto attr = [](int id, const std::string& type) {
        return std::make_shared<Attribute>(id, "_F" + std::to_string(id), "F" + std::to_string(id), Dynamic(), type, Dynamic(), false);
    };
    auto eventAttributes = rt::Map::make();
    eventAttributes->set("1", attr(1, "list"));
    eventAttributes->set("2", attr(2, "number"));
    eventAttributes->set("3", attr(3, "map"));
    h.content->templates[20] = behaviorTemplate(20, true, eventAttributes);
    auto plainAttributes = rt::Map::make();
    plainAttributes->set("5", attr(5, "number"));
    h.content->templates[21] = behaviorTemplate(21, false, plainAttributes);

    // Values for an event sheet, given so that the test can show they are not used: the list must
    // come out empty, without the 7.
    auto values = rt::Map::make();
    values->set("1", rt::Array::of({7}));
    values->set("2", 3);
    auto plainValues = rt::Map::make();
    plainValues->set("5", 8);
    // The template has no attribute 6, so this value must be dropped and not become a second
    // attribute.
    plainValues->set("6", 9);
    auto off = std::make_shared<behavior::BehaviorInstance>(21, plainValues);
    // A disabled instance is not built at all. It shares template and values with the enabled one,
    // so the flag is the sole difference.
    off->enabled = false;
    auto s = scene(2);
    s->behaviorValues = rt::Map::make();
    s->behaviorValues->set("20", std::make_shared<behavior::BehaviorInstance>(20, values));
    // No template 99 exists. It costs one trace, and the instances after it must still load.
    s->behaviorValues->set("99", std::make_shared<behavior::BehaviorInstance>(99, rt::Map::make()));
    s->behaviorValues->set("21", std::make_shared<behavior::BehaviorInstance>(21, plainValues));
    s->behaviorValues->set("22", off);

    rt::TraceCapture traces;
    reload(2);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Non-Existent Behavior ID (Init): 99"}));
    auto manager = std::dynamic_pointer_cast<behavior::BehaviorManager>(e().behaviors);
    ASSERT_TRUE(manager);
    // Four instances go in; the unknown one and the disabled one fall out, and the rest keep their
    // order.
    ASSERT_EQ(manager->behaviors.size(), 2u);
    const auto& event = manager->behaviors[0];
    EXPECT_EQ(event->ID, 20);
    // Fresh collections only; the scene's values do not reach an event sheet.
    ASSERT_EQ(event->attributes->size(), 2);
    auto list = event->attributes->get("1").as<Attribute>();
    ASSERT_TRUE(list && list->value.asArray());
    EXPECT_EQ(list->value.asArray()->length(), 0);
    EXPECT_TRUE(event->attributes->get("3").as<Attribute>()->value.asMap());
    const auto& plain = manager->behaviors[1];
    ASSERT_EQ(plain->attributes->size(), 1);
    // Here the scene's value replaces the template's empty one.
    EXPECT_EQ(plain->attributes->get("5").as<Attribute>()->value, Dynamic(8));
    // The scripts started with those values.
    auto eventScript = std::dynamic_pointer_cast<StartProbe>(event->script);
    ASSERT_TRUE(eventScript);
    // Checking the script as well as the attribute shows that the value was carried on into the
    // registered field.
    ASSERT_TRUE(eventScript->_F1);
    EXPECT_EQ(eventScript->_F1->length(), 0);
    auto plainScript = std::dynamic_pointer_cast<StartProbe>(plain->script);
    ASSERT_TRUE(plainScript);
    EXPECT_EQ(plainScript->_F5, 8);
}

// ---- the world's filter ----

struct FilterCase {
    int falling;
    int resting;
    // Whether the two groups collide: if so the falling box comes to rest, if not it drops
    // through.
    bool meets;
};

// GoogleTest would print the bytes of the case, padding and all, which
// memcheck reports as read before set.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.falling << " on " << c.resting << (c.meets ? ": meet" : ": pass");
}

class GroupFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(GroupFilter, FixturesMeetOnlyWhenTheirGroupsPair) {
    const FilterCase c = GetParam();
    // y grows downwards here, as gravity is +10, so the body at y = 10 lies below the one that
    // starts at 5.
    com::tessary::engine::Box2DWorld world(b2Vec2(0, 10), worldBounds());
    auto forwarder = std::make_unique<com::tessary::engine::ContactForwarder>();
    int begun = 0;
    // begun must outlive the world, which owns the forwarder and with it this reference.
    forwarder->onBegin = [&](b2Contact*) { ++begun; };
    // The callback pairs groups 0 and 1 and nothing else. The cases with -2 are still expected to
    // meet, so the filter has to settle that group before it relies on the callback.
    world.installContacts(std::move(forwarder), std::make_unique<com::tessary::engine::GroupContactFilter>([](int a, int b) {
                              return (a == 0 && b == 1) || (a == 1 && b == 0);
                          }));
    auto body = [&](b2BodyType type, float y, int group) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(5, y);
        b2Body* b = world.world().CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(2, 0.5f);
        // The group is tied to the fixture before the first step, because the filter needs it as
        // soon as two fixtures come near each other.
        world.attach(b->CreateFixture(&box, 1), group);
        return b;
    };
    body(b2_staticBody, 10, c.resting);
    b2Body* falling = body(b2_dynamicBody, 5, c.falling);
    // Two seconds of free fall cover about 0.5 * 10 * 4 = 20 units, from 5 to 25. A box that is
    // stopped rests near 10 - 0.5 - 0.5 = 9, so y < 10 tells the two outcomes apart with room to
    // spare.
    for (int i = 0; i < 200; ++i) world.step(0.01, 3, 3);
    EXPECT_EQ(falling->GetPosition().y < 10, c.meets) << falling->GetPosition().y;
    // A pair that is filtered out must not report a contact either, not just pass through.
    EXPECT_EQ(begun > 0, c.meets);
}

INSTANTIATE_TEST_SUITE_P(Table, GroupFilter,
                         ::testing::Values(FilterCase{0, 1, true}, FilterCase{1, 0, true}, FilterCase{0, 3, false},
                                           FilterCase{3, 3, false}, FilterCase{-2, 3, true}, FilterCase{5, -2, true}));

}  // namespace

namespace {

TEST(PhysicsDebugPicture, EachFrameDrawsTheWorldAnewAndTheSceneEndClearsIt) {
    com::tessary::engine::Box2DWorld world(b2Vec2(0, 10), worldBounds());
    auto graphics = std::make_shared<fw::Graphics>();
    auto drawer = std::make_shared<com::tessary::engine::PhysicsDebugDraw>(graphics, 3, 20, 0);
    world.setDebugDraw(drawer);
    // Setting the drawer draws nothing yet; the picture comes from drawDebugData().
    EXPECT_TRUE(graphics->isEmpty());
    b2BodyDef def;
    def.position.Set(5, 5);
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    // A body is static unless told otherwise and the world is not stepped, so two drawings of it
    // must match command for command.
    world.world().CreateBody(&def)->CreateFixture(&box, 1);

    world.drawDebugData();
    ASSERT_FALSE(graphics->isEmpty());
    const std::size_t once = graphics->commands().size();
    world.drawDebugData();
    // The same picture, not a second one over it.
    EXPECT_EQ(graphics->commands().size(), once);
    // clear() is what the end of a scene uses, so that the last picture does not stay on the
    // screen.
    drawer->clear();
    EXPECT_TRUE(graphics->isEmpty());
}

}  // namespace

namespace {

TEST_F(EngineScenes, TheLoadingStepsAreReachableByName) {
    h.content->templates[30] = behaviorTemplate(30, false, rt::Map::make());
    auto values = rt::Map::make();
    values->set("30", std::make_shared<behavior::BehaviorInstance>(30, rt::Map::make()));
    auto manager = std::make_shared<behavior::BehaviorManager>();
    const rt::ClassInfo* cls = e().getClass();
    ASSERT_TRUE(cls);
    // Looked up on the class and called with plain dynamic values, so a change to the function's
    // name or parameters shows up here and not in a caller that goes by name.
    auto init = cls->getStaticFunction("initBehaviors");
    ASSERT_TRUE(init);
    // The start of scene 1 may have written to the log, and the count below should cover this call
    // alone.
    h.log->clear();
    init->call({manager, values, h.engine, h.engine, true});
    ASSERT_EQ(manager->behaviors.size(), 1u);
    EXPECT_EQ(h.log->count("scene behaviour init"), 1);

    auto switchScene = e().getFieldByName("switchScene").asFunction();
    ASSERT_TRUE(switchScene);
    // The field is already bound to the engine, so no instance is passed. The two empty values
    // stand for missing transitions.
    switchScene->call({5, Dynamic(), Dynamic()});
    h.frame(16);
    EXPECT_EQ(e().scene->ID, 5);
}

}  // namespace

namespace {

TEST(WorldClearing, JointsThenBodiesGoAndABodyGoneIsNotFreedTwice) {
    com::tessary::engine::Box2DWorld world(b2Vec2(0, 10), worldBounds());
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.world().CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    world.attach(body->CreateFixture(&box, 1), 3);
    // Registers the body with an actor that no longer exists, as an empty weak pointer has no
    // owner. Clearing must not depend on the actor being there.
    world.attach(body, std::weak_ptr<com::tessary::engine::SceneActor>());
    b2RevoluteJointDef hinge;
    hinge.Initialize(body, world.ground(), b2Vec2(0, 0));
    auto record = std::make_shared<models::physics::JointRecord>();
    record->joint = world.world().CreateJoint(&hinge);
    // The world has to know the record to be able to empty its joint pointer when Box2D frees the
    // joint.
    world.keep(record);

    // Joints go first, because Box2D frees a body's joints with the body and their pointers would
    // then be stale. Afterwards body points to freed memory, so destroyBody() may look the pointer
    // up but must not read through it.
    world.destroyAll();
    // Zero takes in the ground, which is a body of this world as well.
    EXPECT_EQ(world.world().GetBodyCount(), 0);
    EXPECT_EQ(world.world().GetJointCount(), 0);
    EXPECT_EQ(record->joint, nullptr);
    // What an actor's own destroy asks afterwards finds nothing to free.
    world.destroyBody(body);
    // The record's joint is already null, so this second request must end without reaching Box2D.
    world.destroyJoint(record);
    EXPECT_EQ(world.world().GetBodyCount(), 0);
}

}  // namespace

}  // namespace engine_scenes_test
