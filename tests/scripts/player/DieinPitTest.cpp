// A fall out of the bottom of the screen: the top edge below the screen's
// height, after the grace and outside a switch, plays the fall sound,
// reloads the scene behind a fade, counts the death (never past 999, a
// missing or non-number counter counting as 0) and recycles the actor; a
// second fall in the same step, with no fade, does nothing more.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "scripts/player/PlayerGame.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace diein_pit_test {

namespace {

using com::tessary::behavior::ScriptScenes;
using testsupport::BenchSetup;
using testsupport::ScriptBench;
using namespace playertest;

// The grace in steps of 10 ms, 400 ms in all. Tests that need a fall to count run one step more
// before they move the actor.
constexpr int GRACE_STEPS = 40;

// The scene y whose top edge is `offset` pixels below the screen's bottom edge.
double belowScreen(double offset) { return com::tessary::Engine::screenHeight + com::tessary::Engine::cameraY / com::tessary::Engine::SCALE + offset; }

TEST(DieinPit, TheTopEdgeMustPassTheScreensBottomEdge) {
    struct Case {
        double y;  // below the screen's bottom edge
        bool dies;
    };
    // The comparison is strict: a top edge exactly on the screen's bottom edge survives, and one
    // pixel further dies.
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {220, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("below by " + std::to_string(c.y));
        ScriptBench bench({.game = &playerGame(), .scene = PIT});
        auto player = bench.actorOfType(PLAYER);
        ASSERT_TRUE(player);
        // The grace is over before the actor is moved, so the position alone decides the outcome
        // of the single step that follows.
        bench.step(GRACE_STEPS + 1);
        player->setY(belowScreen(c.y));
        bench.step();
        EXPECT_EQ(player->isAlive(), !c.dies);
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), c.dies ? 1u : 0u) << bench.log().text();
    }
}

TEST(DieinPit, BelowTheScreenDuringTheGraceItDiesInTheFirstStepAfterIt) {
    ScriptBench bench({.game = &playerGame(), .scene = PIT});
    auto player = bench.actorOfType(PLAYER);
    ASSERT_TRUE(player);
    player->setY(belowScreen(100));
    // One step short of the grace: the actor is already below the screen, yet it lives and
    // "_CanDie" is still false.
    bench.step(GRACE_STEPS - 1);
    EXPECT_TRUE(player->isAlive());
    EXPECT_FALSE(player->getValue("Die in Pit", "_CanDie").toBool());
    bench.step(2);
    // Asserted before the next line dereferences what find() returns for the same match.
    ASSERT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = PLAYER}));
    const int at = bench.log().find({.kind = "actor", .action = "recycled", .id = PLAYER})->time;
    // The 39 steps before and the 2 after make 41, or 410 ms, so the death falls on the step that
    // ends the grace or the one right after it.
    EXPECT_GE(at, 400);
    EXPECT_LE(at, 410);
}

TEST(DieinPit, AFallPlaysItsSoundReloadsBehindTheFadeCountsAndRecycles) {
    // The counter starts at 4 so that the expected 5 shows an increment and not a fixed value.
    ScriptBench bench({.game = &playerGame(), .scene = PIT, .attributes = {{"Death Counter", 4}}});
    auto player = bench.actorOfType(PLAYER);
    ASSERT_TRUE(player);
    bench.step(GRACE_STEPS + 1);
    player->setY(belowScreen(20));
    bench.step();
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u) << bench.log().text();
    // The switch must be a reload of the very scene the actor fell in, with black fades of half a
    // second on both sides.
    EXPECT_TRUE(switches[0].reload);
    EXPECT_EQ(switches[0].id, PIT);
    EXPECT_EQ(switches[0].leave.kind, "FadeOutTransition");
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.5);
    EXPECT_EQ(switches[0].leave.colour, 0xFF000000u);
    EXPECT_EQ(switches[0].enter.kind, "FadeInTransition");
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.5);
    EXPECT_EQ(switches[0].enter.colour, 0xFF000000u);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 514, .channel = 2}));
    EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toFloat(), 5);
    EXPECT_FALSE(player->isAlive());
    // Its own order: sound, switch, count, recycle.
    std::string order;
    // Joins kind and action of each record into one text and leaves out trace and camera records,
    // which could otherwise stand between the four steps.
    for (const auto& r : bench.log().records())
        if (r.kind != "trace" && r.kind != "camera") order += r.kind + (r.action.empty() ? "" : " " + r.action) + "; ";
    // Searching for a substring lets other records come before or after, but the four must follow
    // one another directly and in this order.
    EXPECT_NE(order.find("sound play; switch reload; attribute; actor recycled; "), std::string::npos) << order;
}

