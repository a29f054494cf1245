// The story text panels: their timeline in ticks from the panel's first
// tick, what a press does and when a press is not taken, and their field
// by name.

#include "StoryGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace story_panel_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ScriptBench;

// Fetches the panel as the last created actor, so it has to run straight after the create call.
std::shared_ptr<Actor> makePanel(int type = 605) {
    ScriptActors::createRecycledActor(ScriptActors::getActorType(type), 80, 32, 0);
    return std::dynamic_pointer_cast<Actor>(ScriptActors::getLastCreatedActor());
}

// One bench on the bare stage with one panel just made; `ticks` counts
// the steps run since.
struct PanelRun {
    // Members are built in the order they are declared, not as listed here. The bench must stay
    // declared before the panel, because makePanel needs a running engine.
    explicit PanelRun(int type = 605, testsupport::BenchSetup setup = {.game = &storytest::storyGame(), .scene = 500})
        : bench(setup), panel(makePanel(type)), behaviour("ActorEvents_" + std::to_string(type)) {}
    // "Can Be Pressed" read by its display name.
    rt::Dynamic flag() { return panel->getValue(behaviour, "Can Be Pressed"); }
    // Takes an absolute tick and runs the difference, so toTick(31) after toTick(1) makes 30
    // steps. Ticks must not go down within one run.
    void toTick(int tick) {
        bench.step(tick - ticks);
        ticks = tick;
    }
    // Counts shouts of any name, so an unexpected event shows up as well as a repeated one.
    int shouts() { return int(bench.log().all({.kind = "message", .action = "shout"}).size()); }
    int clicks() { return int(bench.log().all({.kind = "sound", .action = "play", .id = 547, .channel = 2}).size()); }
    // Counts the prompts present now, whereas shouts and clicks are totals from the log. A prompt
    // that was made and recycled is therefore seen only in the log.
    int prompts() { return int(bench.actorsOfType(600).size()); }
    bool panelAlive() { return ScriptBench::view(panel).alive; }

    ScriptBench bench;
    std::shared_ptr<Actor> panel;
    std::string behaviour;
    int ticks = 0;
};

TEST(StoryPanel, AppearsAtOnceTransparentFadesInOverThirtyTicksAndUnlocksOnTickOneHundred) {
    PanelRun run;
    ASSERT_TRUE(run.panel);
    EXPECT_EQ(ScriptBench::view(run.panel).alpha, 0.0);
    run.toTick(1);
    EXPECT_LT(ScriptBench::view(run.panel).alpha, 0.1);
    // The fade starts with the first tick and takes 30 more, so full alpha is due at tick 31.
    run.toTick(31);
    EXPECT_DOUBLE_EQ(ScriptBench::view(run.panel).alpha, 1.0);
    run.toTick(99);
    EXPECT_FALSE(run.flag().boolValue());
    run.toTick(100);
    EXPECT_TRUE(run.flag().isBool());
    EXPECT_TRUE(run.flag().boolValue());
    // The prompt's timer is made inside the unlock and ticked in the same walk.
    run.toTick(198);
    EXPECT_EQ(run.prompts(), 0);
    // The timer is made in tick 100 and already counts that tick, so its 100 ticks are 100 to 199
    // and the prompt comes at 199, not 200.
    run.toTick(199);
    ASSERT_EQ(run.prompts(), 1);
    const auto prompt = ScriptBench::view(run.bench.actorOfType(600));
    EXPECT_TRUE(prompt.onHud);
    EXPECT_DOUBLE_EQ(prompt.x, com::tessary::Engine::screenWidth - 32);
    EXPECT_DOUBLE_EQ(prompt.y, com::tessary::Engine::screenHeight - 16);
    EXPECT_EQ(prompt.animation, "2");
    EXPECT_EQ(prompt.alpha, 0.0);
    // Forty ticks after it was made the prompt has finished its own fade-in.
    run.toTick(199 + 40);
    EXPECT_DOUBLE_EQ(ScriptBench::view(run.bench.actorOfType(600)).alpha, 1.0);
    run.toTick(600);
    EXPECT_EQ(run.prompts(), 1) << "one prompt only";
    EXPECT_EQ(run.shouts(), 0);
}

