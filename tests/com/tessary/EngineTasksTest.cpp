#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "runtime/Function.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

using com::tessary::Engine;
using com::tessary::behavior::TimedTask;
using rt::Dynamic;
using testsupport::EngineHarness;

namespace {

std::shared_ptr<TimedTask> task(int interval, bool repeats, std::function<void()> action = {},
                                com::tessary::engine::SceneActorPtr actor = nullptr) {
    auto fn = rt::makeClosure("action", 1, [action](std::vector<Dynamic>&) {
        if (action) action();
        return Dynamic();
    });
    return std::make_shared<TimedTask>(fn, interval, repeats, actor);
}

}  // namespace

TEST(EngineTasks, OneShotRunsOnceAndLeavesInItsStep) {
    EngineHarness h;
    int runs = 0;
    h.engine->addTask(task(30, false, [&] { ++runs; }));
    h.engine->update(10);
    h.engine->update(10);
    EXPECT_EQ(runs, 0);
    h.engine->update(10);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(h.engine->tasks.empty());
    h.engine->update(10);
    EXPECT_EQ(runs, 1);
}

TEST(EngineTasks, RepeatingTaskRestartsAndKeepsTheOvershoot) {
    EngineHarness h;
    std::vector<int> runSteps;
    int step = 0;
    h.engine->addTask(task(15, true, [&] { runSteps.push_back(step); }));
    for (step = 1; step <= 8; ++step) h.engine->update(10);
    EXPECT_EQ(runSteps, (std::vector<int>{2, 3, 5, 6, 8}));
    EXPECT_EQ(h.engine->tasks.size(), 1u);
}

TEST(EngineTasks, TaskDoneFromOutsideLeavesWithoutRunning) {
    EngineHarness h;
    int runs = 0;
    auto t = task(0, false, [&] { ++runs; });
    h.engine->addTask(t);
    t->done = true;
    h.engine->update(10);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(h.engine->tasks.empty());
}

TEST(EngineTasks, PausedGameHoldsSceneTasksAndPausedActorsHoldTheirs) {
    EngineHarness h;
    auto pausedActor = h.addActor(1);
    auto freeActor = h.addActor(2);
    freeActor->pausable = false;
    int scene = 0, ofPaused = 0, ofFree = 0;
    h.engine->addTask(task(10, true, [&] { ++scene; }));
    h.engine->addTask(task(10, true, [&] { ++ofPaused; }, pausedActor));
    h.engine->addTask(task(10, true, [&] { ++ofFree; }, freeActor));
    h.engine->pause();
    for (int i = 0; i < 3; ++i) h.engine->update(10);
    EXPECT_EQ(scene, 0);
    EXPECT_EQ(ofPaused, 0);
    EXPECT_EQ(ofFree, 3);
    h.engine->unpause();
    h.engine->update(10);
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(ofPaused, 1);
}

TEST(EngineTasks, TaskOfADeadActorEndsWithoutRunning) {
    EngineHarness h;
    auto a = h.addActor(1);
    int runs = 0;
    h.engine->addTask(task(20, false, [&] { ++runs; }, a));
    h.engine->update(10);
    a->dying = true;
    h.engine->update(10);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(h.engine->tasks.empty());
}

TEST(EngineTasks, ChangesToTheListDuringTheWalkSkipNoTask) {
    EngineHarness h;
    auto& e = *h.engine;
    std::vector<std::string> ran;
    auto a = h.addActor(1);
    auto b = task(0, true, [&] { ran.push_back("b"); });
    auto c = task(0, true, [&] { ran.push_back("c"); });
    // "a" recycles its own actor and drops the task in front of it.
    std::shared_ptr<TimedTask> first = task(0, true, [&] { ran.push_back("first"); });
    auto byActor = task(
        0, true,
        [&] {
            ran.push_back("a");
            e.recycleActor(a);
            e.removeTask(first);
        },
        a);
    e.addTask(first);
    e.addTask(byActor);
    e.addTask(b);
    e.addTask(c);
    e.update(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "a", "b", "c"}));
    EXPECT_EQ(e.tasks, (std::vector<std::shared_ptr<TimedTask>>{b, c}));

    // A one-shot timer that recycles its own actor, in front of two others.
    ran.clear();
    auto other = h.addActor(2);
    e.tasks = {task(0, false, [&] { ran.push_back("own"); e.recycleActor(other); }, other), b, c};
    e.update(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"own", "b", "c"}));
    EXPECT_EQ(e.tasks.size(), 2u);

    // A task added by an action with delay 0 runs in the same step.
    ran.clear();
    e.tasks.clear();
    e.addTask(task(0, false, [&] { e.addTask(task(0, false, [&] { ran.push_back("late"); })); }));
    e.update(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"late"}));
    EXPECT_TRUE(e.tasks.empty());
}

TEST(EngineTasks, RemoveTaskRemovesTheFirstEntryOnly) {
    EngineHarness h;
    auto t = task(100, false);
    h.engine->removeTask(t);  // absent: nothing happens
    h.engine->addTask(t);
    h.engine->addTask(t);
    h.engine->removeTask(t);
    EXPECT_EQ(h.engine->tasks.size(), 1u);
}
