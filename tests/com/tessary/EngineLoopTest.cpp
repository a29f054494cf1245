/*
 * Tests how the engine turns frame time into fixed 10 ms steps, what one step does and in which
 * order, and what happens to actors and transitions around the steps. Tests call frame() for the
 * whole path from elapsed time through the accumulator, or update(10) for a single step without
 * it. Fakes and listeners write to an event log, where the input.update entry that closes a step
 * serves as the step counter. Some tests change actors or tables from inside a callback, while the
 * engine is walking them.
 */
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneNode.h"
#include "support/engine/FakeSceneLayer.h"
#include "support/engine/FakeTile.h"
#include "support/engine/FakeTransition.h"
#include "support/engine/RecordingWorld.h"

#include <gtest/gtest.h>

namespace engine_loop_test {

using com::tessary::Engine;
using com::tessary::behavior::TimedTask;
using rt::Dynamic;
using testsupport::EngineHarness;

namespace {

// Logs the entry followed by its arguments except the last, which for these listeners is their own
// list. A key listener called with true, false and its list thus logs "key true false".
rt::FunctionPtr logging(testsupport::EventLogPtr log, std::string entry, int arity = 1) {
    return rt::makeClosure(entry, arity, [log, entry](std::vector<Dynamic>& args) {
        std::string text = entry;
        for (std::size_t i = 0; i + 1 < args.size(); ++i) text += " " + args[i].toString();
        log->add(text);
        return Dynamic();
    });
}

int steps(EngineHarness& h) { return h.log->count("input.update"); }

}  // namespace

// Times are in milliseconds. In each row accBefore plus the frame time, capped at 200, equals
// steps * 10 plus accAfter.
struct FrameCase {
    double accBefore;
    double frameMs;
    int steps;
    double accAfter;
};

// GoogleTest would print the bytes of the case, padding and all, which
// memcheck reports as read before set.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.accBefore << " + " << c.frameMs << " ms: " << c.steps << " steps, " << c.accAfter;
}

class FrameToSteps : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameToSteps, AccumulatorRunsWholeStepsOnly) {
    const FrameCase c = GetParam();
    EngineHarness h;
    h.engine->acc = c.accBefore;
    h.frame(c.frameMs);
    EXPECT_EQ(steps(h), c.steps);
    EXPECT_DOUBLE_EQ(h.engine->acc, c.accAfter);
}

// A step runs while the accumulator is above 10, not at exactly 10: a total of 10 runs nothing and
// is kept, while 10.5 runs one step and leaves 0.5. From 6 + 16 = 22 come two steps with 2 left.
INSTANTIATE_TEST_SUITE_P(Table, FrameToSteps,
                         ::testing::Values(FrameCase{0, 16, 1, 6}, FrameCase{6, 16, 2, 2}, FrameCase{10, 0, 0, 10}, FrameCase{10.5, 0, 1, 0.5},
                                           // A five-second stall counts as 200 ms.
                                           FrameCase{9, 5000, 20, 9}, FrameCase{0, 10, 0, 10}));

TEST(EngineLoop, SixteenMillisecondFramesGiveOneStepThenTwo) {
    EngineHarness h;
    h.frame(16);
    EXPECT_EQ(steps(h), 1);
    h.frame(16);
    EXPECT_EQ(steps(h), 3);
    EXPECT_DOUBLE_EQ(h.engine->acc, 2);
    EXPECT_EQ(Engine::totalElapsedTime, 32);
    EXPECT_DOUBLE_EQ(Engine::elapsedTime, 16);
    EXPECT_DOUBLE_EQ(h.engine->lastTime, 32);
}

// The clock adds up frames as the engine counts them, so the 5000 ms stall goes in as 200: 16 +
// 200 = 216 ms, or 0.216 s. Tweens thus do not leap ahead after a stall.
TEST(EngineLoop, TweenClockIsEngineTimeInSeconds) {
    EngineHarness h;
    ASSERT_TRUE(h.tweens->clock);
    h.frame(16);
    h.frame(5000);
    EXPECT_DOUBLE_EQ(h.tweens->clock(), 0.216);
}

