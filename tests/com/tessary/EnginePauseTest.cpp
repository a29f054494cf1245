/*
 * Exercises pausing of the engine: which actors stop, how listeners are told, when a pause is
 * refused and what a scene change does to the flag. The tests build a harness, call pause() and
 * unpause() directly, and run frames where a switch or a timer needs time to pass. The paused flag
 * is a static of Engine and so is not bound to one scene, while the actors carry flags of their
 * own that must follow it.
 */
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeTransition.h"

#include <gtest/gtest.h>

namespace engine_pause_test {

using com::tessary::Engine;
using rt::Dynamic;
using testsupport::EngineHarness;

namespace {

// The engine passes the new paused state first and the listener array second. The closure keeps a
// reference to calls, so that vector must outlive the engine's use of the listener. With
// removeSelf it takes out index 0, which is itself only while it stands first in the array.
rt::FunctionPtr pauseListener(std::vector<std::string>& calls, const std::string& name, bool removeSelf = false) {
    return rt::makeClosure(name, 2, [&calls, name, removeSelf](std::vector<Dynamic>& args) {
        calls.push_back(name + (args[0].toBool() ? " true" : " false"));
        if (removeSelf) args[1].asArray()->removeAt(0);
        return Dynamic();
    });
}

}  // namespace

TEST(EnginePause, PausesPausableActorsAndTellsTheListeners) {
    EngineHarness h;
    auto a = h.addActor(1);
    auto menu = h.addActor(2);
    menu->pausable = false;
    std::vector<std::string> calls;
    h.engine->whenPausedListeners->push(pauseListener(calls, "first", true));
    h.engine->whenPausedListeners->push(pauseListener(calls, "second"));

    h.engine->pause();
    EXPECT_TRUE(Engine::isPaused());
    EXPECT_TRUE(a->paused);
    EXPECT_FALSE(menu->paused);
    // The listener that removed itself did not make the next one miss its call.
    EXPECT_EQ(calls, (std::vector<std::string>{"first true", "second true"}));

    h.engine->unpause();
    EXPECT_FALSE(Engine::paused);
    EXPECT_FALSE(a->paused);
    // The first listener left during pause(), so unpause() adds one entry to the two already
    // there: 2 + 1 = 3.
    EXPECT_EQ(calls.back(), "second false");
    EXPECT_EQ(calls.size(), 3u);
}

TEST(EnginePause, IgnoredWhileATransitionRunsButUnpauseIsNot) {
    EngineHarness h;
    auto a = h.addActor(1);
    std::vector<std::string> calls;
    h.engine->whenPausedListeners->push(pauseListener(calls, "l"));
    auto leave = std::make_shared<testsupport::FakeTransition>("leave", h.log);
    leave->active = true;
    h.engine->leave = leave;

    h.engine->pause();
    EXPECT_FALSE(Engine::paused);
    EXPECT_FALSE(a->paused);
    EXPECT_TRUE(calls.empty());

    // The refused pause left both flags false, so they are set by hand to give unpause() something
    // to undo while the transition is still active.
    a->paused = true;
    Engine::paused = true;
    h.engine->unpause();
    EXPECT_FALSE(Engine::paused);
    EXPECT_FALSE(a->paused);
    EXPECT_EQ(calls, (std::vector<std::string>{"l false"}));

    // An entering transition that is not active does not hold a pause.
    leave->active = false;
    h.engine->enter = std::make_shared<testsupport::FakeTransition>("enter", h.log);
    h.engine->pause();
    EXPECT_TRUE(Engine::paused);
}

TEST(EnginePause, PausedFlagSurvivesASceneChange) {
    EngineHarness h;
    h.engine->pause();
    auto leave = std::make_shared<testsupport::FakeTransition>("leave", h.log);
    leave->complete = true;
    h.engine->leave = leave;
    h.engine->sceneToEnter = 2;
    h.frame(5);
    ASSERT_EQ(h.engine->scene->ID, 2);
    EXPECT_TRUE(Engine::paused);

    // The new scene's own timers are held until unpause.
    int runs = 0;
    h.engine->addTask(std::make_shared<com::tessary::behavior::TimedTask>(rt::makeClosure("t", 1,
                                                                                         [&](std::vector<Dynamic>&) {
                                                                                             ++runs;
                                                                                             return Dynamic();
                                                                                         }),
                                                                         0, false, nullptr));
    h.frame(30);
    // 40 ms have to separate held from lost: no run during 30 ms of paused frames, then exactly
    // one within 10 ms of unpausing.
    EXPECT_EQ(runs, 0);
    h.engine->unpause();
    h.frame(10);
    EXPECT_EQ(runs, 1);
}

}  // namespace engine_pause_test
