// The story before the final boss and the runs to the next world on the
// game's own content pack: every actor, type and sound they name is there.

#include "com/tessary/behavior/Script.h"
#include "runtime/Array.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace boss_story_pack_test {

namespace {

using testsupport::ScriptBench;

// Plays story and run scenes on the game's content pack, where a wrong id would show up as a trace
// and not as a failed call. Each bench runs its scene, mostly up to its switch, and missing() then
// has to find no complaint in the log. The pack is loaded on first use and shared by the tests,
// while the benches are made anew.
testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

// Traces of content a script asked for and did not find.
int missing(ScriptBench& bench) {
    // A trace that holds two of the phrases counts twice, which does no harm as the callers
    // compare with zero.
    int n = 0;
    for (const auto& r : bench.log().all({.kind = "trace"}))
        for (const char* text : {"left out", "No sound", "null or invalid type", "Cannot add listener"})
            n += r.name.find(text) != std::string::npos;
    return n;
}

TEST(BossStoryPack, TheFourPanelsTheBreakAndTheShowerRunOnThePacksContentAndLeaveForTheBoss) {
    ScriptBench bench({.game = &pack(), .scene = 75});
    bench.run(7000);
    EXPECT_EQ(bench.actorsOfType(1024).size(), 1u);
    const char* next[] = {"Continue1", "Continue2", "Continue3", "Continue4"};
    // Entry i is the panel that next[i] brings up. The fourth event brings none, hence the i < 3
    // below.
    const int panels[] = {1032, 1034, 1036};
    for (int i = 0; i < 4; ++i) {
        com::tessary::behavior::Script::shoutToScene(std::string("_customEvent_") + next[i], rt::Array::make());
        // Gives each panel's timeline 14 s to play out before the next event is sent.
        bench.run(14000);
        if (i < 3) {
            EXPECT_EQ(bench.log().all({.kind = "actor", .action = "created", .id = panels[i]}).size(), 1u) << next[i];
        }
    }
    EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 1022}));
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->id, 76);
    EXPECT_EQ(missing(bench), 0) << bench.log().text(true);
}

TEST(BossStoryPack, TheRunsToTheNextWorldFindTheirPlacedActors) {
    struct Case {
        int scene, next;
    };
    for (const Case& c : {Case{44, 45}, Case{59, 63}}) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench({.game = &pack(), .scene = c.scene});
        // Stops at the first switch, or after 4000 steps of 10 ms, which is 40 s.
        for (int i = 0; i < 4000 && !bench.log().find({.kind = "switch"}); ++i) bench.step();
        const auto* sw = bench.log().find({.kind = "switch"});
        ASSERT_TRUE(sw) << bench.log().text(true);
        EXPECT_EQ(sw->id, c.next);
        EXPECT_EQ(missing(bench), 0) << bench.log().text(true);
    }
    // Scene 109 is held only to naming no missing content; reaching a switch is not asserted.
    ScriptBench bench({.game = &pack(), .scene = 109});
    for (int i = 0; i < 2000 && !bench.log().find({.kind = "switch"}); ++i) bench.step();
    EXPECT_EQ(missing(bench), 0) << bench.log().text(true);
}

}  // namespace

}  // namespace boss_story_pack_test
