/*
 * Drives TimedTask by hand with ticks of 10 and watches when its action runs, what holds or ends
 * it, and how ended tasks are used again. A task counts its timer down on each update, runs its
 * action when the timer is used up, then either starts over or sets done. The global pause and the
 * actor's own state are looked at on update, so the tests change them between ticks. The last test
 * follows a task through removeIf and back out of make.
 */
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "support/engine/FakeActor.h"

#include <gtest/gtest.h>

namespace timed_task_test {

using com::tessary::Engine;
using com::tessary::behavior::TimedTask;
using rt::Dynamic;

namespace {

// The closure keeps a bare pointer to its Counter, so the Counter must stay in place for as long
// as a task may still run it. lastArg also keeps the task it was given alive.
struct Counter {
    int runs = 0;
    Dynamic lastArg;
    rt::FunctionPtr fn() {
        return rt::makeClosure("count", 1, [this](std::vector<Dynamic>& a) {
            ++runs;
            lastArg = a[0];
            return Dynamic();
        });
    }
};

}  // namespace

TEST(TimedTask, RunsWhenItsTimerRunsOut) {
    struct Case {
        int interval;
        int runsOnUpdate;
    };
    // An interval of 1000 needs 1000 / 10 = 100 ticks. Intervals shorter than a tick, zero or
    // negative all run once on the first tick.
    for (Case c : {Case{1000, 100}, Case{1, 1}, Case{0, 1}, Case{-5, 1}}) {
        Counter n;
        auto t = std::make_shared<TimedTask>(n.fn(), c.interval, false, nullptr);
        int updates = 0;
        // The cap turns a task that never ends into a failed count instead of a hang.
        while (!t->done && updates < 1000) {
            t->update(10);
            ++updates;
        }
        EXPECT_EQ(updates, c.runsOnUpdate) << c.interval;
        EXPECT_EQ(n.runs, 1);
        EXPECT_EQ(n.lastArg, Dynamic(t)) << "the action gets the task";
    }
}

TEST(TimedTask, RepeatsUntilItsActionClearsRepeats) {
    // The action is set afterwards because it needs the task's address. It captures a raw pointer,
    // since a shared one would make task and closure keep each other alive.
    auto t = std::make_shared<TimedTask>(nullptr, 10, true, nullptr);
    int runs = 0;
    TimedTask* raw = t.get();
    t->toExecute = rt::makeClosure("a", 1, [&runs, raw](std::vector<Dynamic>&) {
        ++runs;
        raw->done = true;  // overwritten: only clearing repeats ends it
        if (runs == 3) raw->repeats = false;
        return Dynamic();
    });
    // Five ticks are on offer, but the third run clears repeats and the done check skips the last
    // two.
    for (int i = 0; i < 5; ++i)
        if (!t->done) t->update(10);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(t->done);
}

TEST(TimedTask, HeldByPauseAndEndedByItsActor) {
    Counter n;
    auto scene = std::make_shared<TimedTask>(n.fn(), 10, false, nullptr);
    // This flag is global, so it has to be cleared again before the actor's task below is tested,
    // and for any test that runs later in the process.
    Engine::paused = true;
    scene->update(10);
    EXPECT_EQ(scene->timer, 10);
    Engine::paused = false;

    auto actor = std::make_shared<testsupport::FakeActor>(1, nullptr);
    auto own = std::make_shared<TimedTask>(n.fn(), 10, false, actor);
    actor->paused = true;
    own->update(10);
    EXPECT_EQ(own->timer, 10);
    actor->paused = false;
    // Unlike a pause, which leaves the timer at 10, recycling ends the task on its next update,
    // without a run.
    actor->recycled = true;
    own->update(10);
    EXPECT_TRUE(own->done);
    EXPECT_EQ(n.runs, 0);
}

TEST(TimedTask, EndsUnrunOnceItsActorIsInALaterLife) {
    Counter n;
    auto actor = std::make_shared<testsupport::FakeActor>(1, nullptr);
    // The life is set before the task is made, because the task remembers the life its actor has
    // at that moment.
    actor->life = 4;
    auto own = std::make_shared<TimedTask>(n.fn(), 20, true, actor);
    own->update(10);
    own->update(10);
    EXPECT_EQ(n.runs, 1) << "in the life it was made in, it runs";
    // Recycled and reused between two ticks: alive again, but not the same life.
    ++actor->life;
    // Two more ticks would use up the interval of 20 a second time, so a task that ignored the new
    // life would reach two runs.
    own->update(10);
    own->update(10);
    EXPECT_TRUE(own->done);
    EXPECT_EQ(n.runs, 1);
}

TEST(TimedTask, MadeByName) {
    Counter n;
    // The fraction is cut off, 250.7 becoming 250, and the actor left out at the end becomes null.
    std::vector<Dynamic> args{n.fn(), 250.7, true};
    auto obj = rt::ClassRegistry::instance().createInstance("com.tessary.behavior.TimedTask", args);
    auto t = std::dynamic_pointer_cast<TimedTask>(obj);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->interval, 250);
    EXPECT_EQ(t->timer, 250);
    EXPECT_TRUE(t->repeats);
    EXPECT_EQ(t->actor, nullptr);
    EXPECT_EQ(t->getFieldByName("done"), Dynamic(false));
}

