/*
 * Drives the engine's draw pass against recording fakes and judges it by one shared event log,
 * into which context, layers, transitions, shaders and listeners write in call order. DrawFixture
 * starts a harness with a logging context; a test then adds layers, actors and listeners and calls
 * draw(), or runs a frame too short for a step. Expectations inside listeners look at the context
 * while the pass is under way; those after the call look at the log and the flags left behind.
 */
#include "com/tessary/Engine.h"
#include "framework/display/Graphics.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneLayer.h"
#include "support/engine/FakeTransition.h"
#include "support/engine/RecordingDrawingContext.h"
#include "support/engine/RecordingShader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace engine_draw_test {

using com::tessary::Engine;
using rt::Dynamic;
using testsupport::EngineHarness;
using testsupport::FakeSceneLayer;
using testsupport::RecordingDrawingContext;

namespace {

using Action = std::function<void(RecordingDrawingContext&)>;

// A drawing listener that logs its name and then acts on the context.
rt::FunctionPtr drawing(testsupport::EventLogPtr log, std::string name, Action act = {}) {
    // Takes the four arguments of a drawing listener and uses the first, the context. It copies
    // its captures, so it can outlive this call, and an empty act leaves a listener that just
    // logs.
    return rt::makeClosure(name, 4, [log, name, act](std::vector<Dynamic>& args) {
        log->add(name);
        if (act) act(*args.at(0).as<RecordingDrawingContext>());
        return Dynamic();
    });
}

rt::ArrayPtr listOf(rt::FunctionPtr f) {
    auto list = rt::Array::make();
    list->push(std::move(f));
    return list;
}

// An engine whose drawing context logs into the harness's log.
struct DrawFixture {
    // The harness is built with false and started by hand, so that the content holds the log
    // before start() runs.
    DrawFixture() : h(false) {
        h.content->drawingLog = h.log;
        h.start();
    }
    // Puts the layer straight into the engine's list without initLayers, so the order of these
    // calls is the order in which the tile pass visits the layers.
    std::shared_ptr<FakeSceneLayer> interactiveLayer(const std::string& name) {
        auto layer = std::make_shared<FakeSceneLayer>(name, h.log);
        h.engine->interactiveLayers.push_back(layer);
        return layer;
    }
    std::shared_ptr<testsupport::FakeActor> actorOn(int id, const std::shared_ptr<com::tessary::engine::SceneLayer>& layer,
                                                    Action act = {}) {
        auto a = h.addActor(id);
        a->layer = layer;
        a->whenDrawingListeners = listOf(drawing(h.log, "actor " + std::to_string(id), std::move(act)));
        return a;
    }
    // The cast is unchecked: it holds while the engine's context is the recording one this fixture
    // sets up, and g must not be null.
    RecordingDrawingContext& g() { return static_cast<RecordingDrawingContext&>(*h.engine->g); }
    std::shared_ptr<fw::Graphics> hudOverlay() { return h.engine->hudLayer->overlayGraphics(); }
    std::shared_ptr<fw::Graphics> screen() { return h.engine->transitionLayer->graphics(); }

    EngineHarness h;
};

// Leaves something on the graphics, so that a later isEmpty() shows that the pass cleared it and
// not that it was empty all along.
void scribble(const std::shared_ptr<fw::Graphics>& graphics) { graphics->drawRect(0, 0, 4, 4); }

}  // namespace

