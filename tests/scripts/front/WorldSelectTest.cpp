// The title's clean-up, the world-select pages' treasures and controls,
// the level selects' secret treasures and counters, and the sparkles of
// the Golden world's screens.

#include "FrontContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace world_select_test {

namespace {

using testsupport::BenchRecord;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

constexpr int FRONT_LAYER = 0;
constexpr int BACK_LAYER = 2;

// Builds the value for "Levels Completed List"; an empty call gives an empty list, which is not
// the same as the null Dynamic some cases use.
rt::Dynamic progress(std::initializer_list<rt::Dynamic> markers) { return rt::Dynamic(rt::Array::of(markers)); }

// The cast only lets a const bench reach its log. The records come back as copies in the order
// they were logged, so the tests can also check the order of creation.
std::vector<BenchRecord> created(const ScriptBench& bench) {
    return const_cast<ScriptBench&>(bench).log().all({.kind = "actor", .action = "created"});
}

TEST(WorldSelect, TheFirstPageShowsEachCollectedTreasureAndResetsTheRunCounters) {
    // One expected actor; rows stand in the order in which the page must create them.
    struct Shown {
        int type;
        double x, y;
        int layer;
        const char* animation;
    };
    struct Case {
        const char* name;
        rt::Dynamic list;
        std::vector<Shown> shown;
    };
    // Each marker has its own type and place: 101 gives type 632 at x 85, 201 gives type 646 at x
    // 101. The 10x treasures come before the 20x secrets. In "all", nine markers give eight
    // actors, because 105 shows nothing on this page. A null list must behave like an empty one.
    const Case cases[] = {
        {"two treasures, two secrets", progress({101, 104, 201, 204}),
         {{632, 85, 131, BACK_LAYER, "1"}, {1057, 227, 138, FRONT_LAYER, "1"}, {646, 101, 131, BACK_LAYER, "2"}, {669, 251, 131, BACK_LAYER, "2"}}},
        {"all", progress({101, 102, 103, 104, 105, 201, 202, 203, 204}),
         {{632, 85, 131, BACK_LAYER, "1"}, {764, 135, 131, BACK_LAYER, "1"}, {880, 185, 131, BACK_LAYER, "1"},
          {1057, 227, 138, FRONT_LAYER, "1"}, {646, 101, 131, BACK_LAYER, "2"}, {665, 151, 131, BACK_LAYER, "2"},
          {667, 201, 131, BACK_LAYER, "2"}, {669, 251, 131, BACK_LAYER, "2"}}},
        {"none", progress({}), {}},
        {"no list", rt::Dynamic(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three counters start at values other than 0, so that the reset is visible
        // afterwards.
        ScriptBench bench({.game = &fronttest::frontGame(),
                           .scene = 20,
                           .attributes = {{"Levels Completed List", c.list}, {"Time Counter", 99}, {"Death Counter", 3}, {"Time Trial Mode", 4}}});
        // No step has run yet: the treasures must be there as soon as the scene has started.
        const auto made = created(bench);
        // Must stop here on a mismatch, since the loop indexes c.shown by the position in made.
        ASSERT_EQ(made.size(), c.shown.size()) << bench.log().text();
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(c.shown[i].type);
            EXPECT_EQ(made[i].id, c.shown[i].type);
            auto actor = bench.actorsOfType(c.shown[i].type).at(0);
            const auto view = ScriptBench::view(actor);
            EXPECT_DOUBLE_EQ(view.x, c.shown[i].x);
            EXPECT_DOUBLE_EQ(view.y, c.shown[i].y);
            EXPECT_EQ(made[i].layer, c.shown[i].layer);
            EXPECT_EQ(view.animation, c.shown[i].animation);
        }
        // The reset does not depend on the list, so it is checked for every case, including the
        // null one.
        for (const char* counter : {"Time Counter", "Death Counter", "Time Trial Mode"})
            EXPECT_EQ(bench.engine().getGameAttribute(counter), rt::Dynamic(0)) << counter;
    }
}

// Here only 105 shows something, type 1291; 101, which the first page shows, is passed over.
TEST(WorldSelect, TheSecondPageShowsTheSandTreasureAndLeavesTheCountersAlone) {
    ScriptBench bench({.game = &fronttest::frontGame(),
                       .scene = 95,
                       .attributes = {{"Levels Completed List", progress({105, 101})}, {"Time Counter", 99}, {"Time Trial Mode", 4}}});
    const auto made = created(bench);
    ASSERT_EQ(made.size(), 1u) << bench.log().text();
    EXPECT_EQ(made[0].id, 1291);
    EXPECT_EQ(made[0].layer, BACK_LAYER);
    const auto view = ScriptBench::view(bench.actorOfType(1291));
    EXPECT_DOUBLE_EQ(view.x, 93);
    EXPECT_DOUBLE_EQ(view.y, 131);
    // Unlike scene 20, this page must keep both values exactly as they were set.
    EXPECT_EQ(bench.engine().getGameAttribute("Time Counter").toInt(), 99);
    EXPECT_EQ(bench.engine().getGameAttribute("Time Trial Mode").toInt(), 4);
}

TEST(WorldSelect, EscGoesBackOnePageOnThePressOnceAndPlaysItsSound) {
    // The pages form a chain: 95 goes back to 20, and 20 goes back to the title, scene 2.
    for (auto [page, back] : {std::pair{20, 2}, std::pair{95, 20}}) {
        SCOPED_TRACE(page);
        ScriptBench bench({.game = &fronttest::frontGame(), .scene = page});
        bench.step();
        bench.press("Esc");
        bench.step();
        bench.release("Esc");
        bench.step();
        // The fade takes 0.4 s and only a few steps have passed, so this press falls inside it and
        // must not ask for a second switch.
        bench.press("Esc");  // during the fade
        bench.step();
        const auto& log = bench.log();
        const auto switches = log.all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << log.text();
        EXPECT_EQ(switches[0].id, back);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.4);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
        EXPECT_EQ(switches[0].leave.colour, 0u);
        const auto sounds = log.all({.kind = "sound", .action = "play", .id = 608});
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].channel, 1);
        // The switch and its sound carry the same time, so the time cannot tell which came first;
        // the loop below compares their positions in the log.
        EXPECT_EQ(sounds[0].time, switches[0].time);
        // The sound comes after the request.
        std::size_t switchAt = 0, soundAt = 0;
        for (std::size_t i = 0; i < log.records().size(); ++i) {
            if (log.records()[i].kind == "switch") switchAt = i;
            if (log.records()[i].kind == "sound" && log.records()[i].id == 608) soundAt = i;
        }
        // Both records exist, as the asserts above guarantee, so neither index is merely its
        // starting 0.
        EXPECT_LT(switchAt, soundAt);
    }
}

