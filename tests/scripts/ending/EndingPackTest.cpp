// The ending chain and the runs on the game's own content pack: their
// scenes, types and sounds are there and the chain ends on the title.

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneModel.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ending_pack_test {

namespace {

using testsupport::ScriptBench;

// The pack is loaded on the first call and kept in a function-local static, so the tests below
// share one folder and later benches reuse it.
testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

// The comparison yields 0 or 1, so a trace that holds the text twice still counts once.
int tracesWith(ScriptBench& bench, const std::string& text) {
    int n = 0;
    for (const auto& r : bench.log().all({.kind = "trace"})) n += r.name.find(text) != std::string::npos;
    return n;
}

TEST(EndingPack, FromTheClosingSceneTheChainReachesTheTitleWithTheMarkSaved) {
    ScriptBench bench({.game = &pack(), .scene = 79});
    // Waits for the title to be the current scene, not just for a switch to it. The scene pointer
    // is tested before its ID is read. If the limit runs out the loop simply ends, and the checks
    // below show how far the chain came.
    for (int i = 0; i < 12000 && !(bench.engine().scene && bench.engine().scene->ID == 2); ++i) bench.step();
    std::vector<int> targets;
    for (const auto& r : bench.log().all({.kind = "switch"})) targets.push_back(r.id);
    // Comparing the whole list fixes the order as well as the number of switches: a repeated or
    // extra one fails too.
    EXPECT_EQ(targets, (std::vector<int>{87, 24, 2}));
    EXPECT_EQ(bench.engine().getGameAttribute("Levels Completed List").toString(), "[1003]");
    EXPECT_TRUE(bench.log().has({.kind = "save", .name = "mySave"}));
    EXPECT_EQ(tracesWith(bench, "left out"), 0) << bench.log().text(true);
}

TEST(EndingPack, EachSceneLeavesForItsNextWithoutMissingContent) {
    struct Case {
        int scene;
        int next;
    };
    for (const Case& c : {Case{77, 78}, Case{27, 29}, Case{109, 110}, Case{110, 95}}) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench({.game = &pack(), .scene = c.scene});
        for (int i = 0; i < 2000 && !bench.log().find({.kind = "switch"}); ++i) bench.step();
        const auto* sw = bench.log().find({.kind = "switch"});
        // An ASSERT, because the next line reads through the pointer, which is null if no switch
        // came within 2000 steps.
        ASSERT_TRUE(sw) << bench.log().text(true);
        EXPECT_EQ(sw->id, c.next);
        EXPECT_EQ(tracesWith(bench, "No sound"), 0) << bench.log().text(true);
        EXPECT_EQ(tracesWith(bench, "null or invalid type"), 0) << bench.log().text(true);
    }
}

}  // namespace

}  // namespace ending_pack_test
