// The intro scene 21: its opening timeline, the panel's Continue1 and
// the way out to the title card, Skip, the intro mark, and a scene with
// no hero or two.

#include "StoryGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace intro_test {

namespace {

using testsupport::ScriptBench;

struct IntroRun {
    explicit IntroRun(testsupport::BenchSetup setup = {.game = &storytest::storyGame(), .scene = 21}) : bench(setup) {
        hero = bench.actorOfType(603);
    }
    // Steps until `done` holds (at most `limit` ms more); the time it held.
    int until(const std::function<bool()>& done, int limit = 10000) {
        for (int end = bench.time() + limit; bench.time() < end; bench.step())
            if (done()) return bench.time();
        return done() ? bench.time() : -1;
    }
    std::string anim() { return hero->getAnimation(); }
    std::string list() { return bench.engine().getGameAttribute("Levels Completed List").toString(); }
    void tapEsc() {
        bench.keyDown(SDLK_ESCAPE);
        bench.step();
        bench.keyUp(SDLK_ESCAPE);
        bench.step();
    }
    int switches() { return int(bench.log().all({.kind = "switch"}).size()); }

    ScriptBench bench;
    std::shared_ptr<com::tessary::models::Actor> hero;
};

TEST(Intro, TheOpeningRunsInStopsTalksAndShowsThePanelThenWaits) {
    IntroRun run;
    ASSERT_TRUE(run.hero);
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "sound", .channel = 0})) << "no music of its own";
    // Each step's timer is made inside the one before and counts in the
    // same walk: every later step comes one tick early.
    const int runs = run.until([&] { return run.anim() == "Run R"; });
    EXPECT_EQ(runs, 2000);
    EXPECT_DOUBLE_EQ(run.hero->getXVelocity(), 7);
    EXPECT_EQ(run.until([&] { return run.anim() == "Idle R"; }), 4590);
    EXPECT_DOUBLE_EQ(run.hero->getXVelocity(), 0);
    EXPECT_EQ(run.until([&] { return run.anim() == "Talk"; }), 5580);
    EXPECT_EQ(run.until([&] { return !run.bench.actorsOfType(605).empty(); }), 5770);
    const auto* panel = run.bench.log().find({.kind = "actor", .action = "created", .id = 605});
    ASSERT_TRUE(panel);
    EXPECT_DOUBLE_EQ(panel->x, 80);
    EXPECT_DOUBLE_EQ(panel->y, 32);
    EXPECT_EQ(panel->layer, 0);
    run.bench.run(10000);
    EXPECT_EQ(run.switches(), 0) << "the scene waits for a press";
    EXPECT_EQ(run.bench.actorsOfType(600).size(), 1u);
}

TEST(Intro, AfterThePanelTheHeroRunsOnTakesFrightAndTheTitleCardFollowsWithTheMark) {
    IntroRun run;
    run.until([&] { return run.bench.actorsOfType(605).size() == 1 && run.bench.actorsOfType(600).size() == 1; });
    run.bench.keyDown(SDLK_SPACE);
    run.bench.keyUp(SDLK_SPACE);
    const int pressed = run.bench.time();
    ASSERT_TRUE(run.bench.log().has({.kind = "message", .action = "shout", .name = "_customEvent_Continue1"}));
    EXPECT_EQ(run.until([&] { return run.anim() == "Idle R"; }) - pressed, 1000);
    EXPECT_EQ(run.until([&] { return run.anim() == "Run R"; }) - pressed, 1790);
    EXPECT_DOUBLE_EQ(run.hero->getXVelocity(), 7);
    EXPECT_EQ(run.until([&] { return run.anim() == "Shock R"; }) - pressed, 2880);
    EXPECT_DOUBLE_EQ(run.hero->getXVelocity(), 0);
    EXPECT_DOUBLE_EQ(run.hero->getYVelocity(), 14);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0, .time = pressed + 2880}));
    auto skip = run.bench.actorOfType(598);
    run.bench.run(250);
    EXPECT_NEAR(ScriptBench::view(skip).alpha, 0.5, 0.03) << "the skip button fades out over half a second";
    EXPECT_EQ(run.list(), "[]");
    const int left = run.until([&] { return run.switches() > 0; });
    EXPECT_EQ(left - pressed, 4370);
    const auto* sw = run.bench.log().find({.kind = "switch"});
    EXPECT_EQ(sw->id, 106);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.8);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
    EXPECT_EQ(sw->leave.colour, 0u);
    EXPECT_EQ(run.list(), "[0]");
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "save"})) << "nothing is saved here";
    // Esc while the skip button is faded out still skips; this one meets the
    // running transition and does nothing.
    run.tapEsc();
    EXPECT_EQ(run.switches(), 1);
    run.bench.run(2000);
    EXPECT_EQ(run.bench.engine().scene->ID, 106);
}