TEST(DieinPit, TheCounterRisesToNineHundredNinetyNineAndABadValueCountsAsZero) {
    struct Case {
        std::optional<rt::Dynamic> before;
        double after;
    };
    // The limit stops the counting but does not pull a larger value down: 1500.5 stays 1500.5.
    // Below it a fraction is kept, so 0.5 becomes 1.5, while a missing value and the text "abc"
    // both end at 1.
    const Case cases[] = {{rt::Dynamic(998), 999}, {rt::Dynamic(999), 999}, {rt::Dynamic(1500.5), 1500.5}, {std::nullopt, 1},
                          {rt::Dynamic("abc"), 1}, {rt::Dynamic(0.5), 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before->toString() : "missing");
        BenchSetup setup{.game = &playerGame(), .scene = PIT};
        // Without a value the attribute is not set up at all, which is a different case from
        // setting it to 0.
        if (c.before) setup.attributes.emplace_back("Death Counter", *c.before);
        ScriptBench bench(setup);
        auto player = bench.actorOfType(PLAYER);
        ASSERT_TRUE(player);
        bench.step(GRACE_STEPS + 1);
        player->setY(belowScreen(20));
        bench.step();
        const rt::Dynamic after = bench.engine().getGameAttribute("Death Counter");
        // Checked apart from the value, since the counter must be stored as a number even where it
        // held a text before.
        EXPECT_TRUE(after.isInt() || after.isFloat()) << after.toString();
        EXPECT_DOUBLE_EQ(after.toFloat(), c.after);
    }
}

TEST(DieinPit, TwoFallsInOneStepWithNoFadeCountOnceAndSwitchOnce) {
    ScriptBench bench({.game = &playerGame(), .scene = PIT_TWO});
    auto bodies = bench.actorsOfType(PIT_BODY);
    ASSERT_EQ(bodies.size(), 2u);
    bench.step(GRACE_STEPS + 1);
    // Both are moved before the one step, so the two falls are handled within it, one after the
    // other.
    for (auto& b : bodies) b->setY(belowScreen(50));
    bench.step();
    // The second fall finds the first one's switch already under way, so sound, switch and count
    // each occur once.
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << bench.log().text();
    EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toFloat(), 1);
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play"}).size(), 1u);
}

TEST(DieinPit, DuringAnotherSwitchOrDisabledNothingHappens) {
    {
        SCOPED_TRACE("another switch under way");
        ScriptBench bench({.game = &playerGame(), .scene = PIT});
        auto player = bench.actorOfType(PLAYER);
        ASSERT_TRUE(player);
        bench.step(GRACE_STEPS + 1);
        // Starts a switch from outside the behaviour, after the grace, so that only the switch can
        // hold the death back.
        ScriptScenes::switchScene(HAZARDS, ScriptScenes::createFadeOut(1, std::nullopt), ScriptScenes::createFadeIn(1, std::nullopt));
        // Clears the record of the switch just started; otherwise the last check below would find
        // it.
        bench.log().clear();
        player->setY(belowScreen(20));
        bench.step(5);
        EXPECT_TRUE(player->isAlive());
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "attribute"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    }
    {
        SCOPED_TRACE("disabled");
        ScriptBench bench({.game = &playerGame(), .scene = PIT});
        auto player = bench.actorOfType(PLAYER);
        ASSERT_TRUE(player);
        player->disableBehavior("Die in Pit");
        // Below the screen from the start and for twice the grace, so an enabled behaviour would
        // have killed the actor about halfway through.
        player->setY(belowScreen(100));
        bench.step(GRACE_STEPS * 2);
        EXPECT_TRUE(player->isAlive());
        EXPECT_TRUE(player->getValue("Die in Pit", "_CanDie").toBool()) << "the grace ends all the same";
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    }
}

}  // namespace

}  // namespace diein_pit_test