TEST(EngineLoop, NoStepNorTimerRenewalUntilTheSceneIsInitialised) {
    EngineHarness h;
    h.engine->sceneInitialized = false;
    h.frame(50);
    EXPECT_EQ(steps(h), 0);
    // Time is still collected in the accumulator, but no step takes from it and lastTime stays
    // where it was.
    EXPECT_DOUBLE_EQ(h.engine->lastTime, 0);
    EXPECT_DOUBLE_EQ(h.engine->acc, 50);
}

TEST(EngineLoop, WithoutASceneAStepDoesNothing) {
    EngineHarness h;
    h.engine->scene = nullptr;
    h.engine->update(10);
    EXPECT_EQ(h.tweens->advances, 0);
}

TEST(EngineLoop, OneStepRunsItsPartsInOrder) {
    EngineHarness h;
    auto& e = *h.engine;
    auto log = h.log;
    h.input->mouseWentDown = true;
    h.input->mx = 40;
    h.input->pressedNow.insert("jump");
    e.whenMousePressedListeners->push(logging(log, "mousePressed"));
    e.whenMouseMovedListeners->push(logging(log, "mouseMoved"));
    // Registered to show its absence from the log: the button goes down in this very step, so the
    // movement is not yet a drag.
    e.whenMouseDraggedListeners->push(logging(log, "mouseDragged"));
    e.addTask(std::make_shared<TimedTask>(logging(log, "task"), 0, false, nullptr));
    auto keyList = rt::Array::make();
    keyList->push(logging(log, "key", 3));
    e.whenKeyPressedListeners->set("jump", keyList);
    e.hasKeyPressedListeners = true;
    e.whenUpdatedListeners->push(logging(log, "updated", 2));
    e.world = std::make_shared<testsupport::RecordingWorld>(log);
    Engine::DEBUG_DRAW = true;
    auto region = std::make_shared<testsupport::FakeActor>(-1, log);
    e.regions->set(0, region);
    h.addActor(1);
    e.animatedTiles.push_back(std::make_shared<testsupport::FakeTile>(log));
    e.layers->set(0, std::make_shared<testsupport::FakeSceneLayer>("L", log));
    e.shakeScreen(0.05, 1);
    h.random->values = {0.9};

    log->clear();
    // 11 and not 10, because an accumulator of exactly 10 does not run a step yet.
    h.frame(11);

    // input.update comes last, so that key and mouse changes stay visible to the parts of the step
    // before it.
    const std::vector<std::string> expected = {"tweens",     "mousePressed",      "mouseMoved",          "task",
                                               "key true false", "updated 10",    "world.step",          "world.clearForces",
                                               "world.drawDebugData", "actor -1 region", "animations", "actor 1",
                                               "tile",       "layer L",           "input.update"};
    EXPECT_EQ(log->entries(), expected);
    // The shake moved master after the layers were placed.
    EXPECT_NE(e.master->x(), 0);
}

TEST(EngineLoop, KeyPressIsSeenByExactlyOneStep) {
    EngineHarness h;
    auto& e = *h.engine;
    auto jump = rt::Array::make();
    jump->push(logging(h.log, "jump", 3));
    auto walk = rt::Array::make();
    walk->push(logging(h.log, "walk", 3));
    e.whenKeyPressedListeners->set("jump", jump);
    e.whenKeyPressedListeners->set("walk", walk);
    e.hasKeyPressedListeners = true;
    // "walk" is held since earlier: no change, no call.
    h.input->pressedNow.insert("jump");
    // 35 ms give three steps with 5 left. The first uses up the press with its closing
    // input.update, so the other two see no change for jump.
    h.frame(35);
    EXPECT_EQ(steps(h), 3);
    EXPECT_EQ(h.log->count("jump true false"), 1);
    EXPECT_EQ(h.log->count("walk true false") + h.log->count("walk false false"), 0);
}

