// The story before the Water treasure (scene 42): the placed actors coming
// down, the hero running back and forth, "Restart", and a scene lacking
// one of its placed actors.

#include "DialogueGame.h"

#include "com/tessary/engine/SceneModel.h"

#include <gtest/gtest.h>

namespace water_story_test {

namespace {

using storytest::DialogueRun;

TEST(WaterStory, ActorNineTurnsLeftWhileTheSceneLoads) {
    DialogueRun run({.scene = 42});
    auto nine = run.bench.engine().getActor(9);
    ASSERT_TRUE(nine);
    // Read before the test runs any time, so the turn must happen during loading and not in a
    // later step.
    EXPECT_EQ(std::dynamic_pointer_cast<com::tessary::models::Actor>(nine)->getAnimation(), "Left");
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 634, .channel = 0}));
    run.until([&] { return run.count(757) == 1; });
    const auto* panel = run.bench.log().find({.kind = "actor", .action = "created", .id = 757});
    EXPECT_DOUBLE_EQ(panel->x, 80);
    EXPECT_DOUBLE_EQ(panel->y, 40);
}

TEST(WaterStory, TheChainMovesTheThreeActorsAndLeavesForTheTreasure) {
    // Times are in milliseconds. The call until runs the scene up to the moment its condition
    // holds and gives back that time, so subtracting c, the time of the press, gives the offset in
    // the chain.
    DialogueRun run({.scene = 42});
    auto actor = [&](int id) { return std::dynamic_pointer_cast<com::tessary::models::Actor>(run.bench.engine().getActor(id)); };
    const int c = run.pressPanel(757);
    EXPECT_EQ(run.until([&] { return run.anim() == "Shock R"; }) - c, 3480);
    // Checked with its exact time, which ties the sound to the same moment as the change of
    // animation.
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 660, .channel = 2, .time = c + 3480}));
    const auto* first = run.bench.log().find({.kind = "actor", .action = "created", .id = 761});
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->x, 240);
    EXPECT_DOUBLE_EQ(first->y, 112);
    EXPECT_EQ(run.bench.actorOfType(761)->getLayerOrder(), 1) << "the middle layer";
    // 400 of the 800 ms have passed, so y is at 28 of 56. The tolerance covers the step in which
    // the move begins.
    run.bench.run(400);
    EXPECT_NEAR(actor(9)->getY(), 28, 1.5) << "half way to (238, 56) over 0.8 s";

    EXPECT_EQ(run.until([&] { return run.anim() == "Run L"; }) - c, 4670);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 636, .channel = 0}));
    // Read right after the animation changes, so speed and animation must be set in the same step.
    EXPECT_DOUBLE_EQ(run.hero->getXVelocity(), -6);
    EXPECT_DOUBLE_EQ(run.hero->getYVelocity(), 14);
    EXPECT_EQ(run.until([&] { return run.anim() == "Shock L"; }) - c, 6260);
    EXPECT_EQ(run.count(761), 2);
    // Index 1 is the second actor of this type; the first was made at x 240, on the other side.
    EXPECT_DOUBLE_EQ(run.bench.log().all({.kind = "actor", .action = "created", .id = 761})[1].x, 80);
    run.bench.run(800);
    EXPECT_NEAR(actor(8)->getY(), 56, 0.5);

    EXPECT_EQ(run.until([&] { return run.anim() == "Idle R2"; }) - c, 9040);
    // Half of the 2600 ms move, so y is near 22 of 44.
    run.bench.run(1300);
    EXPECT_NEAR(actor(7)->getY(), 22, 1.5) << "half way to (100, 44) over 2.6 s";

    EXPECT_EQ(run.until([&] { return run.anim() == "Shock L"; }) - c, 12030);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 763, .channel = 2}));
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 635, .channel = 0}));
    // The switch is asked for here, and the treasure's music begins 940 ms later, shortly before
    // the one-second leaving fade is over.
    EXPECT_EQ(run.until([&] { return !run.switches().empty(); }) - c, 14320);
    EXPECT_EQ(run.switches()[0].id, 43);
    EXPECT_DOUBLE_EQ(run.switches()[0].leave.seconds, 1.0);
    EXPECT_EQ(run.until([&] { return run.bench.log().has({.kind = "sound", .action = "loop", .id = 637, .channel = 0}); }) - c, 15260);
}