TEST(WorldSelect, FullscreenTogglesOnEachReleaseOnly) {
    for (int scene : {20, 95, 81, 82, 83, 84, 85, 86, 104}) {
        SCOPED_TRACE(scene);
        ScriptBench bench({.game = &fronttest::frontGame(), .scene = scene});
        bench.step();
        bench.press("Fullscreen");
        // The key is held for five steps, so a toggle repeated while it is down would be caught as
        // well as one on the press.
        bench.step(5);
        EXPECT_TRUE(bench.log().hasNone({.kind = "fullscreen"})) << "not on the press";
        // A simulated release reaches the listeners at once.
        const int firstRelease = bench.time();
        bench.release("Fullscreen");
        bench.step(3);
        const int secondPress = bench.time();
        bench.press("Fullscreen");
        bench.step();
        const int secondRelease = bench.time();
        bench.release("Fullscreen");
        bench.step();
        // The bench's window never goes full screen, so the engine switches
        // back by itself in the next step: only the releases' times count.
        const auto& log = bench.log();
        const auto atFirst = log.all({.kind = "fullscreen", .time = firstRelease});
        ASSERT_EQ(atFirst.size(), 1u) << log.text();
        EXPECT_TRUE(atFirst[0].ok);
        // The second press is checked by its time too, since the engine's own switch back may have
        // left records elsewhere in the log.
        EXPECT_TRUE(log.hasNone({.kind = "fullscreen", .time = secondPress}));
        EXPECT_EQ(log.all({.kind = "fullscreen", .time = secondRelease}).size(), 1u) << log.text();
    }
}

TEST(WorldSelect, TheTitleClearsTheStrayTypesAfterFiveMilliseconds) {
    ScriptBench bench({.game = &fronttest::frontGame(), .scene = 2});
    // Before the first step, all five strays are still there, so the clean-up is timed and not
    // part of the scene's creation.
    for (int type : {492, 561, 1089, 557, 555}) EXPECT_EQ(bench.actorsOfType(type).size(), 1u) << type;
    // One step is 10 ms, enough to pass the five milliseconds.
    bench.step();
    // Type 553 is only checked for absence; it is not among the five found before the step.
    for (int type : {492, 561, 1089, 557, 555, 553}) EXPECT_TRUE(bench.actorsOfType(type).empty()) << type;
    EXPECT_EQ(bench.actorsOfType(1174).size(), 1u) << "the menu's own actors stay";
    const auto recycled = bench.log().all({.kind = "actor", .action = "recycled"});
    // Exactly five, so the clean-up recycles nothing else; the order below is part of the
    // expectation.
    ASSERT_EQ(recycled.size(), 5u) << bench.log().text();
    const int order[] = {492, 561, 1089, 557, 555};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(recycled[i].id, order[i]);
    EXPECT_FALSE(bench.engine().hasKeyPressedListeners) << "the title's script listens to nothing";
}

