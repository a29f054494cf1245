// The time trials on the game's own content pack: the Grass time-trial
// menu starts a run into the first Grass level, whose timer counts and
// draws the time and the deaths with no complaint from the scripts; every
// level and treasure scene carries the timer as a run needs it, each
// world's first and last scene times its run, and a win of a world's last
// level in its time trial (and in the World Tour) leads to the world's end.

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "runtime/Array.h"
#include "scripts/timetrials/HudText.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace trials_pack_test {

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

// Each level (a scene with the scene functions) and each world's treasure:
// "Time Count" counting up, loading and saving "Time Counter" in every
// step, in a font of its own; a level's number text is its number.
TEST(TrialsPack, EveryLevelAndTreasureCarriesTheTimerARunNeeds) {
    using nlohmann::json;
    const std::vector<int> treasures = {26, 43, 58, 108};
    int levels = 0;
    std::vector<int> seenTreasures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(BK_SOURCE_DIR) + "/content/game/scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const json scene = json::parse(in, nullptr, false);
        ASSERT_FALSE(scene.is_discarded()) << entry.path();
        const json behaviours = scene.value("behaviors", json::array());
        const bool level = std::any_of(behaviours.begin(), behaviours.end(), [](const json& b) { return b.value("id", 0) == 650; });
        const bool treasure = std::find(treasures.begin(), treasures.end(), scene.value("id", -1)) != treasures.end();
        if (!level && !treasure) continue;
        SCOPED_TRACE(entry.path().filename().string() + " (scene " + std::to_string(scene.value("id", -1)) + ")");
        if (level)
            ++levels;
        else
            seenTreasures.push_back(scene["id"]);
        // A win records the number the text gives: 11 to 20 in the second world.
        const auto functions = std::find_if(behaviours.begin(), behaviours.end(), [](const json& b) { return b.value("id", 0) == 650; });
        if (functions != behaviours.end()) {
            const json fv = functions->value("values", json::object());
            if (fv.value("Level Number", 0) > 0) {
                EXPECT_EQ(fv.value("Level Number Text", ""), std::to_string(fv.value("Level Number", 0)));
            }
        }
        const auto timer = std::find_if(behaviours.begin(), behaviours.end(), [](const json& b) { return b.value("id", 0) == 620; });
        ASSERT_NE(timer, behaviours.end()) << "no Time Count";
        const json values = timer->value("values", json::object());
        EXPECT_EQ(values.value("Time Up?", false), true);
        EXPECT_EQ(values.value("Save Options", ""), "Single Time");
        EXPECT_EQ(values.value("Save Game Attribute", ""), "Time Counter");
        EXPECT_EQ(values.value("Load?", false), true);
        EXPECT_EQ(values.value("Replace Options", ""), "Always Replace");
        EXPECT_TRUE(values.contains("Font to Use"));
    }
    EXPECT_GE(levels, 50);
    std::sort(seenTreasures.begin(), seenTreasures.end());
    EXPECT_EQ(seenTreasures, treasures);
}

// A run's first and last scene of each world, entered in that world's
// time trial: the timer counts from the carried time and shows its panel.
TEST(TrialsPack, EachWorldsFirstAndLastSceneTimesItsRun) {
    struct Row {
        int scene;
        int temple;
    };
    const Row rows[] = {{4, 1}, {26, 1}, {29, 2}, {43, 2}, {45, 3}, {58, 3}, {63, 4}, {76, 4}, {98, 6}, {108, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE("scene " + std::to_string(row.scene));
        ScriptBench bench({.game = &pack(), .scene = row.scene, .attributes = {{"Time Trial Mode", row.temple}, {"Time Counter", 12.5}}});
        bench.step(10);
        ASSERT_TRUE(Script::sceneHasBehavior("Time Count"));
        double expected = 12.5;
        for (int i = 0; i < 10; ++i) expected += 0.01;
        EXPECT_EQ(ScriptSaving::getGameAttribute("Time Counter").toFloat(), expected);
        EXPECT_EQ(bench.actorsOfType(1126).size(), 1u);
        EXPECT_TRUE(scriptComplaints(bench).empty()) << bench.log().text(true);
    }
}

// Each world's tenth level won in a time trial: the run goes on to the
// world's end, not to the story scene that follows in normal play.
TEST(TrialsPack, AWorldsLastLevelWonInATimeTrialLeadsToTheWorldsEnd) {
    struct Row {
        int scene;
        int mode;
        int worldEnd;
    };
    const Row rows[] = {{7, 1, 26},  {40, 2, 43}, {56, 3, 58}, {64, 4, 76}, {103, 6, 108},
                        {7, 5, 26},  {40, 5, 43}, {56, 5, 58}, {64, 5, 28}};
    for (const Row& row : rows) {
        SCOPED_TRACE("scene " + std::to_string(row.scene) + ", mode " + std::to_string(row.mode));
        ScriptBench bench({.game = &pack(), .scene = row.scene, .attributes = {{"Time Trial Mode", row.mode}}});
        bench.step(2);
        Script::shoutToScene("_customEvent_Win", rt::Array::make());
        bench.step(170);
        const auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << bench.log().text(true);
        EXPECT_EQ(switches[0].id, row.worldEnd);
        EXPECT_TRUE(scriptComplaints(bench).empty()) << bench.log().text(true);
    }
}

}  // namespace

}  // namespace trials_pack_test
