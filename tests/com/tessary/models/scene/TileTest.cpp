// Tile animation: frame advance over the step times, pause, and the
// frame-change report the engine redraws on.

#include "support/content/TileFixtures.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneLayer.h"

#include <gtest/gtest.h>

namespace tile_test {

namespace {

using namespace testsupport;
using com::tessary::Engine;

// Checks that a tile's clock picks its frame and that a change of frame is reported for one step,
// which is what makes the engine redraw its tile layers. update adds the elapsed milliseconds,
// moves on at most one frame once the time is past the current duration, and sets updateSource to
// say whether it did. Later tests drive the same clock through the engine's step and look at the
// variants an autotile makes.
class TileTest : public ::testing::Test {
protected:
    TilePtr tile(std::vector<int> durations) {
        return std::make_shared<Tile>(0, -1, "", 0, std::move(durations), nullptr, nullptr, ts);
    }
    EngineStatics statics;
    TilesetPtr ts = plainTileset(1, 1, 1, 16, 0);
};

TEST_F(TileTest, UpdateAdvancesOneFrameWhenTheTimeIsStrictlyPast) {
    struct Step {
        double elapsed;
        int frame, time;
        bool changed;
    };
    struct Case {
        std::vector<int> durations;
        std::vector<Step> steps;
    };
    // In the first case 60 + 60 = 120 is past 100, so frame 1 starts with 20 left over, and 20 +
    // 180 = 200 is not past 200. A long step moves one frame: 350 leaves 250, which the next
    // update works on. Fractions are dropped at each update, so 100 + 0.5 stays 100 and 100 + 1.7
    // gives 101, leaving 1. With one duration or none the clock stays at 0.
    const std::vector<Case> cases = {
        {{100, 200}, {{60, 0, 60, false}, {60, 1, 20, true}, {180, 1, 200, false}, {10, 0, 10, true}}},
        {{100, 100}, {{350, 1, 250, true}, {0.9, 0, 150, true}}},
        {{100, 100}, {{100, 0, 100, false}, {0.5, 0, 100, false}, {1.7, 1, 1, true}}},
        {{500}, {{600, 0, 0, false}, {600, 0, 0, false}}},
        {{}, {{600, 0, 0, false}}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        auto t = tile(cases[k].durations);
        for (std::size_t s = 0; s < cases[k].steps.size(); ++s) {
            const Step& st = cases[k].steps[s];
            SCOPED_TRACE(testing::Message() << "case " << k << " step " << s);
            t->update(st.elapsed);
            EXPECT_EQ(t->currFrame, st.frame);
            EXPECT_EQ(t->currTime, st.time);
            EXPECT_EQ(t->updateSource, st.changed);
        }
    }
}

TEST_F(TileTest, PausedTilesStandStill) {
    auto t = tile({100, 100});
    Engine::paused = true;
    t->update(500);
    EXPECT_EQ(t->currFrame, 0);
    EXPECT_EQ(t->currTime, 0);
    Engine::paused = false;
    t->update(101);
    EXPECT_EQ(t->currFrame, 1);
}

TEST_F(TileTest, OnlyTheStepThatChangedTheFrameReportsIt) {
    // The report of a frame change lasts one step, so a tile nobody draws
    // (off screen) does not keep the layers redrawing.
    auto t = tile({100, 100});
    int reports = 0;
    for (int step = 0; step < 100; ++step) {
        t->update(10);
        // Changes come at 110, 210 and so on up to 910 ms, since the 10 ms left over is carried
        // into the next frame.
        reports += t->updateSource ? 1 : 0;
    }
    // 1000 ms over 110 ms frames (a frame ends when strictly past 100).
    EXPECT_EQ(reports, 9);
}

TEST_F(TileTest, TheEngineStepRaisesTileUpdatedOnlyOnFrameChanges) {
    EngineHarness harness;
    auto t = tile({100, 100});
    harness.engine->animatedTiles = {t};
    // The frame's drawing spends the flag on redrawing the tile layers.
    harness.engine->interactiveLayers.push_back(std::make_shared<testsupport::FakeSceneLayer>("L", harness.log));
    for (int frame = 0; frame < 60; ++frame) {
        harness.frame(10);
        EXPECT_FALSE(harness.engine->tileUpdated);
    }
    // Steps of 10 ms change the frame at 110, 210, 310, 410 and 510 ms, five times in 600 ms; the
    // bounds below leave one either way.
    const int framesWithNews = harness.log->count("tiles L 0,0");
    EXPECT_GT(t->currTime + t->currFrame, 0);
    EXPECT_LE(framesWithNews, 6);
    EXPECT_GE(framesWithNews, 4);
}

TEST_F(TileTest, VariantsShareTheAutotilesDefinition) {
    auto format = patternFormat();
    // A merge set is passed in so that its absence on the variant means something.
    auto t = std::make_shared<Tile>(7, 3, "meta", 5, std::vector<int>{100, 200}, format,
                                    std::make_shared<std::map<int, int>>(std::map<int, int>{{4, 4}}), ts);
    ASSERT_EQ(t->autotiles.size(), 256u);
    EXPECT_TRUE(t->isAutotile());
    const auto& v = *t->autotiles[17];
    EXPECT_EQ(v.tileID, 7);
    EXPECT_EQ(v.collisionID, 3);
    EXPECT_EQ(v.metadata, "meta");
    EXPECT_EQ(v.frameIndex, 5);
    EXPECT_EQ(v.durations, t->durations);
    EXPECT_EQ(v.tileset(), ts);
    EXPECT_FALSE(v.autotileFormat);
    EXPECT_FALSE(v.autotileMergeSet);
    EXPECT_TRUE(v.autotiles.empty());
}

}  // namespace

}  // namespace tile_test