// The walk goes over the keys as they stood when it began: a listener that
// drops a later key or adds one changes only the next step's walk.
TEST(EngineLoop, KeyListenersWrittenDuringTheWalkTakeEffectNextStep) {
    EngineHarness h;
    auto& e = *h.engine;
    auto keys = e.whenKeyPressedListeners;
    auto list = [&](const std::string& entry) {
        auto l = rt::Array::make();
        l->push(logging(h.log, entry, 3));
        return l;
    };
    // This listener rewrites the table while the engine is walking it. The 40 further keys have
    // empty lists and log nothing; they are there to change the table a good deal in mid-walk.
    auto jump = rt::Array::make();
    jump->push(rt::makeClosure("jump", 3, [&](std::vector<Dynamic>&) {
        h.log->add("jump");
        keys->remove("walk");
        keys->set("duck", list("duck"));
        for (int i = 0; i < 40; ++i) keys->set("extra " + std::to_string(i), rt::Array::make());
        return Dynamic();
    }));
    keys->set("jump", jump);
    keys->set("walk", list("walk"));
    e.hasKeyPressedListeners = true;
    for (const char* control : {"jump", "walk", "duck"}) h.input->pressedNow.insert(control);
    h.frame(11);
    EXPECT_EQ(h.log->count("jump"), 1);
    // A removal counts at once for a key whose turn has not come, whereas a new key has to wait
    // for the next walk.
    EXPECT_EQ(h.log->count("walk true false"), 0) << "dropped before its turn";
    EXPECT_EQ(h.log->count("duck true false"), 0) << "added after the walk began";

    keys->remove("jump");
    // duck must be pressed anew, since the first step used up its press. jump is gone by now, so
    // nothing rewrites the table during this walk.
    h.input->pressedNow.insert("duck");
    h.frame(11);
    EXPECT_EQ(h.log->count("duck true false"), 1) << "the next step's walk sees it";
    EXPECT_EQ(h.log->count("jump"), 1);
}

TEST(EngineLoop, MousePressMoveAndDrag) {
    EngineHarness h;
    auto& e = *h.engine;
    // Scripts see mouse positions divided by the scale and cut toward zero: 21 / 2 gives 10 and -7
    // / 2 gives -3.
    Engine::SCALE = 2;
    auto mouse = std::make_shared<testsupport::EventLog>();
    e.whenMousePressedListeners->push(logging(mouse, "pressed"));
    e.whenMouseReleasedListeners->push(logging(mouse, "released"));
    e.whenMouseMovedListeners->push(logging(mouse, "moved"));
    e.whenMouseDraggedListeners->push(logging(mouse, "dragged"));

    // Press without movement.
    h.input->mouseWentDown = h.input->buttonHeld = true;
    e.update(10);
    EXPECT_EQ(mouse->count("pressed"), 1);
    EXPECT_EQ(mouse->count("moved"), 0);

    // Press and move in one step: no drag, the button went down in it.
    mouse->clear();
    h.input->mx = 21;
    h.input->my = -7;
    e.update(10);
    EXPECT_EQ(mouse->entries(), (std::vector<std::string>{"pressed", "moved"}));
    EXPECT_DOUBLE_EQ(h.scripts->mpx, 10);
    EXPECT_DOUBLE_EQ(h.scripts->mpy, -3);

    // Held and moved: a drag. Held without movement: nothing.
    mouse->clear();
    h.input->mouseWentDown = false;
    h.input->mx = 60;
    // The first step sees the pointer go from 21 to 60 and the second sees it at rest, so two
    // steps log one move and one drag.
    e.update(10);
    e.update(10);
    EXPECT_EQ(mouse->entries(), (std::vector<std::string>{"moved", "dragged"}));

    mouse->clear();
    h.input->mouseWentUp = true;
    h.input->buttonHeld = false;
    e.update(10);
    EXPECT_EQ(mouse->entries(), (std::vector<std::string>{"released"}));
    EXPECT_DOUBLE_EQ(h.scripts->mrx, 30);
}

