/*
 * Drives the Stats display through whole seconds of a hand-set clock and checks its text, its
 * scrolling graph and what becomes of the graph when the display leaves the stage. The fixture's
 * runSecond supplies the frames, and each new sample lands in the graph's column 69.
 */
#include "com/ovaltools/debug/Stats.h"

#include "com/ovaltools/debug/Colors.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Stage.h"
#include "framework/system/Timer.h"
#include "framework/text/TextField.h"
#include "support/framework/ManualClock.h"

#include <gtest/gtest.h>

namespace stats_test {

namespace {

using com::ovaltools::debug::Colors;
using com::ovaltools::debug::Stats;

class StatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Timer::setClock(clock);
        stage->set_frameRate(65);
        stage->addChild(stats);
    }
    void TearDown() override { fw::Timer::setClock(nullptr); }

    // `fps` frames spread over one second, then the frame that takes the sample.
    void runSecond(int fps) {
        const double start = clock->nowMs();
        // Evenly spaced, the last of these frames falls at start + 1000, which is not yet late
        // enough for a sample; the frame at 1001 is.
        for (int k = 1; k <= fps; ++k) {
            clock->set(start + k * 1000.0 / fps);
            stats->update();
        }
        clock->set(start + 1001);
        stats->update();
    }

    std::shared_ptr<fw::ManualClock> clock = std::make_shared<fw::ManualClock>(0);
    std::shared_ptr<fw::Stage> stage = std::make_shared<fw::Stage>(800, 600);
    std::shared_ptr<Stats> stats = std::make_shared<Stats>();
};

TEST_F(StatsTest, SamplesOnceASecondWithTheCountCappedForTheTextOnly) {
    runSecond(65);
    EXPECT_DOUBLE_EQ(stats->get_x(), 800 - 70);
    EXPECT_EQ(stats->fpsStr, "FPS: 60 / 60");
    // 65 frames at a stage rate of 65 fill the graph, so the point sits in row 0, while the text
    // stops at 60.
    EXPECT_EQ(stats->fps_graph, 0);
    EXPECT_EQ(stats->fps, 0);
    EXPECT_GT(stats->mem, 0);
    EXPECT_EQ(stats->graph->getPixel(69, 0), static_cast<int>(Colors::FPS));
    const std::string html = stats->text->get_htmlText();
    EXPECT_EQ(html.rfind("<font color='#ffff00'>FPS: 60 / 60</font><br><font color='#00ffff'>MEM: ", 0), 0u) << html;
    EXPECT_NE(html.find("</font><br><font color='#ff0070'>MAX: "), std::string::npos);

    runSecond(30);
    // 30 / 65 * 50 is about 23.08, cut to 23, and 50 - 23 gives row 27.
    EXPECT_EQ(stats->fps_graph, 50 - static_cast<int>(30.0 / 65 * 50));
    EXPECT_EQ(stats->fps_graph, 27);
    // The older sample moved one column left.
    EXPECT_EQ(stats->graph->getPixel(68, 0), static_cast<int>(Colors::FPS));
    EXPECT_EQ(stats->graph->getPixel(69, 27), static_cast<int>(Colors::FPS));
}

TEST_F(StatsTest, MemoryHeightFromTheFourthRoot) {
    EXPECT_EQ(Stats::normalizeMem(16), 14);
    EXPECT_EQ(50 - Stats::normalizeMem(16), 36);
    // Zero gives -2 and a huge value stops at 48, so the result runs two below a range of 0 to 50.
    EXPECT_EQ(Stats::normalizeMem(0), -2);
    EXPECT_EQ(Stats::normalizeMem(1e9), 48);
}

TEST_F(StatsTest, LeavingTheStageDropsTheGraphAndComingBackStartsAfresh) {
    runSecond(65);
    auto oldGraph = stats->graph;
    const double peak = stats->mem_max;
    stage->removeChild(stats);
    EXPECT_TRUE(oldGraph->isDisposed());
    EXPECT_EQ(stats->get_numChildren(), 0);
    stage->addChild(stats);
    // oldGraph still holds the disposed bitmap, so the new one cannot share its address.
    EXPECT_NE(stats->graph, oldGraph);
    EXPECT_EQ(stats->get_numChildren(), 1);
    EXPECT_DOUBLE_EQ(stats->mem_max, peak);
}

}  // namespace

}  // namespace stats_test