// Gives the parts of a draw pass something to do at once, so that one log shows their order. Layer
// B is the counter-case: its overlay is cleared too, but its camera did not move, so it has no
// tile entry.
TEST(EngineDraw, AFrameEndsWithTheNineStepsInOrder) {
    DrawFixture f;
    auto& e = *f.h.engine;
    auto a = f.interactiveLayer("A");
    auto b = f.interactiveLayer("B");
    a->cameraMoved = true;
    for (const auto& graphics : {a->overlay, b->overlay, f.hudOverlay(), f.screen()}) scribble(graphics);
    rt::ArrayPtr actorList;
    std::vector<Dynamic> actorArgs;
    auto actor = f.h.addActor(1);
    actor->layer = a;
    // The checks run inside the listener because the context's target and drawActor change again
    // later in the pass, when it moves to the screen.
    actorList = listOf(rt::makeClosure("actor", 4, [&](std::vector<Dynamic>& args) {
        f.h.log->add("actor 1");
        actorArgs = args;
        // Its layer's overlay, emptied of last frame's drawing.
        EXPECT_EQ(f.g().graphics, a->overlay);
        EXPECT_TRUE(a->overlay->isEmpty());
        EXPECT_TRUE(f.g().drawActor);
        return Dynamic();
    }));
    actor->whenDrawingListeners = actorList;
    e.whenDrawingListeners->push(drawing(f.h.log, "scene", [&](RecordingDrawingContext& g) {
        EXPECT_EQ(g.graphics, f.screen());
        EXPECT_TRUE(f.screen()->isEmpty());
        EXPECT_FALSE(g.drawActor);
    }));
    auto leave = std::make_shared<testsupport::FakeTransition>("leave", f.h.log);
    leave->active = true;
    e.leave = leave;
    e.shaders = rt::Array::of({std::make_shared<testsupport::RecordingShader>("first", f.h.log)});
    Engine::cameraX = 30;
    Engine::cameraY = 12;

    f.h.log->clear();
    f.h.frame(5);  // no step: the frame's drawing only

    // The leaving transition's tweens advance first, as in every frame it runs.
    const std::vector<std::string> expected = {"tweens",        "g.reset",    "g.toActor 1", "g.reset",
                                               "actor 1",       "tiles A 30,12", "g.toScreen", "scene",
                                               "g.visitStringCache", "leave.draw null", "first.capture"};
    EXPECT_EQ(f.h.log->entries(), expected);
    EXPECT_TRUE(b->overlay->isEmpty());
    EXPECT_TRUE(f.hudOverlay()->isEmpty());
    EXPECT_FALSE(a->cameraMoved);
    // Listeners get the context, two integer zeros and their own list.
    ASSERT_EQ(actorArgs.size(), 4u);
    EXPECT_EQ(actorArgs[0].as<RecordingDrawingContext>().get(), &f.g());
    EXPECT_TRUE(actorArgs[1].isInt());
    EXPECT_TRUE(actorArgs[2].isInt());
    EXPECT_EQ(actorArgs[1].toInt(), 0);
    EXPECT_EQ(actorArgs[2].toInt(), 0);
    EXPECT_EQ(actorArgs[3].asArray(), actorList);
}

// Actors are added in the order 1, 2, 4, 3, 5. The listeners change settings to show how far a
// change reaches: not to the next actor, but on into the scene's listeners.
TEST(EngineDraw, ActorsDrawInTableOrderOntoTheirLayersOverlayWithFreshSettings) {
    DrawFixture f;
    auto& e = *f.h.engine;
    auto layer = f.interactiveLayer("L");
    // Without a layer its listeners are not called.
    f.actorOn(1, nullptr);
    // On the HUD, paused and far off screen: it still draws, into the HUD overlay.
    auto hud = f.actorOn(2, e.hudLayer, [&](RecordingDrawingContext& g) { EXPECT_EQ(g.graphics, f.hudOverlay()); });
    hud->paused = true;
    hud->colX = 1e6;
    // Table order, not ID order: 4 before 3. Each starts from reset settings.
    int seenBy3 = -1;
    f.actorOn(4, layer, [&](RecordingDrawingContext& g) {
        EXPECT_EQ(g.graphics, layer->overlay);
        g.fillColor = 0xFF0000;
        g.alpha = 0.5;
    });
    f.actorOn(3, layer, [&](RecordingDrawingContext& g) {
        seenBy3 = g.fillColor;
        EXPECT_EQ(g.alpha, 1);
        EXPECT_EQ(g.actor->ID, 3);
        g.fillColor = 7;
    });
    // An empty list: the context is not even moved to it.
    f.h.addActor(5)->layer = layer;
    f.h.engine->allActors->get(5)->whenDrawingListeners = rt::Array::make();
    // -1 is neither the reset colour 0 nor the 7 that actor 3 leaves, so a scene listener that did
    // not run cannot meet the checks below.
    int seenByScene = -1;
    e.whenDrawingListeners->push(drawing(f.h.log, "scene", [&](RecordingDrawingContext& g) { seenByScene = g.fillColor; }));

    f.h.log->clear();
    e.draw();

    // One reset opens the pass, and each actor that draws adds a move to it, a reset and its
    // listener. Actors 1 and 5 leave no entry, and no reset stands between toScreen and the scene.
    const std::vector<std::string> expected = {"g.reset",     "g.toActor 2", "g.reset",    "actor 2", "g.toActor 4", "g.reset", "actor 4",
                                               "g.toActor 3", "g.reset",     "actor 3",    "g.toScreen", "scene", "g.visitStringCache"};
    EXPECT_EQ(f.h.log->entries(), expected);
    EXPECT_EQ(seenBy3, 0);
    // The scene's listeners carry on with what the last actor listener left.
    EXPECT_EQ(seenByScene, 7);

    // A frame in which no actor draws: the scene starts from the reset of the pass.
    for (int id : {2, 3, 4}) f.h.engine->allActors->remove(id);
    // Changes the colour between the frames, so the 0 seen below must come from the reset at the
    // start of the pass.
    f.g().fillColor = 9;
    e.draw();
    EXPECT_EQ(seenByScene, 0);
}

