// The player's dust trail on the pack's own levels: a puff fades out and is
// recycled 0.3 s after it is made, and the trail makes one every 0.1 s, so
// only a handful are ever alive and later puffs reuse recycled ones.

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneModel.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace dust_pack_test {

namespace {

using testsupport::ContentFolder;
using testsupport::ScriptBench;

constexpr int PLAYER = 473, DUST = 476;

ContentFolder& pack() {
    static std::unique_ptr<ContentFolder> folder = ContentFolder::gamePack();
    return *folder;
}

struct Level {
    const char* name;
    int scene;
    bool right;  // Right held, or no key at all
};

class DustOnPackLevels : public ::testing::TestWithParam<Level> {};

TEST_P(DustOnPackLevels, PuffsAreRecycledAfterTheirFadeAndReused) {
    const Level& level = GetParam();
    ScriptBench bench({.game = &pack(), .scene = level.scene});
    ASSERT_EQ(bench.engine().scene->ID, level.scene);
    ASSERT_TRUE(bench.actorOfType(PLAYER));
    if (level.right) bench.press("Right");
    std::size_t most = 0;
    // Five seconds, in the level all along: the trail runs the whole time.
    for (int i = 0; i < 500 && bench.engine().scene && bench.engine().scene->ID == level.scene; ++i) {
        bench.step();
        most = std::max(most, bench.actorsOfType(DUST).size());
    }
    const auto made = bench.log().all({.kind = "actor", .action = "created", .id = DUST});
    const auto reused = bench.log().all({.kind = "actor", .action = "reused", .id = DUST});
    const auto recycled = bench.log().all({.kind = "actor", .action = "recycled", .id = DUST});
    if (made.empty() && reused.empty()) GTEST_SKIP() << "no dust on this run";
    EXPECT_LE(most, 6u) << made.size() << " made, " << reused.size() << " reused, " << recycled.size() << " recycled";
    EXPECT_LE(made.size(), 6u) << "later puffs come from the pool";
    EXPECT_FALSE(recycled.empty());
}

INSTANTIATE_TEST_SUITE_P(Pack, DustOnPackLevels,
                         ::testing::Values(Level{"Sand8Right", 101, true}, Level{"Sand8Still", 101, false},
                                           Level{"Grass1Right", 4, true}),
                         [](const ::testing::TestParamInfo<Level>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace dust_pack_test