struct EdgeCase {
    const char* name;
    double colX, colY;
    bool recycled;
};

// Widened by the margins, the view runs from -10 to 1146 and from -10 to 650. A box at -42 ends at
// -42 + 32 = -10 and still counts as touching, while one that starts at 1146 is already out: the
// near limits are inclusive, the far ones are not.
TEST(EngineLoop, KillOnLeaveUsesTheWidenedView) {
    // View: camera (0, 0), 1136 x 640, margins 10 on every side; boxes 32 x 32.
    const EdgeCase cases[] = {
        {"left edge touching", -42, 0, false},     {"top edge touching", 0, -42, false},  {"just past the left", -42.5, 0, true},
        {"left edge at the right limit", 1146, 0, true}, {"just inside the right", 1145.5, 0, false},
        {"top edge at the bottom limit", 0, 650, true},
    };
    for (const EdgeCase& c : cases) {
        EngineHarness h;
        h.engine->setOffscreenTolerance(10, 10, 10, 10);
        auto a = h.addActor(1);
        a->killLeaveScreen = true;
        a->colX = c.colX;
        a->colY = c.colY;
        h.frame(11);
        EXPECT_EQ(a->recycled, c.recycled) << c.name;
        // An actor is recycled before its turn to update, so it gets no update in that step.
        EXPECT_EQ(a->updates, c.recycled ? 0 : 1) << c.name;
    }
}

TEST(EngineLoop, WhichActorsAreUpdated) {
    EngineHarness h;
    auto offscreen = h.addActor(1);
    offscreen->colX = 5000;
    auto hud = h.addActor(2);
    hud->colX = 5000;
    hud->isHUD = true;
    // Being on the HUD spares an actor from the off-screen skip but not from killLeaveScreen.
    auto hudKill = h.addActor(3);
    hudKill->colX = 5000;
    hudKill->isHUD = true;
    hudKill->killLeaveScreen = true;
    // This one is on screen, yet an actor with a body in mode 0 goes by whether the body is active
    // and not by position. The next actor is the reverse case.
    auto sleepingBody = h.addActor(4);
    sleepingBody->physicsMode = 0;
    sleepingBody->body = true;
    sleepingBody->bodyActive = false;
    auto awakeFar = h.addActor(5);
    awakeFar->physicsMode = 0;
    awakeFar->body = true;
    awakeFar->colX = 5000;
    auto always = h.addActor(6);
    always->colX = 5000;
    always->alwaysSimulate = true;

    h.frame(11);
    EXPECT_EQ(offscreen->updates, 0);
    EXPECT_EQ(hud->updates, 1);
    EXPECT_EQ(hudKill->updates, 0);
    EXPECT_TRUE(hudKill->recycled);
    EXPECT_EQ(sleepingBody->updates, 0);
    EXPECT_EQ(awakeFar->updates, 1);
    EXPECT_EQ(always->updates, 1);
}

TEST(EngineLoop, ActorDyingInItsUpdateIsRemovedAfterTheSteps) {
    EngineHarness h;
    auto a = h.addActor(1);
    // The actor dies while the step is running; it leaves the table in the pass that follows the
    // steps.
    a->onUpdate = [&] { a->dead = true; };
    auto b = h.addActor(2);
    b->frameChanged = true;
    b->updateMatrix = true;
    h.frame(11);
    EXPECT_FALSE(a->handlesCollisions);
    EXPECT_FALSE(h.engine->allActors->has(1));
    EXPECT_TRUE(h.engine->allActors->has(2));
    EXPECT_EQ(b->framesShown, 1);
    EXPECT_EQ(b->matrixUpdates, 1);
    EXPECT_FALSE(b->updateMatrix);
}

