// The Sand world's intro (scene 105): the opening, the shock with the
// thrown actor, the dust and the jump, the mark at the end, and Skip
// leaving without it.

#include "DialogueGame.h"

#include "com/tessary/engine/SceneModel.h"
#include "runtime/Array.h"

#include <gtest/gtest.h>

namespace sand_intro_test {

namespace {

using storytest::DialogueRun;

TEST(SandIntro, TheOpeningRunsAsTheIntroWithoutMusic) {
    DialogueRun run({.scene = 105});
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "sound", .channel = 0}));
    EXPECT_EQ(run.until([&] { return run.anim() == "Run R"; }), 2000);
    EXPECT_EQ(run.until([&] { return run.anim() == "Idle R"; }), 4590);
    EXPECT_EQ(run.until([&] { return run.anim() == "Talk"; }), 5580);
    EXPECT_EQ(run.until([&] { return run.count(1282) == 1; }), 5770);
    const auto* panel = run.bench.log().find({.kind = "actor", .action = "created", .id = 1282});
    EXPECT_DOUBLE_EQ(panel->x, 80);
    EXPECT_DOUBLE_EQ(panel->y, 32);
}

TEST(SandIntro, TheShockThrowsTheActorOffRaisesDustAndTheHeroJumps) {
    DialogueRun run({.scene = 105});
    const int c = run.pressPanel(1282);
    auto thrown = run.bench.actorOfType(1280);
    auto skip = run.bench.actorOfType(598);
    ASSERT_TRUE(thrown);
    const int shock = run.until([&] { return run.anim() == "Shock R"; }) - c;
    EXPECT_EQ(shock, 2880);
    EXPECT_DOUBLE_EQ(run.hero->getYVelocity(), 14);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0, .time = c + shock}));
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 548, .channel = 1, .time = c + shock}));
    const auto* shake = run.bench.log().find({.kind = "shake"});
    ASSERT_TRUE(shake);
    EXPECT_DOUBLE_EQ(shake->value.toFloat(), 0.01);
    EXPECT_DOUBLE_EQ(shake->seconds, 0.4);
    const auto dust = run.bench.actorsOfType(476);
    ASSERT_EQ(dust.size(), 2u);
    EXPECT_DOUBLE_EQ(dust[0]->getYVelocity(), -3);
    EXPECT_DOUBLE_EQ(dust[1]->getYVelocity(), -3);
    const auto made = run.bench.log().all({.kind = "actor", .action = "created", .id = 476});
    EXPECT_DOUBLE_EQ(made[0].x, 173);
    EXPECT_DOUBLE_EQ(made[1].x, 237);
    EXPECT_DOUBLE_EQ(made[1].y, 140);
    // Its 0 ms timer is made inside the shock's timer and counts in the same walk.
    EXPECT_EQ(thrown->getAnimation(), "2");
    const double startY = thrown->getY();
    run.bench.run(100);
    EXPECT_NEAR(testsupport::ScriptBench::view(skip).alpha, 0.5, 0.06) << "the skip button fades over 0.2 s";
    run.at(c, shock + 780);
    EXPECT_DOUBLE_EQ(thrown->getY(), startY) << "the move waits 800 ms";

    EXPECT_EQ(run.until([&] { return run.anim() == "Jump R"; }) - c, 3670);
    EXPECT_LT(run.hero->getYVelocity(), 14) << "the impulse lifts it";
    EXPECT_EQ(run.until([&] { return run.anim() == "Fall R"; }) - c, 3960);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 261, .channel = 1, .time = c + 3960}));
    // The move starts 800 ms after the "2": eased out, so past half way at half time.
    run.at(c, shock + 790 + 600);
    EXPECT_GT(thrown->getY(), 120 + (194 - 120) * 0.6);
    EXPECT_LT(thrown->getY(), 194);
    EXPECT_EQ(run.list(), "[]");

    EXPECT_EQ(run.until([&] { return !run.switches().empty(); }) - c, 5870);
    EXPECT_EQ(run.switches()[0].id, 74);
    EXPECT_DOUBLE_EQ(run.switches()[0].leave.seconds, 1.0);
    EXPECT_DOUBLE_EQ(run.switches()[0].enter.seconds, 0.5);
    EXPECT_EQ(run.list(), "[1004]");
    EXPECT_TRUE(testsupport::ScriptBench::view(skip).alive) << "faded, not recycled";
    run.bench.run(2000);
    EXPECT_EQ(run.bench.engine().scene->ID, 74);
}

TEST(SandIntro, TheMarkIsAddedOnceAndReplacesAListThatIsNone) {
    auto held = rt::Array::make();
    held->push(rt::Dynamic(1004));
    const std::pair<rt::Dynamic, std::string> lists[] = {{rt::Dynamic(held), "[1004]"}, {rt::Dynamic("x"), "[1004]"}};
    for (const auto& [given, expected] : lists) {
        DialogueRun run({.scene = 105}, {.attributes = {{"Levels Completed List", given}}});
        const int c = run.pressPanel(1282);
        run.at(c, 6000);
        EXPECT_EQ(run.list(), expected);
    }
}

TEST(SandIntro, SkipLeavesWithoutTheMark) {
    DialogueRun run({.scene = 105});
    run.bench.run(1000);
    run.tapEsc();
    ASSERT_EQ(run.switches().size(), 1u);
    EXPECT_EQ(run.switches()[0].id, 74);
    EXPECT_DOUBLE_EQ(run.switches()[0].leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(run.switches()[0].enter.seconds, 0.5);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0}));
    run.bench.run(2000);
    EXPECT_EQ(run.list(), "[]");
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "sound", .action = "loop"})) << "no music step";
}

TEST(SandIntro, SkipAfterTheFadedButtonStillLeavesAndAnExitInTheFadeStillMarks) {
    DialogueRun run({.scene = 105});
    const int c = run.pressPanel(1282);
    run.at(c, 5600);
    ASSERT_TRUE(run.switches().empty());
    run.tapEsc();
    ASSERT_EQ(run.switches().size(), 1u);
    EXPECT_DOUBLE_EQ(run.switches()[0].leave.seconds, 0.5);
    run.bench.run(400);
    EXPECT_EQ(run.switches().size(), 1u) << "the story's own switch meets the fade";
    EXPECT_EQ(run.list(), "[1004]");
}

TEST(SandIntro, TwoHeroesTwoPanelsTwoExitsOneMark) {
    DialogueRun run({.scene = 105, .heroes = 2});
    run.until([&] { return run.count(1282) == 2; });
    const int c = run.pressPanel(1282);
    run.at(c, 7000);
    EXPECT_EQ(run.list(), "[1004]");
    EXPECT_EQ(run.switches().size(), 1u) << "the later ones meet the transition";
}

}  // namespace

}  // namespace sand_intro_test
