#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "support/engine/FakeActor.h"

#include <gtest/gtest.h>

using com::tessary::Engine;
using com::tessary::behavior::TimedTask;
using rt::Dynamic;

namespace {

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
    for (Case c : {Case{1000, 100}, Case{1, 1}, Case{0, 1}, Case{-5, 1}}) {
        Counter n;
        auto t = std::make_shared<TimedTask>(n.fn(), c.interval, false, nullptr);
        int updates = 0;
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
    auto t = std::make_shared<TimedTask>(nullptr, 10, true, nullptr);
    int runs = 0;
    TimedTask* raw = t.get();
    t->toExecute = rt::makeClosure("a", 1, [&runs, raw](std::vector<Dynamic>&) {
        ++runs;
        raw->done = true;  // overwritten: only clearing repeats ends it
        if (runs == 3) raw->repeats = false;
        return Dynamic();
    });
    for (int i = 0; i < 5; ++i)
        if (!t->done) t->update(10);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(t->done);
}

TEST(TimedTask, HeldByPauseAndEndedByItsActor) {
    Counter n;
    auto scene = std::make_shared<TimedTask>(n.fn(), 10, false, nullptr);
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
    actor->recycled = true;
    own->update(10);
    EXPECT_TRUE(own->done);
    EXPECT_EQ(n.runs, 0);
}

TEST(TimedTask, EndsUnrunOnceItsActorIsInALaterLife) {
    Counter n;
    auto actor = std::make_shared<testsupport::FakeActor>(1, nullptr);
    actor->life = 4;
    auto own = std::make_shared<TimedTask>(n.fn(), 20, true, actor);
    own->update(10);
    own->update(10);
    EXPECT_EQ(n.runs, 1) << "in the life it was made in, it runs";
    // Recycled and reused between two ticks: alive again, but not the same life.
    ++actor->life;
    own->update(10);
    own->update(10);
    EXPECT_TRUE(own->done);
    EXPECT_EQ(n.runs, 1);
}

TEST(TimedTask, MadeByName) {
    Counter n;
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
