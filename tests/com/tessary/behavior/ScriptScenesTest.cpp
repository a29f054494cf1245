// The scene statics: the current scene, pausing, the end of the program
// and the transitions the factories make, called by name as scripts do.

#include "com/tessary/behavior/ScriptScenes.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/graphics/transitions/BlindsTransition.h"
#include "com/tessary/graphics/transitions/BubblesTransition.h"
#include "com/tessary/graphics/transitions/CircleTransition.h"
#include "com/tessary/graphics/transitions/CrossfadeTransition.h"
#include "com/tessary/graphics/transitions/FadeInTransition.h"
#include "com/tessary/graphics/transitions/FadeOutTransition.h"
#include "com/tessary/graphics/transitions/PixelizeTransition.h"
#include "com/tessary/graphics/transitions/RectangleTransition.h"
#include "com/tessary/graphics/transitions/SlideTransition.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "support/ChildProcess.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/ScriptStaticCall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace script_scenes_test {

namespace {

using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptEngineLink;
using com::tessary::models::GameModel;
using namespace com::tessary::graphics::transitions;
using rt::Dynamic;

// Calls the script scene functions by their registered names against a harness engine, then
// compares the results, the engine's fields and the trace texts. A script's call looks its
// function up through Script::engine, so the fixture links the harness engine before each test and
// unlinks it afterwards. Transitions come back as Dynamic values and are told apart by casting.
// Switch requests only take effect as frames are run, so the order of calls and frames matters in
// those tests. The exit test needs no engine and runs in a child process.
Dynamic call(const std::string& name, std::vector<Dynamic> args = {}) { return testsupport::callScriptStatic(name, std::move(args)); }

class ScriptScenesStatics : public ::testing::Test {
protected:
    // The link object is a temporary, gone at the end of this statement. What stays is the static
    // Script::engine, which the calls by name rely on.
    void SetUp() override { ScriptEngineLink().setEngine(h.engine.get()); }
    void TearDown() override {
        // Script::engine is static and would outlive this test's harness. TearDown runs before the
        // fixture's members are destroyed, so the reference is dropped while the engine still
        // exists.
        Script::engine.reset();
        // One test installs its own GameModel::instance; without this reset the next test would
        // look up scene names in that model.
        GameModel::resetStatics();
    }
    testsupport::EngineHarness h;
};

// Opaque teal, alpha in the top byte. As a signed int, the form in which it is passed below, it is
// -16744320; describe() turns it back into the eight digits ff008080.
constexpr std::uint32_t TEAL = 0xFF008080u;

// What a factory made, as "kind count colour" or "pixelize begin-end".
std::string describe(const Dynamic& t) {
    const auto hex = [](std::uint32_t c) {
        // Eight hex digits and the terminating zero.
        char text[9];
        std::snprintf(text, sizeof text, "%08x", c);
        return std::string(text);
    };
    // Each cast gives null for another kind, so the first one that matches names the transition.
    // An unknown kind ends as "?", which fails the comparison with a readable text instead of
    // crashing.
    if (auto f = t.as<FadeOutTransition>()) return "fadeOut " + hex(f->color);
    if (auto f = t.as<FadeInTransition>()) return "fadeIn " + hex(f->color);
    if (auto b = t.as<BlindsTransition>()) return "blinds " + std::to_string(b->numBlinds) + " " + hex(b->color);
    if (auto b = t.as<BubblesTransition>()) return "bubbles " + std::to_string(b->numBubbles) + " " + hex(b->color);
    if (auto c = t.as<CircleTransition>()) return "circle " + hex(c->color);
    if (auto r = t.as<RectangleTransition>()) return "rectangle " + hex(r->color);
    if (auto p = t.as<PixelizeTransition>()) return "pixelize " + std::to_string(p->beginPixelSize) + "-" + std::to_string(p->endPixelSize);
    return "?";
}

TEST_F(ScriptScenesStatics, FactoriesMakeTheirTransitionsWithTheFixedCountsAndDefaultColour) {
    struct Row {
        const char* factory;
        std::vector<Dynamic> args;
        std::string direction;  // "" where the effect has none
        std::string made;
    };
    const Dynamic teal = int(TEAL);
    // A row that leaves the colour out expects opaque black, ff000000, and so does
    // createRectangleIn, which passes an explicit null. The counts, 10 blinds and 50 bubbles, are
    // not arguments. Pixelize runs its sizes 1 to 15 on the way out and 15 to 1 on the way in.
    const std::vector<Row> rows = {
        {"createFadeOut", {0.5}, "out", "fadeOut ff000000"},
        {"createFadeIn", {0.5, teal}, "in", "fadeIn ff008080"},
        {"createBlindsOut", {0.5}, "out", "blinds 10 ff000000"},
        {"createBlindsIn", {1.0}, "in", "blinds 10 ff000000"},
        {"createBubblesOut", {0.5, teal}, "out", "bubbles 50 ff008080"},
        {"createBubblesIn", {0.5}, "in", "bubbles 50 ff000000"},
        {"createCircleOut", {0.5}, "out", "circle ff000000"},
        {"createCircleIn", {0.5, teal}, "in", "circle ff008080"},
        {"createRectangleOut", {0.5}, "out", "rectangle ff000000"},
        {"createRectangleIn", {0.5, Dynamic()}, "in", "rectangle ff000000"},
        {"createPixelizeOut", {0.5}, "", "pixelize 1-15"},
        {"createPixelizeIn", {2.0}, "", "pixelize 15-1"},
    };
    for (const Row& row : rows) {
        // The rows share the same assertions, so a failure would not otherwise say which factory
        // it belongs to.
        SCOPED_TRACE(row.factory);
        Dynamic made = call(row.factory, row.args);
        auto t = made.as<Transition>();
        // A null here ends the whole test, not just this row, because the lines below dereference
        // t.
        ASSERT_TRUE(t);
        EXPECT_EQ(describe(made), row.made);
        // The durations 0.5, 1.0 and 2.0 are exact in binary, so plain equality holds.
        EXPECT_EQ(t->getDuration(), row.args[0].toFloat());
        if (!row.direction.empty()) {
            EXPECT_EQ(t->direction, row.direction);
        }
        EXPECT_FALSE(t->isActive()) << "not started";
        EXPECT_FALSE(t->isComplete());
    }
}

TEST_F(ScriptScenesStatics, CrossfadeAndSlidesPictureTheEnginesSprites) {
    auto cross = call("createCrossfadeTransition", {0.5}).as<CrossfadeTransition>();
    ASSERT_TRUE(cross);
    // The crossfade refers to the engine's own root sprite, not to a copy of it.
    EXPECT_EQ(cross->oldImg, h.engine->root);

    // The slide keeps no direction, only where the old scene goes: (x, y)
    // signs of its offset.
    struct Slide {
        const char* factory;
        int sx, sy;
    };
    // The table fixes which way each name moves the old scene: up expects a positive ty, left a
    // positive tx, and the other axis must stay at zero.
    for (const Slide& s : {Slide{"createSlideUpTransition", 0, 1}, Slide{"createSlideDownTransition", 0, -1},
                           Slide{"createSlideLeftTransition", 1, 0}, Slide{"createSlideRightTransition", -1, 0}}) {
        auto slide = call(s.factory, {0.75}).as<SlideTransition>();
        ASSERT_TRUE(slide) << s.factory;
        // Gives the sign as 1, 0 or -1. A positive tx makes 1 - 0 = 1, a negative one 0 - 1 = -1,
        // so the test does not depend on the distance itself.
        EXPECT_EQ((slide->tx > 0) - (slide->tx < 0), s.sx) << s.factory;
        EXPECT_EQ((slide->ty > 0) - (slide->ty < 0), s.sy) << s.factory;
        EXPECT_FALSE(slide->isComplete()) << s.factory;
        EXPECT_EQ(slide->sceneSpr, h.engine->master);
        EXPECT_EQ(slide->sceneCol, h.engine->colorLayer);
        EXPECT_EQ(slide->getDuration(), 0.75);
    }
    // The general factory takes the direction as text; "left" must give the same sign as
    // createSlideLeftTransition.
    auto given = call("createSlideTransition", {1.0, "left"}).as<SlideTransition>();
    ASSERT_TRUE(given);
    EXPECT_GT(given->tx, 0);

    rt::TraceCapture traces;
    // An unknown direction still returns a transition, not null. It is complete from the start, so
    // it has nothing to play, and the one trace names the rejected word.
    auto wrong = call("createSlideTransition", {1.0, "sideways"}).as<SlideTransition>();
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(wrong->isComplete());
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Invalid slide direction: sideways"}));
}

TEST_F(ScriptScenesStatics, TheCurrentSceneAndSceneIDsByName) {
    // The ID 1 and the size 2000 by 800 are those of the scene the harness starts with.
    EXPECT_EQ(call("getCurrentScene"), Dynamic(1));
    EXPECT_EQ(call("getSceneWidth"), Dynamic(2000));
    EXPECT_EQ(call("getSceneHeight"), Dynamic(800));
    EXPECT_EQ(call("getScene"), Dynamic(h.engine->scene));
    EXPECT_EQ(call("getCurrentSceneName"), Dynamic("")) << "a scene model without a name";
    EXPECT_EQ(call("isTransitioning"), Dynamic(false));

    auto model = std::make_shared<GameModel>();
    // Two scenes share the name "Cave", so the lookup below has to choose between IDs 5 and 7.
    for (auto [id, name] : std::vector<std::pair<int, const char*>>{{2, "Meadow"}, {5, "Cave"}, {7, "Cave"}})
        model->scenes[id] = std::make_shared<com::tessary::models::Scene>(id, name);
    GameModel::instance = model;
    h.engine->scene = model->scenes[5];
    EXPECT_EQ(call("getCurrentSceneName"), Dynamic("Cave"));
    EXPECT_EQ(call("getIDForScene", {"Cave"}), Dynamic(5)) << "the first in ID order";
    EXPECT_EQ(call("getIDForScene", {"Meadow"}), Dynamic(2));
    // No scene matches, and the answer for that is 0, not null or an error.
    EXPECT_EQ(call("getIDForScene", {"cave"}), Dynamic(0)) << "names compare exactly";
}

TEST_F(ScriptScenesStatics, ReloadWithoutTransitionsShowsNothingAndEntersAtTheNextFrame) {
    // Loads are counted from here, so any made while the harness started do not matter.
    const auto loadsBefore = h.content->sceneLoads.size();
    rt::TraceCapture traces;
    call("reloadCurrentScene", {Dynamic(), Dynamic()});
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Switching to scene 1"}));
    // The leaving side is complete at once, yet the switch is under way
    // until the scene is entered.
    EXPECT_FALSE(h.engine->isTransitioningOut());
    EXPECT_TRUE(h.engine->isTransitioning());
    h.frame(16);
    EXPECT_FALSE(h.engine->isTransitioning());
    ASSERT_EQ(h.content->sceneLoads.size(), loadsBefore + 1);
    EXPECT_EQ(h.content->sceneLoads.back(), 1);
    EXPECT_EQ(call("getCurrentScene"), Dynamic(1));
    // The entering side: a plain second that draws nothing.
    auto in = std::dynamic_pointer_cast<Transition>(h.engine->enter);
    ASSERT_TRUE(in);
    const Transition& plain = *in;
    // For a reference to a polymorphic object typeid gives the real type, so a subclass such as a
    // fade would fail here, where a cast to Transition would let it pass.
    EXPECT_TRUE(typeid(plain) == typeid(Transition)) << "no effect";
    // The switch was over after a single 16 ms frame, so this one-second duration does not hold
    // the game in transition.
    EXPECT_EQ(in->getDuration(), 1.0);
    EXPECT_FALSE(in->isActive());
    EXPECT_EQ(h.engine->transitionLayer->childCount(), 0);
}

TEST_F(ScriptScenesStatics, ASecondSwitchInTheStepOfALeavingFadeIsIgnored) {
    rt::TraceCapture traces;
    call("switchScene", {2, call("createFadeOut", {0.5}), call("createFadeIn", {0.5})});
    EXPECT_TRUE(call("isTransitioning").toBool());
    // No frame has run since the first request and its fade is still leaving. Both further
    // requests must be dropped without a trace, and the target must stay scene 2.
    call("switchScene", {1, Dynamic(), Dynamic()});
    call("reloadCurrentScene", {Dynamic(), Dynamic()});
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Switching to scene 2"}));
    EXPECT_EQ(h.engine->sceneToEnter, 2);
    // The null check comes first so that a missing transition fails the expectation instead of
    // being dereferenced.
    EXPECT_TRUE(h.engine->leave.get() && h.engine->leave->isActive());
}

TEST_F(ScriptScenesStatics, PauseAllTouchesNoActorOrListener) {
    auto actor = h.addActor(3);
    std::vector<bool> heard;
    // The listener's first argument is the new paused state, recorded in the order heard.
    h.engine->whenPausedListeners->push(rt::makeClosure("paused", 2, [&](std::vector<Dynamic>& a) {
        heard.push_back(a[0].toBool());
        return Dynamic();
    }));
    call("pauseAll");
    EXPECT_TRUE(Engine::paused);
    EXPECT_FALSE(actor->paused);
    call("unpauseAll");
    EXPECT_FALSE(Engine::paused);
    EXPECT_TRUE(heard.empty());

    // Unlike pauseAll, pause also reaches the actors and calls the listeners, once for each
    // change: true, then false.
    call("pause");
    EXPECT_TRUE(Engine::paused);
    EXPECT_TRUE(actor->paused);
    call("unpause");
    EXPECT_FALSE(actor->paused);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(ScriptScenesExit, ExitGameEndsTheProcessAtOnceWithZero) {
    // exitGame ends the process it runs in, so it is called in a child. Were it to return, the 3
    // would keep that from looking like a clean exit with 0.
    auto r = testsupport::ChildProcess::fork([] {
        call("exitGame");
        return 3;  // never reached
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.signal, 0);
}

}  // namespace

}  // namespace script_scenes_test
