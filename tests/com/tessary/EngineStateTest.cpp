/*
 * Starts an engine on a fake root, content and services, then checks the state it leaves in the
 * static fields of Engine and in the engine object. A harness built with false waits for start(),
 * so a test can first change the root, the content or Config; without it the engine is already
 * running. Later tests swap in behaviours, transitions or listeners and watch what the engine
 * passes to them. The statics of Engine and Config outlive a single engine, so their values and
 * the references they hold matter across tests, and resetStatics() is what clears Engine's.
 */
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/event/EventMaster.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneNode.h"
#include "support/engine/FakeSceneLayer.h"
#include "support/engine/FakeTransition.h"
#include "support/engine/RecordingBehaviors.h"

#include <gtest/gtest.h>

namespace engine_state_test {

using com::tessary::Config;
using com::tessary::Engine;
using rt::Dynamic;
using testsupport::EngineHarness;

TEST(EngineStart, BuildsTheLayersAndTheStartState) {
    EngineHarness h(false);
    // The fractions show that start cuts values down to whole numbers instead of rounding: a width
    // of 1137.6 gives 1137 and an x of 12.9 gives 12. The scale keeps its fraction.
    h.root->width = 1137.6;
    h.root->height = 640.4;
    h.root->setScaleX(1.25);
    h.root->setX(12.9);
    h.content->atlases = {3, 7};
    // Read during start, where 1 turns NO_PHYSICS on. It is static, so it goes back to 0 right
    // after start to keep later tests from running without physics.
    Config::physicsMode = 1;
    h.start();
    Config::physicsMode = 0;
    auto& e = *h.engine;

    EXPECT_EQ(Engine::engine, h.engine);
    EXPECT_EQ(h.scripts->engine, h.engine.get());
    EXPECT_TRUE(Engine::started);
    EXPECT_TRUE(Engine::NO_PHYSICS);
    EXPECT_EQ(Engine::screenWidth, 1137);
    EXPECT_EQ(Engine::screenHeight, 640);
    // Half of the odd width is cut down as well: 1137 / 2 gives 568, not 568.5.
    EXPECT_EQ(Engine::screenWidthHalf, 568);
    EXPECT_EQ(Engine::screenHeightHalf, 320);
    EXPECT_DOUBLE_EQ(Engine::screenScaleX, 1.25);
    EXPECT_DOUBLE_EQ(Engine::unzoomedScaleX, 1.25);
    EXPECT_EQ(Engine::screenOffsetX, 12);
    EXPECT_DOUBLE_EQ(e.shakeIntensity, 0.01);
    EXPECT_DOUBLE_EQ(e.zoomMultiplier, 1.0);
    EXPECT_TRUE(e.sceneInitialized);
    EXPECT_EQ(e.sceneToEnter, 1);
    EXPECT_EQ(e.scene->ID, 1);
    EXPECT_EQ(Engine::sceneWidth, 2000);
    EXPECT_EQ(e.channels.size(), 32u);
    // The active atlases are queued, and the first scene loads them.
    EXPECT_EQ(e.loadedAtlases->get(7), Dynamic(7));
    EXPECT_EQ(e.loadedAtlases->size(), 2);
    EXPECT_EQ(e.atlasesToLoad->size(), 0);
    EXPECT_FALSE(h.root->mouseChildren);
    EXPECT_FALSE(h.root->mouseEnabled);

    // The built-in controls answer before any configured one.
    EXPECT_EQ(h.input->controls.at("iSHIFT"), std::vector<int>{16});
    EXPECT_EQ(h.input->controls.at("iCTRL"), std::vector<int>{17});
    EXPECT_TRUE(h.input->enabled);

    // Back to front: colour layer, master, HUD, transition, debug, shader.
    const std::vector<com::tessary::engine::SceneNodePtr> order = {e.colorLayer, e.master, e.hudLayer, e.transitionLayer, e.debugLayer,
                                                                       e.shaderLayer};
    EXPECT_EQ(h.root->children, order);
    EXPECT_EQ(std::static_pointer_cast<testsupport::FakeSceneLayer>(e.hudLayer)->name, "__hud__");
}

TEST(EngineStart, GameAttributesShareTheDefaultObjects) {
    EngineHarness h(false);
    auto list = rt::Array::of({1, 2});
    h.content->defaults->set("Death Counter", 0);
    h.content->defaults->set("Levels", list);
    h.start();
    auto& e = *h.engine;
    EXPECT_EQ(e.getGameAttribute("Death Counter"), Dynamic(0));
    // The engine hands out the very array held in the defaults, not a copy, so a push through the
    // attribute makes the original list three long.
    e.getGameAttribute("Levels").asArray()->push(3);
    EXPECT_EQ(list->length(), 3);
    EXPECT_TRUE(e.getGameAttribute("never set").isNull());
    e.setGameAttribute("Death Counter", 4);
    e.setGameAttribute("Gone", nullptr);
    EXPECT_EQ(e.getGameAttribute("Death Counter"), Dynamic(4));
    EXPECT_TRUE(e.getGameAttribute("Gone").isNull());
    // Counts "Death Counter", "Levels" and "Gone". An attribute set to null keeps its key, while
    // reading "never set" adds none.
    EXPECT_EQ(e.gameAttributes->keys().size(), 3u);
}

// A configuration's "gameAttributes" stand over the content's defaults
// from the first scene on; anything but an object is traced and ignored.
TEST(EngineStart, TheConfigurationsGameAttributesStandOverTheDefaults) {
    // A null given means the field is left out of the configuration altogether. The expected mode
    // also tells whether the configuration counted: 1 when its attributes were taken over, 0 when
    // the defaults stand.
    struct Case {
        const char* name;
        Dynamic given;
        double mode;
        std::vector<std::string> traces;
    };
    auto attributes = rt::Record::make();
    attributes->setField("Time Trial Mode", 1);
    attributes->setField("Fresh", "yes");
    const Case cases[] = {
        {"an object", Dynamic(attributes), 1, {}},
        {"none", Dynamic(), 0, {}},
        {"a number", Dynamic(3), 0, {Config::filePath + ": gameAttributes is no object; the defaults stand"}},
    };
    // Config::data is static and replaced for each case, so the record found here is kept and put
    // back after the loop.
    const rt::RecordPtr before = Config::data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config::data = rt::Record::make();
        if (!c.given.isNull()) Config::data->setField("gameAttributes", c.given);
        EngineHarness h(false);
        h.content->defaults->set("Time Trial Mode", 0);
        // Missing from the configuration on purpose: its 5 must survive in each case, which shows
        // that the attributes are merged key by key and do not replace the whole set.
        h.content->defaults->set("Death Counter", 5);
        rt::TraceCapture traces;
        h.start();
        EXPECT_EQ(traces.texts(), c.traces);
        EXPECT_EQ(h.engine->getGameAttribute("Time Trial Mode").toFloat(), c.mode);
        EXPECT_EQ(h.engine->getGameAttribute("Death Counter"), Dynamic(5));
        // "Fresh" has no default, so it can come only from the configuration and must be null in
        // the cases where that is ignored.
        EXPECT_EQ(h.engine->getGameAttribute("Fresh").isNull(), c.mode == 0);
        // The defaults themselves are untouched.
        EXPECT_EQ(h.content->defaults->get("Time Trial Mode"), Dynamic(0));
    }
    Config::data = before;
}

