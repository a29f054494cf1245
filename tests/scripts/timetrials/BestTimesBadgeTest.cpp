// The best-times badge on the bench: which record it reads per temple and
// where its two texts stand by their size.

#include "TrialsContent.h"

#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "scripts/generated/Design_620_620_TimeCount.h"
#include "scripts/timetrials/HudText.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace best_times_badge_test {

namespace {

using com::tessary::behavior::ScriptSaving;
using scripts::timetrials::HudText;
using testsupport::ScriptBench;

// One HUD text as it was drawn, with its position; the order of a frame's entries tells the time
// from the deaths.
struct Drawn {
    std::string text;
    double x, y;
};

// Hooks HudText for as long as it lives. The hook captures this object's address, so the
// destructor clears it; without that a later draw would write into a destroyed vector.
class Watch {
public:
    Watch() {
        HudText::watch([this](const std::string& text, double x, double y) { drawn.push_back({text, x, y}); });
    }
    ~Watch() { HudText::watch(nullptr); }
    std::vector<Drawn> drawn;
};

// The two texts of the badge's last frame; empty when it drew nothing.
std::vector<Drawn> badgeFrame(double temple, const std::string& world, double t, double d) {
    // Declared before the bench and so destroyed after it: a draw made while the bench is built or
    // torn down still finds a live list.
    Watch watch;
    ScriptBench bench({.game = &trialstest::game(), .scene = 40});
    auto badge = bench.actorOfType(6001);
    EXPECT_TRUE(badge);
    if (!badge) return {};
    // Set by name before the step below, so that the step draws for the asked temple.
    badge->setValue("Best Times Badge", "_TemleNumber", rt::Dynamic(temple));
    if (!world.empty()) {
        ScriptSaving::setGameAttribute("Best Time " + world, rt::Dynamic(t));
        ScriptSaving::setGameAttribute("Least Deaths " + world, rt::Dynamic(d));
    }
    // Drops whatever was drawn while the bench was set up, leaving the texts of a single step.
    watch.drawn.clear();
    bench.step();
    return watch.drawn;
}

// Builds the expected text with the timer's own formatter, so the position tests don't spell out
// the format; the literal "1:15:50" further down pins it.
std::string format(double t) {
    return scripts::Design_620_620_TimeCount::_customBlock_FormatTimer(rt::Dynamic(t), ":", ":").toString();
}

TEST(BestTimesBadge, TheTimeMovesLeftPastItsThresholds) {
    // A limit itself doesn't move the text: 6000 still stands at 114 and only 6000.5 reaches 106,
    // and 600 stands at 122 like 0. Each move is 8 to the left.
    const std::pair<double, double> cases[] = {{6000.5, 106}, {6000, 114}, {600, 122}, {0, 122}};
    for (const auto& [t, x] : cases) {
        SCOPED_TRACE(t);
        const auto drawn = badgeFrame(1, "Grass", t, 0);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].text, format(t));
        EXPECT_EQ(drawn[0].x, x);
        EXPECT_EQ(drawn[0].y, 6);
    }
}

TEST(BestTimesBadge, TheDeathsMoveLeftPastTheirThresholds) {
    // Here the move comes with each added digit, at the round number itself: 9 stands at 170, 10
    // at 162, 99 still at 162 and 100 at 154.
    const std::pair<double, double> cases[] = {{100, 154}, {99, 162}, {10, 162}, {9, 170}};
    for (const auto& [d, x] : cases) {
        SCOPED_TRACE(d);
        const auto drawn = badgeFrame(2, "Water", 12, d);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[1].text, HudText::number(d));
        EXPECT_EQ(drawn[1].x, x);
        EXPECT_EQ(drawn[1].y, 25);
    }
    // A literal, so that the text isn't checked against HudText::number alone.
    EXPECT_EQ(badgeFrame(2, "Water", 12, 7)[1].text, "7");
}

TEST(BestTimesBadge, EachTempleReadsItsOwnRecordAndOthersDrawNothing) {
    const std::pair<double, const char*> temples[] = {{5, "World Tour"}, {6, "Sand"}, {4, "Golden"}};
    for (const auto& [temple, world] : temples) {
        SCOPED_TRACE(world);
        const auto drawn = badgeFrame(temple, world, 75.5, 3);
        ASSERT_EQ(drawn.size(), 2u);
        // 75.5 seconds are 1 minute, 15 seconds and 50 hundredths.
        EXPECT_EQ(drawn[0].text, "1:15:50");
        EXPECT_EQ(drawn[1].text, "3");
    }
    // Water's record is stored in each of these runs, so an empty frame comes from the temple
    // number and not from a missing record. 2.5 must not be cut down to 2, which would draw
    // Water's times.
    for (double temple : {0.0, 7.0, 2.5}) EXPECT_TRUE(badgeFrame(temple, "Water", 75.5, 3).empty()) << temple;
}

}  // namespace

}  // namespace best_times_badge_test