TEST(WaterStory, RestartReloadsOnThePressOnlyAndNotDuringAFade) {
    DialogueRun run({.scene = 42});
    run.bench.run(1000);
    run.bench.keyDown(SDLK_r);
    // The key stays down for 20 steps, 200 ms, inside the 0.4 s fade. One entry shows that holding
    // it does not ask again.
    run.bench.step(20);
    ASSERT_EQ(run.switches().size(), 1u);
    EXPECT_TRUE(run.switches()[0].reload);
    EXPECT_DOUBLE_EQ(run.switches()[0].leave.seconds, 0.4);
    EXPECT_DOUBLE_EQ(run.switches()[0].enter.seconds, 0.4);
    run.bench.keyUp(SDLK_r);
    run.bench.step(2);
    EXPECT_EQ(run.switches().size(), 1u) << "held, then released: one reload";
    // Pressed while the reload's fades run: nothing.
    run.bench.keyDown(SDLK_r);
    run.bench.step();
    run.bench.keyUp(SDLK_r);
    EXPECT_EQ(run.switches().size(), 1u);
    // Longer than the two fades of 0.4 s together, so the scene has been reloaded and accepts keys
    // again.
    run.bench.run(1500);
    // One loop for the first load and one for the reload; the ignored press would have added a
    // third.
    EXPECT_EQ(run.bench.log().all({.kind = "sound", .action = "loop", .id = 634}).size(), 2u) << "the music starts again";
    // Looked up again because the reload may have replaced the hero that the run got at the start.
    auto hero = run.bench.actorOfType(603);
    run.bench.run(600);
    EXPECT_EQ(hero->getAnimation(), "Run R") << "the opening runs again";
    run.bench.keyDown(SDLK_r);
    run.bench.step();
    EXPECT_EQ(run.switches().size(), 2u);
}

TEST(WaterStory, WithTheBehaviourDisabledNineStaysAndRestartDoesNothing) {
    DialogueRun run({.scene = 42, .behaviourEnabled = false});
    auto nine = std::dynamic_pointer_cast<com::tessary::models::Actor>(run.bench.engine().getActor(9));
    ASSERT_TRUE(nine);
    // The counterpart of the first test: the turn to the left comes from the scene's behaviour and
    // not from the placed actor itself.
    EXPECT_NE(nine->getAnimation(), "Left");
    run.bench.keyDown(SDLK_r);
    run.bench.step(2);
    EXPECT_TRUE(run.switches().empty());
}

TEST(WaterStory, WithoutActorEightOneTraceNamesItAndTheRestRuns) {
    // Numbers 7 and 9 are placed as usual and 8 is left out, so the step of the chain that moves
    // it finds no actor.
    DialogueRun run({.scene = 42, .placed = {{7, 700, 100, 0}, {9, 700, 238, 0}}});
    const int c = run.pressPanel(757);
    // At 13000 ms the last move, begun at 9040 and lasting 2600, has ended, while the switch at
    // 14320 is still to come.
    run.at(c, 13000);
    int named = 0;
    // Adds 1 for a trace that contains the text, so the sum is the number of times the missing
    // actor was named.
    for (const auto& t : run.bench.log().all({.kind = "trace"})) named += t.name.find("scene actor 8") != std::string::npos;
    EXPECT_EQ(named, 1) << run.bench.log().text(true);
    EXPECT_EQ(run.count(761), 2);
    // The later steps still ran: both sounds were played and actor 7 reached its end at y 44.
    EXPECT_EQ(run.bench.log().all({.kind = "sound", .action = "play", .id = 660}).size(), 2u);
    EXPECT_NEAR(std::dynamic_pointer_cast<com::tessary::models::Actor>(run.bench.engine().getActor(7))->getY(), 44, 0.5);
}

TEST(WaterStory, SkipPausesLeavesWithItsFadesAndLoopsTheTreasureMusic) {
    DialogueRun run({.scene = 42});
    run.bench.run(1000);
    run.tapEsc();
    // A copy taken right after the skip; its time is the reference for the two sound checks below.
    const auto sw = run.switches();
    ASSERT_EQ(sw.size(), 1u);
    EXPECT_EQ(sw[0].id, 43);
    EXPECT_DOUBLE_EQ(sw[0].leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(sw[0].enter.seconds, 0.4);
    // The old music pauses in the same instant as the switch is asked for, not when the fade ends.
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0, .time = sw[0].time}));
    // The new music is due 400 ms after the switch, so 500 ms is enough to see it start.
    run.bench.run(500);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 637, .channel = 0, .time = sw[0].time + 400}));
}

}  // namespace

}  // namespace water_story_test
