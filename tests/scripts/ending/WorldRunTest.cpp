// The runs to the next world: scene 27's held hero and falling rock, the
// skip of 44 before any step, 59's long tail, 109's fright and cover, and
// the way out with the next world's music inside the fade.

#include "EndingGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace world_run_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ScriptBench;

// One bench on one scene of the small game, with its hero, the actor of type 603. The hero can
// only be looked up once the bench exists, so it is set in the constructor's body and not in the
// initialiser list.
struct RunScene {
    explicit RunScene(int scene) : bench({.game = &endingtest::endingGame(), .scene = scene}) { hero = bench.actorOfType(603); }
    // Steps until the condition holds and returns the bench's time then, or -1 when the limit
    // passes first, which fails the time checks below. The condition is tested before the first
    // step, so one that already holds returns at once, and again after the loop to catch the last
    // step. The limit counts from the present time, but the result is an absolute time.
    int until(const std::function<bool()>& done, int limit = 30000) {
        for (int end = bench.time() + limit; bench.time() < end; bench.step())
            if (done()) return bench.time();
        return done() ? bench.time() : -1;
    }
    // Returns the time at which the record is noticed, not the time stamped on it: one that is
    // already in the log gives the present time. Waits must therefore be written in the order of
    // the scene's events.
    int when(const testsupport::RecordMatch& m, int limit = 30000) {
        return until([&] { return bench.log().find(m) != nullptr; }, limit);
    }
    // Press and release each get a step of their own, so the key is held for one whole step.
    void tapEsc() {
        bench.keyDown(SDLK_ESCAPE);
        bench.step();
        bench.keyUp(SDLK_ESCAPE);
        bench.step();
    }
    ScriptBench bench;
    std::shared_ptr<Actor> hero;
};

// Something on the channels for the scene to stop.
void playOnBoth() {
    using com::tessary::behavior::ScriptSound;
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(655), 0);
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(771), 1);
}

// The cast gives null when the id leads to nothing or to something that is not an Actor.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

// Chained steps each come a tick early; allow for a chain of them.
constexpr int SLACK = 80;

TEST(WorldRun, WaterRunHoldsTheHeroDropsTheRockPosesAndLeavesWithTheMusicInTheFade) {
    RunScene run(27);
    ASSERT_TRUE(run.hero);
    run.bench.step();
    EXPECT_DOUBLE_EQ(run.hero->getXVelocity(), 7);
    EXPECT_EQ(run.hero->getAnimation(), "Run R");
    auto rock = placed(11);
    // From here each wait starts where the last one ended, so the order of the lines is the order
    // of the run: stop near 3500, shards near 8000, crash near 10200, pose near 11700, switch near
    // 16700.
    const int stop = run.until([&] { return run.hero->getAnimation() == "Idle L"; });
    EXPECT_NEAR(stop, 3500, SLACK);
    EXPECT_EQ(rock->getAnimation(), "2");
    // Reads the speed after each step, so a single step in which the hero drifts is caught. The
    // ASSERT ends the test at the first one instead of reporting up to 300 failures.
    for (int i = 0; i < 300; ++i) {
        run.bench.step();
        ASSERT_DOUBLE_EQ(run.hero->getXVelocity(), 0) << "held still, step " << i;
    }
    const int shards = run.until([&] { return run.bench.actorsOfType(476).size() == 5; });
    EXPECT_NEAR(shards, 8000, SLACK);
    EXPECT_NEAR(rock->getX(), 128, 1e-6);
    EXPECT_NEAR(rock->getYVelocity(), 26, 1e-4);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 514, .channel = 2}));
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "fade out", .channel = 0}));
    const int crash = run.when({.kind = "sound", .action = "play", .id = 548});
    EXPECT_NEAR(crash, 10200, SLACK);
    EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "recycled", .id = 626}));
    const auto* shake = run.bench.log().find({.kind = "shake"});
    ASSERT_TRUE(shake);
    EXPECT_DOUBLE_EQ(shake->value.toFloat(), 0.03);
    EXPECT_DOUBLE_EQ(shake->seconds, 1);
    const int win = run.until([&] { return run.hero->getAnimation() == "Win"; });
    EXPECT_NEAR(win, 11700, SLACK);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 643, .channel = 0}));
    const auto* card = run.bench.log().find({.kind = "actor", .action = "created", .id = 1008});
    ASSERT_TRUE(card);
    EXPECT_DOUBLE_EQ(card->x, 96);
    EXPECT_DOUBLE_EQ(card->y, 64);
    const int left = run.when({.kind = "switch"});
    EXPECT_NEAR(left, 16700, SLACK);
    const auto* sw = run.bench.log().find({.kind = "switch"});
    EXPECT_EQ(sw->id, 29);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 1);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.4);
    // The music comes 900 after the switch and the leaving fade lasts 1 second, so it starts 100
    // before the fade ends, while 27 is still the current scene. The tolerance is 20 and not SLACK
    // because the wait is measured from the switch itself, not from the start of the chain.
    const int music = run.when({.kind = "sound", .action = "loop", .id = 655, .channel = 0});
    EXPECT_NEAR(music - left, 900, 20);
    EXPECT_EQ(run.bench.engine().scene->ID, 27) << "the music starts while the fade runs";
}