TEST(StoryPanel, PressMomentsDecideWhatIsShoutedAndWhatGoesAway) {
    struct Case {
        const char* name;
        int tick;
        bool click;
        int shouts;
        // The tick the panel is gone from (a key comes between steps, so its
        // 300 ms count from the next; a click is taken inside a step, before
        // its timer phase), and whether a prompt was ever made.
        int goneAt;
        bool promptMade;
    };
    // The panel lives 30 ticks after a key: pressed at 100, it is gone at 130. A click at 150
    // counts its own step and ends at 179. The prompt is due at 199, so a key at 190 still sees it
    // made, because the panel stays until 220, while the earlier presses remove the panel first.
    const Case cases[] = {
        {"key at 99", 99, false, 0, -1, false},
        {"key at 100", 100, false, 1, 130, false},
        {"click at 150", 150, true, 1, 179, false},
        {"key at 190", 190, false, 1, 220, true},
        {"key at 300", 300, false, 1, 330, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRun run;
        if (c.click) {
            // The mouse-press listener runs in the step after the button went down.
            run.toTick(c.tick - 1);
            run.bench.mouseDown(10, 170);
            run.toTick(c.tick);
            run.bench.mouseUp(10, 170);
        } else {
            // A key is handled as it is sent, without a step, so the shout can be read right
            // below.
            run.toTick(c.tick);
            run.bench.keyDown(SDLK_a);
            run.bench.keyUp(SDLK_a);
        }
        EXPECT_EQ(run.shouts(), c.shouts);
        // The click sound goes with the shout: one for a press that is taken, none for one that is
        // refused.
        EXPECT_EQ(run.clicks(), c.shouts);
        if (c.shouts) {
            EXPECT_TRUE(run.bench.log().has({.kind = "message", .action = "shout", .name = "_customEvent_Continue1"}));
            EXPECT_FALSE(run.flag().boolValue());
            EXPECT_EQ(run.prompts(), 0) << "no prompt stays after the press";
            // Checked on both sides of the moment, so a panel that goes one tick early fails as
            // much as one that goes late.
            run.toTick(c.goneAt - 1);
            EXPECT_TRUE(run.panelAlive());
            run.toTick(c.goneAt);
            EXPECT_FALSE(run.panelAlive());
            EXPECT_EQ(run.prompts(), 0);
        } else {
            // The refused press must not be remembered: the panel would shout on unlocking at 100
            // and be gone by now. A fresh press then works normally.
            run.toTick(150);
            EXPECT_TRUE(run.panelAlive());
            run.bench.keyDown(SDLK_a);
            EXPECT_EQ(run.shouts(), 1) << "still pressable later";
        }
        // Well past every tick in the table, so a late second shout would have been logged by now.
        run.toTick(400);
        EXPECT_EQ(run.shouts(), 1);
        // Looks in the log because by this time a prompt that was made may have been recycled.
        EXPECT_EQ(run.bench.log().has({.kind = "actor", .action = "created", .id = 600}), ::testing::AssertionResult(c.promptMade))
            << run.bench.log().text();
    }
}

TEST(StoryPanel, AKeyAndAClickInOneStepOrAHeldKeyRepeatingShoutOnce) {
    {
        SCOPED_TRACE("key and click");
        PanelRun run;
        run.toTick(120);
        // Both arrive before step 121. The key is taken at once and locks the panel, so the mouse
        // press handled inside the step finds it no longer pressable.
        run.bench.mouseDown(100, 100);
        run.bench.keyDown(SDLK_SPACE);
        run.toTick(121);
        run.bench.mouseUp(100, 100);
        run.bench.keyUp(SDLK_SPACE);
        run.toTick(200);
        EXPECT_EQ(run.shouts(), 1);
        EXPECT_EQ(run.clicks(), 1);
    }
    {
        SCOPED_TRACE("held key");
        PanelRun run;
        run.toTick(110);
        run.bench.holdKey(SDLK_RETURN, 60, 3);
        EXPECT_EQ(run.shouts(), 1);
        EXPECT_EQ(run.clicks(), 1);
    }
}

TEST(StoryPanel, APressDuringATransitionIsNotUsedUp) {
    // The stage starts behind a two-second fade-in.
    PanelRun run(605, {.game = &storytest::storyGame(), .scene = 500, .enterFade = 2});
    // Tick 120 lies after the unlock at 100 and before the fade's end near 200, so the transition
    // is the one thing that can refuse the press.
    run.toTick(120);
    ASSERT_TRUE(com::tessary::behavior::Script::liveEngine()->isTransitioning());
    run.bench.keyDown(SDLK_a);
    run.bench.keyUp(SDLK_a);
    EXPECT_EQ(run.shouts(), 0);
    // The flag is still set, so the refused press has not used up the panel's single shout.
    EXPECT_TRUE(run.flag().boolValue());
    while (com::tessary::behavior::Script::liveEngine()->isTransitioning() && run.ticks < 400) run.toTick(run.ticks + 1);
    // The loop above stops at tick 400 at the latest, so a transition that never ended would fail
    // the next check instead of hanging the test.
    run.bench.keyDown(SDLK_a);
    EXPECT_EQ(run.shouts(), 1);
}

TEST(StoryPanel, WhileItsBehaviourIsDisabledItFadesInAndShowsThePromptButIgnoresPresses) {
    PanelRun run;
    // The panel's own behaviour, switched off as a script would.
    run.panel->disableBehavior(run.behaviour);
    run.toTick(150);
    run.bench.keyDown(SDLK_a);
    run.bench.mouseDown(10, 10);
    // One tick past the prompt's moment at 199. The timers from the panel's creation go on without
    // the behaviour, but its press listeners do not.
    run.toTick(200);
    run.bench.mouseUp(10, 10);
    EXPECT_DOUBLE_EQ(ScriptBench::view(run.panel).alpha, 1.0);
    EXPECT_TRUE(run.flag().boolValue());
    EXPECT_EQ(run.prompts(), 1);
    EXPECT_EQ(run.shouts(), 0);
    EXPECT_EQ(run.clicks(), 0);
}

TEST(StoryPanel, APressRecyclesEveryPromptAlsoOneOfAnotherPanel) {
    PanelRun run;
    run.toTick(50);
    // Made at tick 50, so its timeline runs 50 later: it unlocks at 150 and its prompt comes at
    // 249.
    auto second = makePanel(884);
    run.toTick(200);  // the first panel's prompt
    run.toTick(250);  // the second's
    ASSERT_EQ(run.prompts(), 2);
    // By tick 250 both panels are unlocked, so one key reaches both, and the prompts go at once,
    // without a step.
    run.bench.keyDown(SDLK_a);
    EXPECT_EQ(run.prompts(), 0);
    // Both panels heard the key: one event each.
    EXPECT_TRUE(run.bench.log().has({.kind = "message", .action = "shout", .name = "_customEvent_Continue1"}));
    EXPECT_TRUE(run.bench.log().has({.kind = "message", .action = "shout", .name = "_customEvent_Continue2"}));
}

TEST(StoryPanel, EveryPanelTypeShoutsItsOwnEvent) {
    const std::pair<int, const char*> cases[] = {{605, "Continue1"},  {628, "Continue1"},  {757, "Continue1"},  {882, "Continue1"},
                                                 {1282, "Continue1"}, {1299, "Continue1"}, {1024, "Continue1"}, {1053, "Continue1"},
                                                 {1062, "Continue1"}, {884, "Continue2"},  {1032, "Continue2"}, {1055, "Continue2"},
                                                 {1064, "Continue2"}, {888, "Continue3"},  {1295, "Continue3"}, {1034, "Continue3"},
                                                 {1036, "Continue4"}};
    for (const auto& [type, event] : cases) {
        SCOPED_TRACE(type);
        PanelRun run(type);
        // The first tick on which a press is taken, so the log holds nothing but the event of this
        // press.
        run.toTick(100);
        run.bench.keyDown(SDLK_a);
        const auto shouts = run.bench.log().all({.kind = "message", .action = "shout"});
        ASSERT_EQ(shouts.size(), 1u);
        EXPECT_EQ(shouts[0].name, std::string("_customEvent_") + event);
    }
}

TEST(StoryPanel, APanelReusedFromThePoolPlaysItsWholeTimelineAgain) {
    PanelRun run;
    run.toTick(100);
    run.bench.keyDown(SDLK_a);
    run.toTick(130);
    ASSERT_FALSE(run.panelAlive());
    // The panel is gone and back in the pool, so the new one reuses it and must reset what the
    // first life left behind: alpha, the lock and the timers.
    auto again = makePanel();
    ASSERT_EQ(again, run.panel) << "the pool gives the same actor back";
    EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "reused", .id = 605}));
    EXPECT_EQ(ScriptBench::view(again).alpha, 0.0);
    EXPECT_FALSE(run.flag().boolValue());
    run.bench.keyDown(SDLK_a);
    EXPECT_EQ(run.shouts(), 1) << "locked again";
    // Ticks count from the second creation at 130, so the unlock falls at 230 and 229 is still
    // locked.
    run.toTick(130 + 99);
    EXPECT_FALSE(run.flag().boolValue());
    run.toTick(130 + 100);
    run.bench.keyDown(SDLK_a);
    EXPECT_EQ(run.shouts(), 2);
}

