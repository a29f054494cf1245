// The dialogue scene 78: its skip gate on 43, Skip, and the farewell after
// the second panel ending in a switch with zero fades.

#include "EndingGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include <memory>

namespace ending_dialogue_test {

namespace {

using testsupport::ScriptBench;

// Wraps the numbers in the runtime's own array type, the form in which the progress list is kept
// as a game attribute.
rt::Dynamic listOf(std::initializer_list<int> values) {
    auto a = std::make_shared<rt::Array>();
    for (int v : values) a->push(rt::Dynamic(v));
    return rt::Dynamic(a);
}

// Only the progress list varies between these tests; scene and content stay the same.
testsupport::BenchSetup at(std::initializer_list<int> list) {
    return {.game = &endingtest::endingGame(), .scene = 78, .attributes = {{"Levels Completed List", listOf(list)}}};
}

TEST(EndingDialogue, TheSkipButtonShowsOnlyWhileTheListHolds43) {
    struct Case {
        std::initializer_list<int> list;
        std::size_t buttons;
    };
    // 43 rather than the ending's mark: kept as the scene has always had it.
    for (const Case& c : {Case{{}, 0}, Case{{1003}, 0}, Case{{43}, 1}, Case{{43, 1003}, 1}}) {
        // A new bench for each case, because the button is decided when the scene starts. It is
        // counted before any step. The list with 1003 alone gives no button, which shows that 43
        // decides.
        ScriptBench bench(at(c.list));
        EXPECT_EQ(bench.actorsOfType(598).size(), c.buttons);
    }
}

TEST(EndingDialogue, SkipFadesTheThreeChannelsAndLeavesForTheClosingScene) {
    ScriptBench bench(at({43, 1003}));
    bench.run(1000);
    bench.keyDown(SDLK_ESCAPE);
    bench.step();
    bench.keyUp(SDLK_ESCAPE);
    // Press and release each get their own step, so the scene sees the key go down before it comes
    // up.
    bench.step();
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->id, 79);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.8);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
    // Each of the three channels must fade by itself. 0.7 seconds ends before the scene has left
    // after 0.8.
    for (int channel : {0, 1, 2}) {
        const auto* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = channel});
        ASSERT_TRUE(fade) << channel << bench.log().text();
        EXPECT_DOUBLE_EQ(fade->seconds, 0.7);
    }
}

TEST(EndingDialogue, TheFarewellFadesTheSkipButtonAndSwitchesWithZeroFades) {
    // 43 in the list brings up the skip button, which the farewell then has to remove.
    ScriptBench bench(at({43}));
    auto hero = bench.actorOfType(603);
    ASSERT_TRUE(hero);
    bench.run(7000);
    EXPECT_EQ(hero->getAnimation(), "Talk");
    EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "created", .id = 1062}));
    // The times that follow are measured from the event, as it is the test that decides when it
    // comes.
    const int from = bench.time();
    // Sends the event that starts the farewell directly, without playing through the second panel.
    com::tessary::behavior::Script::shoutToScene("_customEvent_Continue2", nullptr);
    bench.run(600);
    EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 598}));
    // Bounded by a number of steps, so a farewell that never switches fails at the assertion below
    // and does not hang.
    for (int i = 0; i < 1200 && !bench.log().find({.kind = "switch"}); ++i) bench.step();
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->id, 79);
    EXPECT_NEAR(sw->time - from, 11300, 80);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0);
    // The content gives 1020 the size of the whole 320 by 180 view, so the picture is covered and
    // the switch can do without fades.
    EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "created", .id = 1020}));
}

}  // namespace

}  // namespace ending_dialogue_test