TEST(LevelSelect, TheSecretTreasureShowsInItsOwnWorldAndEveryRunStartsClean) {
    struct Case {
        int scene;
        rt::Dynamic list;
        int shownType;  // 0: nothing
    };
    // Each world answers to one secret: scene 23 to 201, 30 to 202, 46 to 203 and 62 to 204. Scene
    // 96 shows none even with all four. The last case is a string that reads "201" but is no list,
    // so nothing may show.
    const Case cases[] = {{23, progress({201}), 646},
                          {23, progress({202}), 0},
                          {30, progress({202}), 665},
                          {46, progress({203, 5}), 667},
                          {62, progress({204}), 669},
                          {96, progress({201, 202, 203, 204, 105}), 0},
                          {23, rt::Dynamic("201"), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + " " + c.list.toString());
        ScriptBench bench({.game = &fronttest::frontGame(),
                           .scene = c.scene,
                           .attributes = {{"Levels Completed List", c.list}, {"Time Trial Mode", 3}, {"Time Counter", 50}, {"Death Counter", 2}}});
        const auto made = created(bench);
        if (c.shownType == 0) {
            EXPECT_TRUE(made.empty()) << bench.log().text();
        } else {
            ASSERT_EQ(made.size(), 1u) << bench.log().text();
            EXPECT_EQ(made[0].id, c.shownType);
            // In front here, while the first world-select page puts the same types on the back
            // layer.
            EXPECT_EQ(made[0].layer, FRONT_LAYER);
            const auto view = ScriptBench::view(bench.actorOfType(c.shownType));
            EXPECT_DOUBLE_EQ(view.x, 272);
            EXPECT_DOUBLE_EQ(view.y, 131);
            // The world-select page shows the same types with animation "2"; the level select
            // leaves the animation alone.
            EXPECT_EQ(view.animation, "1") << "the type's first animation";
        }
        // Outside the branches on purpose: the counters reset whether or not a treasure shows.
        for (const char* counter : {"Time Counter", "Death Counter", "Time Trial Mode"})
            EXPECT_EQ(bench.engine().getGameAttribute(counter), rt::Dynamic(0)) << counter;
    }
}

TEST(LevelSelect, TheGoldenScreensSparkleOnTheirTwoTimersWithinTheirBounds) {
    // The two screens differ only in how far right a sparkle may appear, 302 or 270.
    for (auto [scene, xHigh] : {std::pair{62, 302}, std::pair{84, 270}}) {
        SCOPED_TRACE(scene);
        // The fixed seed makes the random places the same on every run.
        ScriptBench bench({.game = &fronttest::frontGame(), .scene = scene, .seed = 7});
        // Ends exactly on the second round of the slower timer, so its sparkle at 3800 ms is still
        // counted.
        bench.run(3800);
        const auto made = bench.log().all({.kind = "actor", .action = "created", .id = 497});
        ASSERT_EQ(made.size(), 5u) << bench.log().text();
        // Two timers interleave: one every 1200 ms (1200, 2400, 3600) with animation "1", the
        // other every 1900 ms (1900, 3800) with animation "0".
        const int times[] = {1200, 1900, 2400, 3600, 3800};
        const char* animations[] = {"1", "0", "1", "1", "0"};
        const auto sparkles = bench.actorsOfType(497);
        // All five are still alive, so sparkles[i] can be matched with made[i] by position.
        ASSERT_EQ(sparkles.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(made[i].time, times[i]);
            EXPECT_EQ(made[i].layer, FRONT_LAYER);
            EXPECT_GE(made[i].x, 40);
            EXPECT_LE(made[i].x, xHigh);
            EXPECT_GE(made[i].y, 40);
            EXPECT_LE(made[i].y, 160);
            EXPECT_EQ(ScriptBench::view(sparkles[i]).animation, animations[i]);
        }
    }
}

TEST(LevelSelect, OnlyTheGoldenScreensSparkle) {
    for (int scene : {23, 30, 46, 96, 81, 82, 83, 85, 86, 104}) {
        SCOPED_TRACE(scene);
        ScriptBench bench({.game = &fronttest::frontGame(), .scene = scene});
        // Long enough for both timers to have fired once, at 1200 and 1900 ms, if they were
        // running.
        bench.run(2000);
        EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .id = 497}));
    }
}

}  // namespace

}  // namespace world_select_test