TEST(WorldRun, SkipBeforeAnyStepPausesTheMusicLeavesAndStartsTheNextWorldsMusic) {
    RunScene run(44);
    run.bench.run(990);
    run.tapEsc();
    const auto* sw = run.bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw) << run.bench.log().text();
    EXPECT_EQ(sw->id, 45);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.4);
    // Matching on the switch's own time ties the pause to the skip; a pause at another moment
    // would not count.
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0, .time = sw->time}));
    const int music = run.when({.kind = "sound", .action = "loop", .id = 771, .channel = 0}, 1000);
    // Again 100 before the end of the fade: the skip leaves in 0.5 seconds, so the music is due
    // 400 after the switch, not 900.
    EXPECT_NEAR(music - sw->time, 400, 20);
    EXPECT_EQ(placed(9)->getAnimation(), "Left");
    // 1500 more outlasts the 500 of leaving and the 400 of entering, so scene 45 is in place by
    // then and a second switch would be in the log.
    run.bench.run(1500);
    EXPECT_EQ(run.bench.engine().scene->ID, 45);
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "sound", .action = "fade out"})) << "no step ran";
    EXPECT_EQ(run.bench.log().all({.kind = "switch"}).size(), 1u);
}

TEST(WorldRun, FireRunWalksJumpsAndPoses) {
    RunScene run(44);
    const int walk = run.until([&] { return placed(7)->getXVelocity() > 0; });
    EXPECT_NEAR(walk, 2600, SLACK);
    const int jump = run.until([&] { return run.hero->getAnimation() == "Jump L"; });
    EXPECT_NEAR(jump, 3900, SLACK);
    const int win = run.until([&] { return run.hero->getAnimation() == "Win"; });
    EXPECT_NEAR(win, 8700, SLACK);
    EXPECT_DOUBLE_EQ(placed(7)->getXVelocity(), 0);
    EXPECT_EQ(placed(8)->getAnimation(), "Right2");
    // The wait from pose to switch is 5000, from 8700 to 13700, the same as in the water run.
    const int left = run.when({.kind = "switch", .id = 45});
    EXPECT_NEAR(left, 13700, SLACK);
}

TEST(WorldRun, GoldenRunsTailDownTheCoverTheSecondJumpAndTheWayOut) {
    RunScene run(59);
    const int cover = run.when({.kind = "actor", .action = "created", .id = 899});
    EXPECT_NEAR(cover, 8400, SLACK);
    const int down = run.until([&] { return run.hero->getAnimation() == "Down L"; });
    EXPECT_NEAR(down, 10400, SLACK);
    EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "recycled", .id = 896}));
    EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "recycled", .id = 815}));
    EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "recycled", .id = 774}));
    const auto* ground = run.bench.log().find({.kind = "actor", .action = "created", .id = 901});
    ASSERT_TRUE(ground);
    EXPECT_DOUBLE_EQ(ground->x, 0);
    EXPECT_DOUBLE_EQ(ground->y, 155);
    const int left = run.when({.kind = "switch", .id = 63});
    // Twice the usual slack, as this switch ends the longest chain in these tests and each chained
    // step may come a tick early.
    EXPECT_NEAR(left, 24100, 2 * SLACK);
    const auto* sw = run.bench.log().find({.kind = "switch"});
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 1.6);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.4);
    const int music = run.when({.kind = "sound", .action = "loop", .id = 904, .channel = 0}, 2000);
    EXPECT_NEAR(music - left, 1500, 20);
}

TEST(WorldRun, ArrivalRunStopsTheMusicFrightensTheHeroCoversAndTakesTheSkipAway) {
    RunScene run(109);
    playOnBoth();
    const int fright = run.until([&] { return run.hero->getAnimation() == "Shock L"; });
    EXPECT_NEAR(fright, 7700, SLACK);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "stop", .channel = 0}));
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 1307, .channel = 1}));
    const int covered = run.when({.kind = "actor", .action = "created", .id = 1020});
    EXPECT_NEAR(covered, 8500, SLACK);
    EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "recycled", .id = 598}));
    const int left = run.when({.kind = "switch", .id = 110});
    EXPECT_NEAR(left, 13500, SLACK);
    const auto* sw = run.bench.log().find({.kind = "switch"});
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 1);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 1);
    // Where other runs start music 100 before the leaving fade ends, here that would be about 900
    // after the switch; 1500 runs past it, so silence is a real result.
    run.bench.run(1500);
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "sound", .action = "loop"})) << "no music follows";
}

TEST(WorldRun, ArrivalSkipStopsBothChannelsAndStartsNothing) {
    RunScene run(109);
    run.bench.run(3000);
    // The sounds are put on after the wait, just before the skip, so both stops have something to
    // act on. They are played and not looped, which keeps them out of the check for loops at the
    // end.
    playOnBoth();
    run.tapEsc();
    const auto* sw = run.bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->id, 110);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.4);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "stop", .channel = 0}));
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "stop", .channel = 1}));
    run.bench.run(1500);
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "sound", .action = "loop"}));
}

// Actors 7, 8 and 9 are the ones asked for in vain. The hero still reaching "Win" shows that a
// step which misses its actor doesn't break the chain.
TEST(WorldRun, MissingSceneActorsAreTracedOncePerIdAndTheRestRuns) {
    RunScene run(440);
    // Running on to the switch puts the whole chain's traces in the log, so a second trace for the
    // same id would be counted.
    run.until([&] { return run.bench.log().find({.kind = "switch"}) != nullptr; });
    EXPECT_EQ(run.hero->getAnimation(), "Win");
    // Created actors take the ids after the placed ones, so 11 is the frame's.
    for (int id : {7, 8, 9}) {
        // The text searched for ends in a semicolon right after the number, so a trace about actor
        // 70 isn't counted for actor 7.
        int traces = 0;
        for (const auto& r : run.bench.log().all({.kind = "trace"}))
            traces += r.name.find("has no actor " + std::to_string(id) + ";") != std::string::npos;
        EXPECT_EQ(traces, 1) << id << run.bench.log().text(true);
    }
}

}  // namespace

}  // namespace world_run_test
