// The buttons' proving ground over the game's own content pack: with nothing
// completed both stage buttons and the temple button show their locked
// look, the self-removing buttons are gone, the on-screen controls stay,
// and nothing but the scene's loading is traced.

#include "support/ContentFolder.h"
#include "support/ProvingGrounds.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace button_pack_test {

namespace {

using testsupport::ScriptBench;

constexpr int BUTTONS = 907;

TEST(ButtonPack, TheProvingGroundShowsLockedButtonsAndTracesNoError) {
    static std::unique_ptr<testsupport::ContentFolder> pack = testsupport::ProvingGrounds::build();
    ScriptBench bench({.game = pack.get(), .scene = BUTTONS});
    bench.step(60);
    ASSERT_EQ(bench.actorsOfType(5501).size(), 2u);
    for (const auto& a : bench.actorsOfType(5501)) EXPECT_EQ(ScriptBench::view(a).animation, "3");
    ASSERT_NE(bench.actorOfType(5502), nullptr);
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(5502)).animation, "3");
    for (int gone : {5505, 5508, 5509, 5511, 5513}) EXPECT_EQ(bench.actorOfType(gone), nullptr) << gone;
    EXPECT_EQ(bench.actorsOfType(5510).size(), 3u);
    const auto back = ScriptBench::view(bench.actorOfType(5503));
    EXPECT_DOUBLE_EQ(back.x, 0);
    EXPECT_DOUBLE_EQ(back.y, 180 - 16);
    // Atlas loads, and the configuration's own notes when an earlier test
    // of this process ran on another game.
    for (const auto& r : bench.log().all({.kind = "trace"}))
        if (r.name.rfind("value of ", 0) != 0) {
            EXPECT_EQ(r.name.rfind("Load Atlas", 0), 0u) << r.name;
        }
}

}  // namespace

}  // namespace button_pack_test
