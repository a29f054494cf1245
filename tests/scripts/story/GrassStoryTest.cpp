// The story before the Grass treasure (scene 25): its opening, the
// Continue1 chain with the falling stone and the debris, the way out with
// the treasure music behind the fade, and Skip.

#include "DialogueGame.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneModel.h"

#include <gtest/gtest.h>

namespace grass_story_test {

namespace {

using storytest::DialogueRun;

TEST(GrassStory, TheOpeningRunsInTalksAndShowsThePanelWithTheMusicLooping) {
    DialogueRun run({.scene = 25});
    ASSERT_TRUE(run.hero);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 634, .channel = 0}));
    // Each step's timer counts in the walk that made it: one tick early a step.
    EXPECT_EQ(run.until([&] { return run.anim() == "Run R"; }), 500);
    EXPECT_DOUBLE_EQ(run.hero->getXVelocity(), 7);
    EXPECT_EQ(run.until([&] { return run.anim() == "Idle R"; }), 2190);
    EXPECT_DOUBLE_EQ(run.hero->getXVelocity(), 0);
    EXPECT_EQ(run.until([&] { return run.anim() == "Talk"; }), 3580);
    EXPECT_EQ(run.until([&] { return run.count(628) == 1; }), 3870);
    const auto* panel = run.bench.log().find({.kind = "actor", .action = "created", .id = 628});
    EXPECT_DOUBLE_EQ(panel->x, 80);
    EXPECT_DOUBLE_EQ(panel->y, 36);
    EXPECT_EQ(panel->layer, 0);
}

TEST(GrassStory, TheHeroLooksAboutTheStoneComesDownAndTheDebrisFlies) {
    DialogueRun run({.scene = 25});
    const int c = run.pressPanel(628);
    ASSERT_TRUE(run.bench.log().has({.kind = "message", .action = "shout", .name = "_customEvent_Continue1"}));
    EXPECT_EQ(run.until([&] { return run.anim() == "Shock R"; }) - c, 3480);
    EXPECT_DOUBLE_EQ(run.hero->getYVelocity(), 14);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0, .time = c + 3480}));
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 548, .channel = 2, .time = c + 3480}));
    const auto* shake = run.bench.log().find({.kind = "shake"});
    ASSERT_TRUE(shake);
    EXPECT_DOUBLE_EQ(shake->value.toFloat(), 0.01);
    EXPECT_DOUBLE_EQ(shake->seconds, 0.3);

    EXPECT_EQ(run.until([&] { return run.anim() == "Idle R2"; }) - c, 4470);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 636, .channel = 0}));
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "sound", .action = "loop", .id = 636}));
    // The 500 ms beats, left and right.
    const int beats[][2] = {{5460, 0}, {5950, 1}, {6440, 0}, {6930, 1}, {7420, 0}};
    for (const auto& [when, right] : beats) {
        run.at(c, when);
        EXPECT_EQ(run.anim(), right ? "Idle R2" : "Idle L2") << when;
    }
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 514, .channel = 2, .time = c + 6930}));
    auto stone = run.bench.actorOfType(626);
    ASSERT_TRUE(stone);
    run.bench.run(400);
    EXPECT_NEAR(stone->getY(), 24, 1.5) << "half way down to 48 over 0.8 s";
    EXPECT_EQ(run.count(549), 0) << "the debris waits for its own timer";

    const int debris = run.until([&] { return run.count(549) == 3; }) - c;
    EXPECT_EQ(debris, 8210);
    const int points[][3] = {{549, 123, 131}, {549, 132, 134}, {549, 144, 133}, {476, 123, 131}, {476, 110, 134}, {476, 136, 133}};
    std::vector<testsupport::BenchRecord> made;
    for (const auto& r : run.bench.log().records())
        if (r.kind == "actor" && r.action == "created" && (r.id == 549 || r.id == 476)) made.push_back(r);
    ASSERT_EQ(made.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(made[i].id, points[i][0]) << i;
        EXPECT_DOUBLE_EQ(made[i].x, points[i][1]) << i;
        EXPECT_DOUBLE_EQ(made[i].y, points[i][2]) << i;
    }
    EXPECT_EQ(run.anim(), "Shock L");
    EXPECT_LT(run.hero->getYVelocity(), 14) << "jolted up";
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 635, .channel = 0, .time = c + debris}));

    const int left = run.until([&] { return !run.switches().empty(); }) - c;
    EXPECT_EQ(left, 10700);
    const auto sw = run.switches().front();
    EXPECT_EQ(sw.id, 26);
    EXPECT_DOUBLE_EQ(sw.leave.seconds, 1.0);
    EXPECT_DOUBLE_EQ(sw.enter.seconds, 0.5);
    const int music = run.until([&] { return run.bench.log().has({.kind = "sound", .action = "loop", .id = 637, .channel = 0}); }) - c;
    EXPECT_EQ(music, 11640);
    EXPECT_EQ(run.bench.engine().scene->ID, 25) << "still fading out";
    run.bench.run(2000);
    EXPECT_EQ(run.bench.engine().scene->ID, 26);
}

TEST(GrassStory, WithoutTheStoneTheChainStillRunsToTheEnd) {
    DialogueRun run({.scene = 25, .defaultPlaced = false});
    const int c = run.pressPanel(628);
    run.at(c, 11000);
    EXPECT_EQ(run.count(549), 3);
    EXPECT_EQ(run.switches().size(), 1u);
}

TEST(GrassStory, SkipLeavesAtOnceQueuesTheTreasureMusicAndDueStepsStillRun) {
    DialogueRun run({.scene = 25});
    const int c = run.pressPanel(628);
    run.at(c, 7900);
    run.tapEsc();
    const auto sw = run.switches();
    ASSERT_EQ(sw.size(), 1u);
    EXPECT_EQ(sw[0].id, 26);
    EXPECT_DOUBLE_EQ(sw[0].leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(sw[0].enter.seconds, 0.5);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0, .time = sw[0].time}));
    run.bench.run(450);
    EXPECT_EQ(run.count(549), 3) << "the debris step falls inside the fade";
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 637, .channel = 0, .time = sw[0].time + 400}));
    run.bench.run(3000);
    EXPECT_EQ(run.switches().size(), 1u);
    EXPECT_EQ(run.bench.engine().scene->ID, 26);
}

TEST(GrassStory, AMissingSoundIsTracedAndTheTimelineGoesOn) {
    DialogueRun run({.scene = 25, .missingSound = 636});
    const int c = run.pressPanel(628);
    run.at(c, 8300);
    int named = 0;
    for (const auto& t : run.bench.log().all({.kind = "trace"})) named += t.name.find("636") != std::string::npos;
    EXPECT_GE(named, 1);
    EXPECT_EQ(run.count(549), 3);
}

}  // namespace

}  // namespace grass_story_test
