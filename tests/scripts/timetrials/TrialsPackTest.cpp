// The time trials on the game's own content pack: the Grass time-trial
// menu starts a run into the first Grass level, whose timer counts and
// draws the time and the deaths with no complaint from the scripts.

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "runtime/Array.h"
#include "scripts/timetrials/HudText.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSaving;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

// The complaints of the time trials' own classes (the pack's other event
// scripts may still be missing).
std::vector<std::string> scriptComplaints(ScriptBench& bench) {
    std::vector<std::string> out;
    for (const BenchRecord& r : bench.log().all({.kind = "trace"})) {
        for (const char* cls : {"Design_620", "Design_625", "Design_626", "Design_650"})
            if (r.name.find(cls) != std::string::npos) out.push_back(r.name);
    }
    return out;
}

TEST(TrialsPack, TheGrassMenuStartsARunIntoItsFirstLevel) {
    ScriptBench bench({.game = &pack(), .scene = 81});
    bench.step(2);
    ASSERT_TRUE(Script::sceneHasBehavior("Time Trial Menu Behavior"));
    Script::shoutToScene("_customEvent_Start", rt::Array::make());
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u) << bench.log().text(true);
    EXPECT_EQ(switches[0].id, 4);
    EXPECT_EQ(ScriptSaving::getGameAttribute("Time Trial Mode").toFloat(), 1);
    EXPECT_TRUE(scriptComplaints(bench).empty()) << bench.log().text(true);
}

TEST(TrialsPack, TheFirstGrassLevelTimesARun) {
    std::vector<std::string> drawn;
    scripts::timetrials::HudText::watch([&](const std::string& text, double, double) { drawn.push_back(text); });
    {
        ScriptBench bench({.game = &pack(), .scene = 4, .attributes = {{"Time Trial Mode", 1}}});
        bench.step(200);
        double expected = 0;
        for (int i = 0; i < 200; ++i) expected += 0.01;
        EXPECT_EQ(ScriptSaving::getGameAttribute("Time Counter").toFloat(), expected);
        EXPECT_EQ(bench.actorsOfType(1126).size(), 1u);
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(drawn[drawn.size() - 2], "0:02:00") << "200 sums of 0.01 fall just short of 2 s";
        EXPECT_EQ(drawn.back(), "0");
        EXPECT_TRUE(scriptComplaints(bench).empty()) << bench.log().text(true);
    }
    scripts::timetrials::HudText::watch(nullptr);
}

}  // namespace
