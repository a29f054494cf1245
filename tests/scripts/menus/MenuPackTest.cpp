// The menus on the game's own content pack: the title's quit entry ends
// the process with code 0 when nothing stands in for the program's exit,
// and the title's third page shows its cursor beside the return entry.

#include "MenuContent.h"

#include "support/ChildProcess.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace menu_pack_test {

namespace {

using testsupport::ScriptBench;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

constexpr int QUIT_ENTRY = 1180;

TEST(MenuPack, TheQuitEntryEndsTheProcessWithCodeZero) {
    {
        // With the bench's exit the same click is only recorded.
        ScriptBench bench({.game = &pack(), .scene = 2});
        bench.step();
        menutest::click(bench, QUIT_ENTRY);
        ASSERT_TRUE(bench.log().has({.kind = "exit"}));
    }
    auto result = testsupport::ChildProcess::fork([] {
        ScriptBench bench({.game = &pack(), .scene = 2, .realExit = true});
        bench.step();
        menutest::click(bench, QUIT_ENTRY);
        bench.step(5);
        return 3;  // still running: the click did not end it
    });
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST(MenuPack, TheThirdPagesCursorStandsBesideItsReturnEntry) {
    ScriptBench bench({.game = &pack(), .scene = 22});
    bench.step(2);
    auto entry = bench.actorOfType(565);
    auto cursor = bench.actorOfType(1182);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(cursor, nullptr);
    const auto e = ScriptBench::view(entry);
    const auto c = ScriptBench::view(cursor);
    EXPECT_DOUBLE_EQ(c.x, e.x + 28);
    EXPECT_DOUBLE_EQ(c.y, e.y + 12);
    EXPECT_EQ(c.animation, "2");
}

}  // namespace

}  // namespace menu_pack_test
