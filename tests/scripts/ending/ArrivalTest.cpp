// The arrival scene 110: the flicker and burst, the hero out of it, the
// pose with the treasure, the way to the second world page with its music,
// Skip, and "Restart" as the control goes up.

#include "EndingGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace arrival_test {

namespace {

using testsupport::ScriptBench;

// Drives scene 110, or the scene passed in, on a script bench and judges it by the bench's log of
// records and by the live actors. Each block builds its own Arrival, so its log starts fresh.
// Checks placed right after a when() see the engine at the step that produced the awaited record,
// so the waits have to follow the scene's own order. Keys are fed as separate down and up calls
// with steps between them.
struct Arrival {
    explicit Arrival(int scene = 110) : bench({.game = &endingtest::endingGame(), .scene = scene}) {}
    // Looks in the log before stepping, so a record that is already there gives the present time,
    // not the record's own. The limit counts from now; -1 means it ran out.
    int when(const testsupport::RecordMatch& m, int limit = 20000) {
        for (int end = bench.time() + limit; bench.time() < end; bench.step())
            if (bench.log().find(m)) return bench.time();
        return -1;
    }
    // Sums the reload flag over the switch records, so a switch without the flag adds nothing.
    int reloads() {
        int n = 0;
        for (const auto& r : bench.log().all({.kind = "switch"})) n += r.reload;
        return n;
    }
    ScriptBench bench;
};

// Tolerance to either side in milliseconds: a burst expected at 5700 passes from 5620 to 5780.
constexpr int SLACK = 80;

TEST(Arrival, TheBurstTheJumpThePoseTheTreasureAndTheWayOn) {
    Arrival run;
    // Fetched before the burst, since the burst recycles this actor.
    auto object = run.bench.actorOfType(1308);
    ASSERT_TRUE(object);
    run.bench.run(2600);
    EXPECT_EQ(object->getAnimation(), "2");
    const int burst = run.when({.kind = "sound", .action = "play", .id = 261, .channel = 1});
    EXPECT_NEAR(burst, 5700, SLACK);
    EXPECT_EQ(run.bench.log().all({.kind = "actor", .action = "created", .id = 1310}).size(), 6u);
    EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "recycled", .id = 1308}));
    const auto* hero = run.bench.log().find({.kind = "actor", .action = "created", .id = 603});
    ASSERT_TRUE(hero);
    EXPECT_DOUBLE_EQ(hero->x, 160);
    EXPECT_DOUBLE_EQ(hero->y, 110);
    EXPECT_EQ(hero->layer, 1) << "the middle layer";
    EXPECT_EQ(run.bench.actorOfType(603)->getAnimation(), "Jump L");
    const int treasure = run.when({.kind = "actor", .action = "created", .id = 1291});
    // Stops here on -1, because the record looked up next would be null and is dereferenced.
    ASSERT_GT(treasure, 0) << run.bench.log().text(true);
    EXPECT_NEAR(treasure, 8400, SLACK);
    const auto* t = run.bench.log().find({.kind = "actor", .action = "created", .id = 1291});
    EXPECT_DOUBLE_EQ(t->x, 156);
    EXPECT_EQ(run.bench.actorOfType(603)->getAnimation(), "Win");
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 643, .channel = 0}));
    const int left = run.when({.kind = "switch", .id = 95});
    EXPECT_NEAR(left, 13600, SLACK);
    const auto* sw = run.bench.log().find({.kind = "switch"});
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 1.0);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
    const int music = run.when({.kind = "sound", .action = "loop", .id = 597, .channel = 0}, 1500);
    // The leave fade lasts 1.0 s, so music 900 ms after the switch starts about 100 ms before that
    // fade ends.
    EXPECT_NEAR(music - left, 900, 20);
}

TEST(Arrival, TwoObjectsTwoBurstsTwoHeroes) {
    Arrival run(1100);
    // Stops at 6000, after the burst at about 5700, so both objects have had time to burst.
    run.bench.run(6000);
    EXPECT_EQ(run.bench.log().all({.kind = "sound", .action = "play", .id = 261}).size(), 2u);
    EXPECT_EQ(run.bench.log().all({.kind = "actor", .action = "created", .id = 603}).size(), 2u);
}

TEST(Arrival, RestartReloadsAsTheControlGoesUpAndNotDuringAFadeNorWhileDisabled) {
    {
        Arrival run;
        run.bench.run(1000);
        run.bench.keyDown(SDLK_r);
        run.bench.step(3);
        EXPECT_EQ(run.reloads(), 0) << "held: nothing";
        run.bench.keyUp(SDLK_r);
        run.bench.step();
        // Must hold before the record is read: without a switch the pointer below would be null.
        ASSERT_EQ(run.reloads(), 1);
        const auto* sw = run.bench.log().find({.kind = "switch"});
        EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
        EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
        // The second press comes one step after the reload was counted, well inside its 0.5 s
        // leave fade.
        run.bench.keyDown(SDLK_r);
        run.bench.step();
        run.bench.keyUp(SDLK_r);
        run.bench.step();
        EXPECT_EQ(run.reloads(), 1) << "during the fade: nothing";
    }
    {
        Arrival run;
        run.bench.step();
        com::tessary::behavior::Script::disableBehaviorForScene("Scene 110");
        run.bench.keyDown(SDLK_r);
        run.bench.step();
        run.bench.keyUp(SDLK_r);
        run.bench.step(2);
        EXPECT_EQ(run.reloads(), 0);
        // Disabling the scene's behavior stops the key from being answered, yet the burst's sound
        // must still come.
        EXPECT_GT(run.when({.kind = "sound", .action = "play", .id = 261}), 0) << "the timeline goes on";
    }
}

TEST(Arrival, SkipLeavesAtOnceWithTheMusicInTheFade) {
    Arrival run;
    run.bench.run(1000);
    run.bench.keyDown(SDLK_ESCAPE);
    run.bench.step();
    run.bench.keyUp(SDLK_ESCAPE);
    run.bench.step();
    const auto* sw = run.bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->id, 95);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0}));
    const int music = run.when({.kind = "sound", .action = "loop", .id = 597}, 1000);
    // Measured from the record's own time: 400 ms falls inside the 0.5 s leave fade, as 900 does
    // in the 1.0 s one.
    EXPECT_NEAR(music - sw->time, 400, 20);
}

}  // namespace

}  // namespace arrival_test