TEST(StoryPanel, ItsFieldReadsAsABoolAndTakesOtherValuesAsOne) {
    PanelRun run;
    EXPECT_TRUE(run.flag().isBool());
    // Written by the field's internal name and read back by its display name, so both lead to the
    // same value. The number 1 must come back as a true bool.
    run.panel->setValue(run.behaviour, "_CanBePressed", rt::Dynamic(1));
    EXPECT_TRUE(run.flag().isBool());
    EXPECT_TRUE(run.flag().boolValue());
    // Written by hand before the unlock, it is taken at once.
    run.bench.keyDown(SDLK_a);
    EXPECT_EQ(run.shouts(), 1);
}

TEST(StoryPanel, WithoutAPromptTypeNothingIsRecycledByMistake) {
    // Declared before the run, which only holds a pointer to it, so it outlives the bench that
    // uses it.
    testsupport::ContentFolder game(storytest::storyGameJson(0, false), true);
    PanelRun run(605, {.game = &game, .scene = 500});
    // Created after the first panel and so the last created actor when the prompt is due. Code
    // that took that actor without checking would fade or recycle this panel.
    auto other = makePanel(884);
    run.toTick(200);
    EXPECT_TRUE(run.bench.log().has({.kind = "trace", .name = std::nullopt}));
    EXPECT_TRUE(ScriptBench::view(other).alive) << "the last-created actor is not taken for a prompt";
    run.bench.keyDown(SDLK_a);
    // Both panels were made at tick 0 and are unlocked, so one key gives two shouts.
    EXPECT_EQ(run.shouts(), 2);
    // 30 ticks after the key at 200 both panels are gone, so the missing prompt does not hold up
    // their removal.
    run.toTick(230);
    EXPECT_FALSE(run.panelAlive());
    EXPECT_FALSE(ScriptBench::view(other).alive);
}

}  // namespace

}  // namespace story_panel_test
