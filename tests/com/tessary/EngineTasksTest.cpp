#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "runtime/Function.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <utility>

namespace engine_tasks_test {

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

// Tasks due in the same step run in list order; what an action changes in
// the list during the walk counts from that point on: a task taken out or
// ended before its turn does not run, one taken out after its turn changes
// nothing for the others, one added runs in the same walk when its delay is
// up by the end of this step's count-down, and a pause holds the scene
// tasks whose turn comes after it (the actor's task runs on).
TEST(EngineTasks, TasksDueTogetherRunInListOrderAsTheWalkChangesTheList) {
    struct Case {
        const char* name;
        std::string change;  // what B's action does
        std::vector<std::string> due, next;
    };
    using L = std::vector<std::string>;
    const Case cases[] = {
        {"nothing", "", L{"A", "B", "C", "D"}, L{}},
        {"C removed", "remove C", L{"A", "B", "D"}, L{}},
        {"C ended", "end C", L{"A", "B", "D"}, L{}},
        {"A removed after its turn", "remove A", L{"A", "B", "C", "D"}, L{}},
        {"E added, delay 0", "add 0", L{"A", "B", "C", "D", "E"}, L{}},
        {"E added, delay 10", "add 10", L{"A", "B", "C", "D", "E"}, L{}},
        {"E added, delay 20", "add 20", L{"A", "B", "C", "D"}, L{"E"}},
        {"D's actor recycled", "recycle", L{"A", "B", "C"}, L{}},
        {"D's actor recycled, D added again", "recycle, add D", L{"A", "B", "C"}, L{}},
        {"D's actor recycled and reused with a new task", "recycle, reuse", L{"A", "B", "C", "F"}, L{}},
        {"the same, the new task also held elsewhere", "recycle, reuse, keep", L{"A", "B", "C", "F"}, L{}},
        {"game paused", "pause", L{"A", "B", "D"}, L{"C"}},
        {"C taken out and listed again", "remove C, add C", L{"A", "B", "D", "C"}, L{}},
        {"D's timer set by name", "set D", L{"A", "B", "C", "D"}, L{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        auto& e = *h.engine;
        auto actor = h.addActor(1);
        std::vector<std::string> ran;
        std::shared_ptr<TimedTask> a, b, cc, d, kept;
        auto note = [&ran](const char* name) { return [&ran, name] { ran.push_back(name); }; };
        a = task(30, false, note("A"));
        cc = task(30, false, note("C"));
        d = task(30, false, note("D"), actor);
        b = task(30, false, [&] {
            ran.push_back("B");
            const std::string& change = c.change;
            if (change.rfind("remove C", 0) == 0) e.removeTask(cc);
            if (change == "remove C, add C") e.addTask(cc);
            if (change == "set D") d->setFieldByName("timer", Dynamic(5));
            if (change == "end C") cc->done = true;
            if (change == "remove A") e.removeTask(a);
            if (change.rfind("add ", 0) == 0) e.addTask(task(std::stoi(change.substr(4)), false, [&ran] { ran.push_back("E"); }));
            if (change.rfind("recycle", 0) == 0) e.recycleActor(actor);
            if (change == "recycle, add D") e.addTask(d);
            if (change.rfind("recycle, reuse", 0) == 0) {
                actor->recycled = false;
                ++actor->life;
                kept = task(10, false, [&ran] { ran.push_back("F"); }, actor);
                // Held only by the call, or by the test as well.
                if (change == "recycle, reuse, keep") e.addTask(kept);
                else e.addTask(std::exchange(kept, nullptr));
            }
            if (change == "pause") Engine::paused = true;
        });
        for (const auto& t : {a, b, cc, d}) e.addTask(t);
        e.update(10);
        e.update(10);
        EXPECT_TRUE(ran.empty());
        e.update(10);
        EXPECT_EQ(ran, c.due);
        Engine::paused = false;
        ran.clear();
        e.update(10);
        e.update(10);
        EXPECT_EQ(ran, c.next);
        EXPECT_TRUE(e.tasks.empty());
    }
}

// A recycle takes out exactly the tasks tied to the actor at that moment,
// whether the actor was given at the start, by name later, or the task
// came back into the list; a task moved to another actor by name goes
// with that one.
TEST(EngineTasks, ARecycleTakesOutTheTasksTiedToItsActorHoweverTheyWereTied) {
    EngineHarness h;
    auto& e = *h.engine;
    auto first = h.addActor(1);
    auto second = h.addActor(2);
    auto own = task(1000, false, {}, first);
    auto moved = task(1000, false, {}, first);
    auto scene = task(1000, false);
    auto named = task(1000, false);
    e.addTask(own);
    e.addTask(moved);
    e.addTask(scene);
    e.addTask(named);
    moved->setFieldByName("actor", Dynamic(std::static_pointer_cast<rt::Object>(second)));
    named->setFieldByName("actor", Dynamic(std::static_pointer_cast<rt::Object>(second)));
    ASSERT_EQ(moved->actor, second);
    e.recycleActor(first);
    EXPECT_EQ(e.tasks, (std::vector<std::shared_ptr<TimedTask>>{moved, scene, named}));
    e.recycleActor(second);
    EXPECT_EQ(e.tasks, (std::vector<std::shared_ptr<TimedTask>>{scene}));

    // Listed again after its actor came back from the pool: it ends unrun,
    // and the next recycle finds it.
    first->recycled = false;
    ++first->life;
    e.addTask(own);
    e.update(10);
    EXPECT_TRUE(own->done) << "made in an earlier life";
    auto fresh = task(1000, false, {}, first);
    e.addTask(fresh);
    e.recycleActor(first);
    EXPECT_EQ(e.tasks, (std::vector<std::shared_ptr<TimedTask>>{scene}));
}

// Timers far from due, among many others, keep their exact time whatever
// the walks in between do: each case plays steps of 10 ms with changes
// made between steps or by an action, and lists what ran in which step
// ("3:A") and what it read ("L 45").
TEST(EngineTasks, TasksNotYetDueKeepTheirTimeThroughTheWalksBetween) {
    struct Play {
        EngineHarness h;
        Engine& e = *h.engine;
        std::vector<std::string> log;
        int step = 0;
        Play() {
            // Never due here: the walk passes over these every step.
            for (int i = 0; i < 30; ++i) e.addTask(task(100000, false));
        }
        std::shared_ptr<TimedTask> add(const std::string& name, int interval, bool repeats = false,
                                       com::tessary::engine::SceneActorPtr actor = nullptr, std::function<void()> more = {}) {
            auto t = task(interval, repeats, logged(name, std::move(more)), std::move(actor));
            e.addTask(t);
            return t;
        }
        // As runLater and runPeriodically make them: on the storage of an
        // ended task when there is one. Only the list holds it.
        void addMade(const std::string& name, int interval, bool repeats, com::tessary::engine::SceneActorPtr actor) {
            auto action = logged(name, {});
            e.addTask(TimedTask::make(rt::makeClosure("action", 1,
                                                      [action](std::vector<Dynamic>&) {
                                                          action();
                                                          return Dynamic();
                                                      }),
                                      interval, repeats, std::move(actor)));
        }
        std::function<void()> logged(const std::string& name, std::function<void()> more) {
            return [this, name, more] {
                log.push_back(std::to_string(step) + ":" + name);
                if (more) more();
            };
        }
        void steps(int n) {
            for (int k = 0; k < n; ++k) {
                ++step;
                e.update(10);
            }
        }
        void timer(const std::string& name, const std::shared_ptr<TimedTask>& t) {
            log.push_back(name + " " + t->getFieldByName("timer").toString());
        }
    };
    struct Case {
        const char* name;
        std::function<void(Play&)> play;
        std::vector<std::string> ran;
    };
    using L = std::vector<std::string>;
    const Case cases[] = {
        {"repeating, one-shots, a timer read by name",
         [](Play& p) {
             auto r = p.add("R", 15, true);
             p.add("S", 25);
             auto l = p.add("L", 95);
             p.steps(5);
             p.timer("L", l);
             p.steps(5);
             p.e.removeTask(r);
         },
         L{"2:R", "3:R", "3:S", "5:R", "L 45", "6:R", "8:R", "9:R", "10:L"}},
        {"a timer set by name",
         [](Play& p) {
             auto t = p.add("T", 1000);
             p.steps(3);
             p.timer("T", t);
             t->setFieldByName("timer", Dynamic(25));
             p.steps(5);
         },
         L{"T 970", "6:T"}},
        {"taken out while not due, listed again later",
         [](Play& p) {
             auto t = p.add("T", 50);
             p.steps(2);
             p.e.removeTask(t);
             p.timer("T", t);
             p.steps(3);
             p.e.addTask(t);
             p.steps(5);
         },
         L{"T 30", "8:T"}},
        {"the game paused",
         [](Play& p) {
             auto held = p.h.addActor(1);
             auto free = p.h.addActor(2);
             free->pausable = false;
             p.add("U", 50);
             p.add("P", 50, false, held);
             p.add("F", 50, false, free);
             p.steps(1);
             p.e.pause();
             p.steps(3);
             p.e.unpause();
             p.steps(5);
         },
         L{"5:F", "8:U", "8:P"}},
        {"ended by name: gone in the next step, never run",
         [](Play& p) {
             auto t = p.add("T", 500);
             p.steps(2);
             t->setFieldByName("done", Dynamic(true));
             const std::size_t before = p.e.tasks.size();
             p.steps(1);
             p.log.push_back("left " + std::to_string(before - p.e.tasks.size()));
             p.steps(60);
         },
         L{"left 1"}},
        {"recycled with its actor, tied to another by name, listed again",
         [](Play& p) {
             auto first = p.h.addActor(1);
             auto second = p.h.addActor(2);
             auto t = p.add("T", 100, false, first);
             p.steps(2);
             p.e.recycleActor(first);
             t->setFieldByName("actor", Dynamic(std::static_pointer_cast<rt::Object>(second)));
             p.timer("T", t);
             p.steps(2);
             p.e.addTask(t);
             p.steps(10);
         },
         L{"T 80", "12:T"}},
        {"a step of another length",
         [](Play& p) {
             p.add("T", 100);
             p.steps(3);
             Engine::STEP_SIZE = 20;
             p.steps(4);
             Engine::STEP_SIZE = 10;
         },
         L{"7:T"}},
        {"a step of another length from an action",
         [](Play& p) {
             p.add("Z", 100);
             p.add("X", 30, false, nullptr, [] { Engine::STEP_SIZE = 20; });
             p.add("Y", 100);
             p.steps(7);
             Engine::STEP_SIZE = 10;
         },
         L{"3:X", "6:Y", "7:Z"}},
        // What actions change during a walk: B takes out D (not due) and
        // adds E (due in two steps) and F (due at once); K, before B and not
        // due, goes with the recycle of its actor, is tied to another by
        // name and listed again: the step it was passed over in counts.
        {"adds, removals and a recycle by an action",
         [](Play& p) {
             auto first = p.h.addActor(1);
             auto second = p.h.addActor(2);
             std::shared_ptr<TimedTask> d;
             std::shared_ptr<TimedTask> k = p.add("K", 100, false, first);
             p.add("A", 30);
             p.add("B", 30, false, nullptr, [&p, &d, &k, first, second] {
                 p.e.removeTask(d);
                 p.add("E", 20);
                 p.add("F", 0);
                 p.e.recycleActor(first);
                 k->setFieldByName("actor", Dynamic(std::static_pointer_cast<rt::Object>(second)));
                 p.e.addTask(k);
             });
             p.add("C", 40);
             d = p.add("D", 40);
             p.add("G", 30);
             p.steps(12);
         },
         L{"3:A", "3:B", "3:G", "3:F", "4:C", "4:E", "10:K"}},
        // Due in the same walk, armed in different walks: list order.
        {"due together, armed apart",
         [](Play& p) {
             auto r = p.add("P", 30, true);
             p.add("Q", 60);
             p.steps(9);
             p.e.removeTask(r);
         },
         L{"3:P", "6:P", "6:Q", "9:P"}},
        {"far ahead, due together, and a period longer than 2.5 s",
         [](Play& p) {
             p.add("F", 3000);
             p.steps(1);
             p.add("G", 2990);
             auto r = p.add("R", 2570, true);
             p.steps(520);
             p.e.removeTask(r);
         },
         L{"258:R", "300:F", "300:G", "515:R"}},
        {"listed between steps with delay 0: the next step",
         [](Play& p) {
             p.steps(2);
             p.add("Z", 0);
             p.add("N", -5);
             p.steps(2);
         },
         L{"3:Z", "3:N"}},
        // A task that left with its actor's recycle is kept and made again
        // as the next timer, while the walk it was due in is still ahead.
        {"a timer made again on an ended one's storage",
         [](Play& p) {
             auto a = p.h.addActor(1);
             p.addMade("T", 100, false, a);
             p.steps(2);
             p.e.recycleActor(a);
             p.addMade("U", 300, false, nullptr);
             p.steps(40);
         },
         L{"32:U"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        c.play(p);
        EXPECT_EQ(p.log, c.ran);
        EXPECT_EQ(p.e.tasks.size(), 30u) << "only the tasks never due are left";
    }
}

}  // namespace engine_tasks_test