TEST(Intro, SkipPausesTheMusicLeavesAtOnceAndStepsDueDuringTheFadeStillRun) {
    IntroRun run;
    run.bench.run(5500);
    run.tapEsc();
    const auto* sw = run.bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw) << run.bench.log().text();
    EXPECT_EQ(sw->id, 106);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0, .time = sw->time}));
    EXPECT_EQ(run.list(), "[0]");
    run.bench.run(400);
    EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "created", .id = 605})) << "the panel comes up in the fade";
    run.bench.run(1000);
    EXPECT_EQ(run.bench.engine().scene->ID, 106);
    EXPECT_EQ(run.switches(), 1);
}

TEST(Intro, SkipRacingTheLastStepSwitchesOnceAndMarksOnce) {
    IntroRun run;
    run.until([&] { return run.bench.actorsOfType(605).size() == 1; });
    run.bench.run(1000);
    run.bench.keyDown(SDLK_a);
    const int pressed = run.bench.time();
    run.bench.run(4300);
    run.tapEsc();
    ASSERT_EQ(run.switches(), 1);
    EXPECT_DOUBLE_EQ(run.bench.log().find({.kind = "switch"})->leave.seconds, 0.5);
    run.until([&] { return run.bench.time() - pressed >= 4500; });
    EXPECT_EQ(run.switches(), 1) << "the story's own switch meets the transition";
    EXPECT_EQ(run.list(), "[0]");
}

TEST(Intro, TheMarkLeavesAListHoldingZeroAloneAndReplacesOneThatIsNoList) {
    auto list = rt::Array::make();
    list->push(rt::Dynamic(0));
    list->push(rt::Dynamic(7));
    {
        IntroRun run({.game = &storytest::storyGame(), .scene = 21, .attributes = {{"Levels Completed List", rt::Dynamic(list)}}});
        run.tapEsc();
        EXPECT_EQ(run.list(), "[0,7]");
    }
    {
        IntroRun run({.game = &storytest::storyGame(), .scene = 21, .attributes = {{"Levels Completed List", rt::Dynamic("x")}}});
        run.tapEsc();
        EXPECT_EQ(run.list(), "[0]");
        EXPECT_TRUE(run.bench.log().has({.kind = "trace"}));
    }
}

TEST(Intro, EscDuringTheEnteringFadeDoesNothing) {
    IntroRun run({.game = &storytest::storyGame(), .scene = 21, .enterFade = 0.5});
    run.tapEsc();
    EXPECT_EQ(run.switches(), 0);
    EXPECT_EQ(run.list(), "[]");
}

TEST(Intro, WithoutAHeroNoPanelComesAndSkipStillLeaves) {
    testsupport::ContentFolder game(storytest::storyGameJson(0), true);
    IntroRun run({.game = &game, .scene = 21});
    run.bench.run(8000);
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "actor", .action = "created", .id = 605}));
    run.tapEsc();
    EXPECT_EQ(run.switches(), 1);
}

TEST(Intro, TwoHeroesRunTwoChainsWithTwoPanelsAndTheSecondSwitchIsIgnored) {
    testsupport::ContentFolder game(storytest::storyGameJson(2), true);
    IntroRun run({.game = &game, .scene = 21});
    run.until([&] { return run.bench.actorsOfType(605).size() == 2; });
    ASSERT_EQ(run.bench.actorsOfType(605).size(), 2u);
    run.bench.run(1000);
    run.bench.keyDown(SDLK_a);
    // Both panels shout, and each shout starts one chain per hero.
    EXPECT_EQ(run.bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Continue1"}).size(), 2u);
    run.bench.run(5000);
    EXPECT_EQ(run.switches(), 1);
    EXPECT_EQ(run.list(), "[0]");
}

}  // namespace

namespace {

TEST(Intro, AMissingPanelTypeIsTracedOnceAndTheSceneStillSkips) {
    testsupport::ContentFolder game(storytest::storyGameJson(1, true, false), true);
    IntroRun run({.game = &game, .scene = 21});
    run.bench.run(8000);
    const auto traces = run.bench.log().all({.kind = "trace"});
    int named = 0;
    // The engine's lookup reports the missing id; the scene adds one line of its own.
    for (const auto& t : traces) named += t.name.find("No actor type 605") != std::string::npos;
    EXPECT_EQ(named, 1) << run.bench.log().text(true);
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "actor", .action = "recycled"}));
    EXPECT_EQ(run.bench.actorsOfType(663).size(), 2u) << "nothing else went";
    run.tapEsc();
    EXPECT_EQ(run.switches(), 1);
}

}  // namespace

namespace {

TEST(Intro, EscWhileTheSkipButtonIsFadedOutStillSkips) {
    IntroRun run;
    run.until([&] { return run.bench.actorsOfType(605).size() == 1; });
    run.bench.run(1000);
    run.bench.keyDown(SDLK_a);
    run.until([&] { return run.anim() == "Shock R"; });
    run.bench.run(700);
    ASSERT_EQ(ScriptBench::view(run.bench.actorOfType(598)).alpha, 0.0);
    ASSERT_EQ(run.switches(), 0);
    run.tapEsc();
    const auto* sw = run.bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5) << "the skip's own fade";
    EXPECT_EQ(run.list(), "[0]");
}

}  // namespace

}  // namespace intro_test