TEST(EngineStart, UnknownInitialSceneFallsBackThenStopsTheLoop) {
    EngineHarness h(false);
    // With no scenes at all, neither the initial scene nor a fallback can be found. Start still
    // returns, and the failure shows up as one trace, not as an exception.
    h.content->scenes.clear();
    rt::TraceCapture traces;
    h.start();
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Could not load scene: 1"}));
    EXPECT_FALSE(h.stage->raise("enterFrame"));
}

TEST(EngineStart, SayAndShoutGoToTheSceneBehaviours) {
    EngineHarness h;
    auto b = std::make_shared<testsupport::RecordingBehaviors>();
    h.engine->behaviors = b;
    auto args = rt::Array::of({1});
    EXPECT_EQ(h.engine->say("Timer", "_customEvent_Go", args), Dynamic("said"));
    EXPECT_EQ(h.engine->shout("_customEvent_Win", args), Dynamic("shouted"));
    EXPECT_EQ(h.engine->getValue("Timer", "Seconds"), Dynamic("Timer.Seconds"));
    h.engine->setValue("Timer", "Seconds", 5);
    // The log keeps call order and shows the routing: say names one behaviour and arrives as
    // call2, shout names none and arrives as call.
    EXPECT_EQ(b->calls, (std::vector<std::string>{"call2 Timer _customEvent_Go [1]", "call _customEvent_Win [1]", "get Timer.Seconds",
                                                  "set Timer.Seconds=5"}));
}

TEST(EngineStart, TransitionQueries) {
    EngineHarness h;
    auto& e = *h.engine;
    EXPECT_FALSE(e.isTransitioning());
    auto plain = std::make_shared<testsupport::FakeTransition>("plain", h.log);
    // Not active, so as the entering transition it does not count as a switch in progress.
    e.enter = plain;
    EXPECT_FALSE(e.isTransitioning());
    // A leaving transition in place is a switch not yet entered, active or not.
    e.leave = plain;
    EXPECT_TRUE(e.isTransitioning());
    EXPECT_FALSE(e.isTransitioningOut());
    // Cleared so that the next checks depend on the entering transition alone.
    e.leave = nullptr;
    auto running = std::make_shared<testsupport::FakeTransition>("running", h.log);
    running->active = true;
    e.enter = running;
    EXPECT_TRUE(e.isTransitioning());
    EXPECT_FALSE(e.isTransitioningOut());
    e.leave = running;
    // Moving out needs a leaving transition that is active; the inactive one above made only
    // isTransitioning() true.
    EXPECT_TRUE(e.isTransitioningOut());
}