// A ScriptError is caught around the single listener, so the rest of its list and of the frame go
// on. A std::runtime_error passes through draw() to the caller, and the steps not yet run are lost
// for that frame.
TEST(EngineDraw, ATextFailureIsTracedAndSkippedAnyOtherEndsThePass) {
    DrawFixture f;
    auto& e = *f.h.engine;
    auto layer = f.interactiveLayer("L");
    layer->cameraMoved = true;
    auto actor = f.actorOn(1, layer);
    // The failing listener goes in front of the logging one, so the entry "actor 1" shows that the
    // walk of the list went on after the failure.
    actor->whenDrawingListeners->insert(0, rt::makeClosure("fails", 4, [](std::vector<Dynamic>&) -> Dynamic {
                                            throw rt::ScriptError("no pen");
                                        }));
    e.whenDrawingListeners->push(drawing(f.h.log, "scene"));
    auto enter = std::make_shared<testsupport::FakeTransition>("enter", f.h.log);
    enter->active = true;
    e.enter = enter;
    e.shaders = rt::Array::of({std::make_shared<testsupport::RecordingShader>("first", f.h.log)});

    {
        rt::TraceCapture traces;
        e.draw();
        ASSERT_EQ(traces.lines().size(), 1u);
        EXPECT_EQ(traces.lines()[0].text, "no pen");
        EXPECT_EQ(traces.lines()[0].pos.fileName, "Engine");
        EXPECT_EQ(traces.lines()[0].pos.className, "com.tessary.Engine");
        EXPECT_EQ(traces.lines()[0].pos.methodName, "invokeListeners4");
    }
    EXPECT_EQ(f.h.log->count("actor 1"), 1);
    EXPECT_EQ(f.h.log->count("scene"), 1);
    EXPECT_EQ(f.h.log->count("first.capture"), 1);

    // Any other failure leaves the pass: nothing after it in this frame.
    actor->whenDrawingListeners->set(0, rt::makeClosure("breaks", 4, [](std::vector<Dynamic>&) -> Dynamic {
                                         throw std::runtime_error("broken");
                                     }));
    // The first draw used up the flag. Setting it again makes a tile redraw due, so that its
    // absence from the log means something.
    layer->cameraMoved = true;
    f.h.log->clear();
    EXPECT_THROW(e.draw(), std::runtime_error);
    for (const char* later : {"actor 1", "tiles L 0,0", "scene", "g.visitStringCache", "enter.draw null", "first.capture"})
        EXPECT_EQ(f.h.log->count(later), 0) << later;
    // The tile step was not reached, so the flag is still set and the redraw stays due for a later
    // frame.
    EXPECT_TRUE(layer->cameraMoved);
}

// A layer redraws its tiles when its own cameraMoved is set or when the engine-wide tileUpdated
// is, and the draw that serves a flag resets it.
TEST(EngineDraw, TileLayersRedrawOnlyWhenTheirViewMovedOrATileChanged) {
    DrawFixture f;
    auto& e = *f.h.engine;
    auto near = f.interactiveLayer("near");
    auto far = f.interactiveLayer("far");
    auto fixed = f.interactiveLayer("fixed");
    far->scrollFactorX = far->scrollFactorY = 0.5;
    fixed->scrollFactorX = fixed->scrollFactorY = 0;
    Engine::cameraX = 101;
    Engine::cameraY = -3;
    // Returns the tile entries since the last call and empties the log, so each check below sees
    // one draw alone.
    auto tileDraws = [&] {
        std::vector<std::string> out;
        for (const auto& entry : f.h.log->entries())
            if (entry.rfind("tiles ", 0) == 0) out.push_back(entry);
        f.h.log->clear();
        return out;
    };

    // Only the layer whose camera moved; the view offset truncates toward zero.
    far->cameraMoved = true;
    e.draw();
    // 101 * 0.5 = 50.5 gives 50 and -3 * 0.5 = -1.5 gives -1, where rounding down would give -2.
    // The other two layers are absent because their flags are not set.
    EXPECT_EQ(tileDraws(), std::vector<std::string>{"tiles far 50,-1"});
    EXPECT_FALSE(far->cameraMoved);

    // Nothing moved, nothing changed: no redraw.
    e.draw();
    EXPECT_TRUE(tileDraws().empty());

    // A tile changed its frame: every layer once, and the flag is spent.
    e.tileUpdated = true;
    e.draw();
    // Layers come in list order, each with its own offset: near follows the camera in full, and
    // fixed, with factor 0, stays at 0,0.
    EXPECT_EQ(tileDraws(), (std::vector<std::string>{"tiles near 101,-3", "tiles far 50,-1", "tiles fixed 0,0"}));
    EXPECT_FALSE(e.tileUpdated);
    e.draw();
    EXPECT_TRUE(tileDraws().empty());
}