// The refresh after the steps reads each actor where the table keeps it;
// one it removes must outlive its own removal, however it ends and whether
// or not anything but the table holds it, and the actors after it are
// still refreshed.
TEST(EngineLoop, ActorsRemovedAfterTheStepsGoWholeAndTheRestAreRefreshed) {
    for (bool dying : {false, true}) {
        for (bool held : {false, true}) {
            SCOPED_TRACE(std::string(dying ? "dying" : "dead") + (held ? ", held" : ", the table's only"));
            EngineHarness h;
            std::shared_ptr<testsupport::FakeActor> keep;
            std::weak_ptr<testsupport::FakeActor> removed;
            {
                // The block drops this local pointer, so that without keep the table is the last
                // owner when the frame runs.
                auto a = h.addActor(1);
                (dying ? a->dying : a->dead) = true;
                removed = a;
                if (held) keep = a;
            }
            auto b = h.addActor(2);
            b->frameChanged = true;
            b->updateMatrix = true;
            h.frame(11);
            EXPECT_FALSE(h.engine->allActors->has(1));
            EXPECT_EQ(h.log->count("actor 1 destroy"), 1);
            // With no other holder the actor must be gone after the frame; with keep the object
            // lives on, though it was destroyed as an actor.
            EXPECT_EQ(removed.expired(), !held);
            EXPECT_EQ(b->framesShown, 1);
            EXPECT_EQ(b->matrixUpdates, 1);
        }
    }
}

TEST(EngineLoop, LeavingTransitionAdvancesTweensOncePerFrameAndEntersTheNextScene) {
    EngineHarness h;
    auto leave = std::make_shared<testsupport::FakeTransition>("leave", h.log);
    leave->active = true;
    h.engine->leave = leave;
    h.engine->sceneToEnter = 2;

    h.frame(5);  // no step: the frame's own advance only
    EXPECT_EQ(h.tweens->advances, 1);

    leave->complete = true;
    // The accumulator still holds 5 from the first frame, so 5 + 16 = 21 runs two steps. The scene
    // clean-up logs one more input.update, which makes the 3 expected below.
    h.frame(16);
    EXPECT_EQ(h.log->count("leave.deactivate"), 1);
    EXPECT_EQ(h.engine->leave, nullptr);
    EXPECT_EQ(h.engine->scene->ID, 2);
    EXPECT_TRUE(h.engine->sceneInitialized);
    // The new scene's two steps run in the same frame, after the clean-up's
    // own input bookkeeping.
    EXPECT_EQ(steps(h), 3);
}

TEST(EngineLoop, FinishedEnteringTransitionIsCleanedUp) {
    EngineHarness h;
    auto enter = std::make_shared<testsupport::FakeTransition>("enter", h.log);
    // Completion is what ends the transition: the engine deactivates it, cleans it up and lets go
    // of it.
    enter->complete = true;
    h.engine->enter = enter;
    h.frame(16);
    EXPECT_EQ(h.engine->enter, nullptr);
    EXPECT_EQ(h.log->count("enter.deactivate"), 1);
    EXPECT_EQ(h.log->count("enter.cleanup"), 1);
}

TEST(EngineLoop, AWalkOfTheActorsFromInsideThePassEndsThePassForThisStep) {
    EngineHarness h;
    auto first = h.addActor(1);
    auto second = h.addActor(2);
    int seen = 0;
    // The table hands out one shared iterator by reference. The inner walk restarts it and runs it
    // to the end, so the engine's own pass finds nothing left after the first actor.
    first->onUpdate = [&] {
        // Another walk of the table, as a script making actors pass through terrain does.
        auto& it = h.engine->allActors->iterator();
        while (it.hasNext()) {
            it.next();
            ++seen;
        }
    };
    h.engine->update(10);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(second->updates, 0);
    // Without the inner walk the next step reaches the second actor again, so it lost just one
    // update.
    first->onUpdate = nullptr;
    h.engine->update(10);
    EXPECT_EQ(second->updates, 1);
}

}  // namespace engine_loop_test