TEST(EngineStatics, ResetPutsBackTheStartValuesAndStopsTheFrames) {
    EngineHarness h;
    auto oldEvents = Engine::events;
    Engine::SCALE = 2;
    Engine::limitCameraToScene = false;
    Engine::physicsScale = 3;
    Engine::paused = true;
    Engine::STEP_SIZE = 20;
    Engine::cameraX = 5;
    Engine::IMG_BASE = "2x";
    std::weak_ptr<Engine> weak = h.engine;
    // Drops the harness's own reference. The weak pointer can then expire only if the reset
    // releases whatever else holds the engine.
    h.engine.reset();

    Engine::resetStatics();
    EXPECT_DOUBLE_EQ(Engine::SCALE, 1);
    EXPECT_TRUE(Engine::limitCameraToScene);
    EXPECT_DOUBLE_EQ(Engine::physicsScale, 10);
    EXPECT_FALSE(Engine::paused);
    EXPECT_EQ(Engine::STEP_SIZE, 10);
    EXPECT_DOUBLE_EQ(Engine::cameraX, 0);
    EXPECT_EQ(Engine::IMG_BASE, "");
    EXPECT_EQ(Engine::engine, nullptr);
    EXPECT_EQ(Engine::stage, nullptr);
    EXPECT_NE(Engine::events, oldEvents);
    EXPECT_EQ(Engine::INTERNAL_SHIFT, "iSHIFT");
    EXPECT_EQ(Engine::INTERNAL_CTRL, "iCTRL");
    EXPECT_TRUE(h.stage->handlers.empty());
    // Nothing else kept the old engine alive.
    EXPECT_TRUE(weak.expired());
}

TEST(EngineStatics, AReloadFromInsideAFrameFinishesThatFrame) {
    EngineHarness h;
    h.engine->whenUpdatedListeners->push(rt::makeClosure("reload", 2, [](std::vector<Dynamic>&) {
        Engine::resetStatics();
        return Dynamic();
    }));
    std::weak_ptr<Engine> weak = h.engine;
    // With this reference gone, the reset inside the listener lets go of the engine while its own
    // frame is still running. The frame has to keep it alive to its end, and no longer than that.
    h.engine.reset();
    h.frame(25);
    EXPECT_TRUE(weak.expired());
}

TEST(EngineListeners, WalksTraceAtTheirArityAndPassArguments) {
    auto list = rt::Array::make();
    std::vector<std::string> seen;
    list->push(rt::makeClosure("f", 4, [&](std::vector<Dynamic>& a) {
        seen.push_back(a[0].toString() + a[1].toString() + a[2].toString());
        // The walk passes its three values first and the listener list itself as the last
        // argument, which is why the closure takes four.
        EXPECT_EQ(a[3], Dynamic(list));
        throw rt::ScriptError("boom");
        // Never reached, but it gives the lambda its Dynamic return type; without it the type
        // would be void.
        return Dynamic();
    }));
    list->push(nullptr);
    rt::TraceCapture traces;
    Engine::invokeListeners4(list, 1, "x", true);
    EXPECT_EQ(seen, std::vector<std::string>{"1xtrue"});
    // Two traces prove that the walk goes on after a listener throws: the null entry behind it is
    // still visited and reported. The lines are read by index below, so a wrong count ends the
    // test here.
    ASSERT_EQ(traces.lines().size(), 2u);
    EXPECT_EQ(traces.lines()[0].text, "boom");
    EXPECT_EQ(traces.lines()[1].text, "Null Function Pointer");
    for (const auto& line : traces.lines()) {
        EXPECT_EQ(line.pos.fileName, "Engine");
        EXPECT_EQ(line.pos.className, "com.tessary.Engine");
        EXPECT_EQ(line.pos.methodName, "invokeListeners4");
    }
}

TEST(EngineListeners, ReachableByNameWithMissingValuesAsNull) {
    const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass("com.tessary.Engine");
    ASSERT_NE(info, nullptr);
    rt::FunctionPtr walk6 = info->getStaticFunction("invokeListeners6");
    ASSERT_NE(walk6, nullptr);
    auto list = rt::Array::make();
    std::vector<Dynamic> got;
    list->push(rt::makeClosure("f", 6, [&](std::vector<Dynamic>& a) {
        got = a;
        return Dynamic();
    }));
    // Passes the list and two of the five values. The other three reach the listener as null, and
    // the list still comes sixth, at index 5.
    walk6->call({Dynamic(list), Dynamic(1), Dynamic(2)});
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], Dynamic(1));
    EXPECT_EQ(got[1], Dynamic(2));
    EXPECT_TRUE(got[4].isNull());
    EXPECT_EQ(got[5], Dynamic(list));

    EXPECT_EQ(info->getStatic("STEP_SIZE").value, Dynamic(10));
    // INTERNAL_SHIFT cannot be written by name; the refusal is a false result, not an exception.
    EXPECT_FALSE(info->setStatic("INTERNAL_SHIFT", "x"));
}

TEST(EngineStart, RefusesToStartWithoutItsNeighbours) {
    EngineHarness h(false);
    com::tessary::engine::EngineServices none;
    EXPECT_THROW(Engine::create(h.root, none), std::invalid_argument);
    // The missing services are noticed before the new engine is stored in the static field, so a
    // failed create leaves no half-built engine behind.
    EXPECT_EQ(Engine::engine, nullptr);
}

}  // namespace engine_state_test