struct TransitionCase {
    const char* name;
    bool hasLeave, leaveActive, hasEnter, enterActive;
    std::vector<std::string> draws;
};

// GoogleTest would print the bytes of the case, padding and all, which
// memcheck reports as read before set.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class EngineDrawTransitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(EngineDrawTransitions, OneActiveTransitionDrawsLeavingFirst) {
    const TransitionCase c = GetParam();
    DrawFixture f;
    auto& e = *f.h.engine;
    auto leave = std::make_shared<testsupport::FakeTransition>("leave", f.h.log);
    auto enter = std::make_shared<testsupport::FakeTransition>("enter", f.h.log);
    leave->active = c.leaveActive;
    enter->active = c.enterActive;
    if (c.hasLeave) e.leave = leave;
    if (c.hasEnter) e.enter = enter;
    f.h.log->clear();
    e.draw();
    std::vector<std::string> draws;
    for (const auto& entry : f.h.log->entries())
        if (entry.find(".draw") != std::string::npos) draws.push_back(entry);
    EXPECT_EQ(draws, c.draws);
}

// In the second row a leaving transition is still set but no longer active, so the entering one
// draws: being present does not block it, being active does.
INSTANTIATE_TEST_SUITE_P(Table, EngineDrawTransitions,
                         ::testing::Values(TransitionCase{"LeaveWhileEnterWaits", true, true, true, true, {"leave.draw null"}},
                                           TransitionCase{"EnterAfterLeaveEnded", true, false, true, true, {"enter.draw null"}},
                                           TransitionCase{"EnterAlone", false, false, true, true, {"enter.draw null"}},
                                           TransitionCase{"NeitherActive", true, false, true, false, {}},
                                           TransitionCase{"None", false, false, false, false, {}}),
                         [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST(EngineDraw, OnlyTheFirstShaderCapturesTheFrame) {
    DrawFixture f;
    auto& e = *f.h.engine;
    e.shaders = rt::Array::of({std::make_shared<testsupport::RecordingShader>("first", f.h.log),
                               std::make_shared<testsupport::RecordingShader>("second", f.h.log)});
    e.draw();
    EXPECT_EQ(f.h.log->count("first.capture"), 1);
    EXPECT_EQ(f.h.log->count("second.capture"), 0);

    // Clearing the log makes the final count cover just the two draws below. An empty list and a
    // null list both mean that there is no shader to capture with.
    f.h.log->clear();
    e.shaders = rt::Array::make();
    e.draw();
    e.shaders = nullptr;
    e.draw();
    EXPECT_EQ(f.h.log->count("first.capture"), 0);
}

TEST(EngineDraw, WithoutASceneNothingIsDrawn) {
    DrawFixture f;
    auto& e = *f.h.engine;
    auto layer = f.interactiveLayer("L");
    layer->cameraMoved = true;
    f.actorOn(1, layer);
    scribble(f.screen());
    e.whenDrawingListeners->push(drawing(f.h.log, "scene"));
    auto leave = std::make_shared<testsupport::FakeTransition>("leave", f.h.log);
    leave->active = true;
    e.leave = leave;
    e.tileUpdated = true;
    e.scene = nullptr;
    f.h.log->clear();
    e.draw();
    EXPECT_TRUE(f.h.log->entries().empty());
    // draw() returns before it touches this state: the pending tile redraw is kept, and the
    // scribble on the screen is not cleared.
    EXPECT_TRUE(e.tileUpdated);
    EXPECT_FALSE(f.screen()->isEmpty());
}

TEST(EngineDraw, WithoutADrawingContextTilesTransitionsAndShadersStillRun) {
    EngineHarness h;
    // Content that makes no drawing context.
    h.engine->g = nullptr;
    auto layer = std::make_shared<FakeSceneLayer>("L", h.log);
    layer->cameraMoved = true;
    h.engine->interactiveLayers.push_back(layer);
    auto actor = h.addActor(1);
    actor->layer = layer;
    // The actor has both a layer and a listener, so its absence from the log comes from the
    // missing context.
    actor->whenDrawingListeners = listOf(drawing(h.log, "actor 1"));
    h.engine->shaders = rt::Array::of({std::make_shared<testsupport::RecordingShader>("first", h.log)});
    h.log->clear();
    h.engine->draw();
    EXPECT_EQ(h.log->entries(), (std::vector<std::string>{"tiles L 0,0", "first.capture"}));
}

}  // namespace engine_draw_test