// The engine keeps the tasks it drops that nothing else holds and makes
// the next timers on them: each must start exactly as a new one, and one
// a script still holds must never come back as another timer.
TEST(TimedTask, TasksLeftByTheListAreMadeAgainAsNewUnlessHeldElsewhere) {
    Counter old, fresh;
    auto first = std::make_shared<testsupport::FakeActor>(1, nullptr);
    first->life = 3;
    std::vector<com::tessary::behavior::TimedTaskPtr> tasks{TimedTask::make(old.fn(), 10, true, first),
                                                            TimedTask::make(old.fn(), 30, false, nullptr)};
    // One tick uses up the interval of 10 and gives the single old run. The lines after it put
    // other values in the task's fields, so that anything carried over into the next timer shows.
    tasks[0]->update(10);
    tasks[0]->done = true;
    tasks[0]->visitedInWalk = 9;
    tasks[0]->actorCreateTime = 5;
    // A raw pointer keeps the address for comparison without counting as a holder, which would
    // stop the task from being used again.
    TimedTask* dropped = tasks[0].get();
    old.lastArg = Dynamic();  // the counter would hold the task it was given
    // This second reference stands for a script that still holds its task.
    const com::tessary::behavior::TimedTaskPtr held = tasks[1];
    held->done = true;
    TimedTask::removeIf(tasks, [](const com::tessary::behavior::TimedTaskPtr& t) { return !t || t->done; });
    EXPECT_TRUE(tasks.empty());
    EXPECT_EQ(old.runs, 1);
    EXPECT_EQ(held->interval, 30) << "a task a script holds is left as it was";
    EXPECT_TRUE(held->done);

    auto second = std::make_shared<testsupport::FakeActor>(2, nullptr);
    second->life = 7;
    auto again = TimedTask::make(fresh.fn(), 20, false, second);
    EXPECT_EQ(again.get(), dropped) << "the ended task's storage is used again";
    EXPECT_NE(again.get(), held.get());
    EXPECT_FALSE(again->done);
    EXPECT_FALSE(again->repeats);
    EXPECT_EQ(again->interval, 20);
    EXPECT_EQ(again->timer, 20);
    EXPECT_EQ(again->actor, second);
    EXPECT_EQ(again->actorLife, 7);
    EXPECT_EQ(again->visitedInWalk, 0u);
    EXPECT_EQ(again->actorCreateTime, 0);
    again->update(10);
    again->update(10);
    EXPECT_EQ(fresh.runs, 1);
    EXPECT_EQ(old.runs, 1) << "the old action was let go";
    EXPECT_EQ(fresh.lastArg, Dynamic(again)) << "the action gets the task, its shared link intact";

    // Null entries go only when the test picks them.
    std::vector<com::tessary::behavior::TimedTaskPtr> withNull{nullptr, again};
    // The task made again is done after its two ticks and goes, while the null entry fails the
    // predicate and stays.
    TimedTask::removeIf(withNull, [](const com::tessary::behavior::TimedTaskPtr& t) { return t && t->done; });
    ASSERT_EQ(withNull.size(), 1u);
    EXPECT_EQ(withNull[0], nullptr);
}

}  // namespace timed_task_test
