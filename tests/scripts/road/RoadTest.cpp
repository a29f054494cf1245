// The whole road of the game, leg by leg (content/game/playthroughs/road/):
// each leg starts the game from its first scene, goes through the menus to
// a world and plays its levels by their own playthroughs, through the
// story, treasure and run scenes that follow, and quits. The save slot
// carries the progress from one leg to the next, as from one run of the
// program to the next. A level whose playthrough is not there yet ends
// its leg there for now.

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/io/Road.h"
#include "com/tessary/io/RoadRun.h"
#include "framework/storage/SharedObject.h"
#include "runtime/Array.h"
#include "runtime/ScriptError.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cstddef>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator: its own count of the bytes handed out and not
// yet freed (the C library's figures do not see its heap).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace road_test {

namespace {

using com::tessary::io::Road;
using com::tessary::io::RoadRun;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

const std::string ROADS = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/road";
// Far beyond any leg: a run that hangs in a scene ends here.
constexpr int LEG_LIMIT = 60000;

std::vector<std::string> legFiles() {
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(ROADS))
        if (f.path().extension() == ".json") files.push_back(f.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

ContentFolder& pack() {
    static std::unique_ptr<ContentFolder> folder = ContentFolder::gamePack();
    return *folder;
}

std::string ids(const std::vector<int>& scenes) {
    std::ostringstream out;
    for (int id : scenes) out << id << " ";
    return out.str();
}

// A first run of the game on this machine: no save slot yet.
void forgetTheSaves() {
    fw::SharedObject::forgetAll();
    std::filesystem::remove_all(pack().file("bench-storage"));
}

// What the bench's save slot file holds now, read as the next run would.
std::vector<double> savedMarks() {
    ::setenv("BK_STORAGE_DIR", pack().file("bench-storage").c_str(), 1);
    fw::SharedObject::forgetAll();
    std::vector<double> marks;
    if (auto list = fw::SharedObject::getLocal("mySave")->data()->field("Levels Completed List").asArray())
        for (const rt::Dynamic& m : list->items()) marks.push_back(m.toFloat());
    fw::SharedObject::forgetAll();
    ::unsetenv("BK_STORAGE_DIR");
    std::sort(marks.begin(), marks.end());
    return marks;
}

std::string marksText(const std::vector<double>& marks) {
    std::ostringstream out;
    for (double m : marks) out << m << " ";
    return out.str();
}

struct LegResult {
    std::vector<int> scenes;
    std::string stopped;
    std::string log;
};

// One run of the program: the game from its first scene, the leg's
// input, then the quit, which writes the save slots.
// `seedMarks`: the save slot is written with the leg's marks first, as
// the legs before it would have left it.
LegResult playLeg(const Road& road, bool withLog = false, bool seedMarks = false) {
    RoadRun run(road);
    LegResult out;
    testsupport::BenchSetup setup{.game = &pack(), .scene = 12};
    if (seedMarks) {
        auto marks = rt::Array::make();
        for (double m : road.marks) marks->push(rt::Dynamic(m));
        setup.slot = "mySave";
        setup.slotFields = {{"Levels Completed List", rt::Dynamic(marks)}};
    }
    {
        ScriptBench bench(setup);
        bench.play(run, LEG_LIMIT);
        if (withLog) out.log = bench.log().text(true);
    }
    ScriptBench::endRun();
    out.scenes = run.scenes();
    out.stopped = run.finished() ? run.stoppedBecause() : "the leg did not end within " + std::to_string(LEG_LIMIT) + " steps";
    return out;
}

TEST(RoadFile, BadTextIsRefusedNamingTheFileAndWhatIsWrong) {
    const std::string folder = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/road";
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[1]", "Road leg.json: not a JSON object"},
        {"{}", "Road leg.json: no \"segments\" list"},
        {R"({"segments": []})", "Road leg.json: no \"segments\" list"},
        {R"({"marks": "0", "segments": [{"scene": 2, "steps": 1}]})", "Road leg.json: \"marks\" is not a list"},
        {R"({"segments": [{"steps": 1}]})", "Road leg.json: segment 0 has no scene id"},
        {R"({"segments": [{"scene": -2, "steps": 1}]})", "Road leg.json: segment 0 has no scene id"},
        {R"({"segments": [{"scene": 2, "wait": 1, "steps": 1}]})", "Road leg.json: segment 0 has an unknown field \"wait\""},
        {R"({"segments": [{"scene": 2}]})", "Road leg.json: the last segment has no \"steps\""},
        {R"({"segments": [{"scene": 2, "steps": 1.5}]})", "Road leg.json: segment 0 \"steps\" is not a whole number of steps from 0"},
        {R"({"segments": [{"scene": 2, "steps": 1, "input": [{"hold": ["Enter"]}]}]})",
         "Playthrough leg.json segment 0: input entry 0 has no \"step\""},
        {R"({"segments": [{"scene": 5, "play": "../levels/grass-level-01.json"}, {"scene": 16, "steps": 1}]})",
         "Road leg.json: segment 0: ../levels/grass-level-01.json plays another scene than 5"},
        {R"({"segments": [{"scene": 4, "play": "../levels/grass-level-01.json"}, {"scene": 5, "steps": 1}]})",
         "Road leg.json: segment 0: ../levels/grass-level-01.json leads elsewhere than scene 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Road::parse(c.text, "leg.json", folder);
            ADD_FAILURE() << "accepted";
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    try {
        Road::read("/nonexistent/leg.json");
        ADD_FAILURE() << "accepted";
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(e.message(), "Road /nonexistent/leg.json: no such file");
    }
    EXPECT_FALSE(Road::isRoad("/nonexistent/leg.json"));
    EXPECT_FALSE(Road::isRoad(std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/levels/grass-level-01.json"));
}

TEST(RoadFile, APlaythroughNotThereYetEndsTheLegAtItsScene) {
    const Road road = Road::parse(
        R"({"segments": [{"scene": 12}, {"scene": 4, "play": "../levels/grass-level-01.json"}, {"scene": 16, "play": "../levels/none-such.json"},
                         {"scene": 5, "steps": 1}]})",
        "leg.json", std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/road");
    EXPECT_FALSE(road.segments[1].pending);
    EXPECT_EQ(road.segments[1].input.steps, 860);
    EXPECT_TRUE(road.segments[2].pending);
    EXPECT_EQ(road.playableEnd(), 2u);
    EXPECT_EQ(road.scenes(), (std::vector<int>{12, 4, 16}));
}

// A road expecting another scene than the game loads stops there, saying
// which scene came and which was due.
TEST(Road, ASceneOtherThanTheOneDueStopsTheLeg) {
    forgetTheSaves();
    const Road road = Road::parse(R"({"segments": [{"scene": 12}, {"scene": 14}, {"scene": 2, "steps": 10}]})", "wrong.json", ROADS);
    const LegResult result = playLeg(road, true);
    EXPECT_EQ(result.scenes, (std::vector<int>{12, 13}));
    EXPECT_EQ(result.stopped, "scene 13 loaded where scene 14 was due");
    EXPECT_NE(result.log.find("Road wrong: stopped: scene 13 loaded where scene 14 was due"), std::string::npos) << result.log;
}

// Pending segments name a level's own playthrough file.
TEST(Road, TheLegsReadAndTheirPendingSegmentsNameLevelPlaythroughs) {
    const auto files = legFiles();
    ASSERT_FALSE(files.empty());
    const std::regex level(R"(\.\./levels/(grass|water|fire|golden|sand)-(level-(0[1-9]|10)|secret|intro-level|treasure|challenge-hub)(-[a-z-]+)?\.json)");
    std::string pending;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Road road = Road::read(file);
        for (const Road::Segment& s : road.segments) {
            if (!s.play.empty()) {
                EXPECT_TRUE(std::regex_match(s.play, level)) << s.play;
            }
            if (s.pending) pending += road.name + ": scene " + std::to_string(s.scene) + " " + s.play + "\n";
        }
    }
    std::cout << "Pending on the road:\n" << pending;
}

// Each leg from the progress it starts with, as far as it goes.
TEST(Road, EachLegPlaysItsScenesInOrderFromTheMarksItStartsWith) {
    for (const std::string& file : legFiles()) {
        SCOPED_TRACE(file);
        const Road road = Road::read(file);
        forgetTheSaves();
        const LegResult result = playLeg(road, true, true);
        std::cout << road.name << ": " << ids(result.scenes) << (result.stopped.empty() ? "(done)" : "(" + result.stopped + ")") << "\n";
        EXPECT_EQ(ids(result.scenes), ids(road.scenes())) << result.stopped << "\n" << result.log;
        if (road.playableEnd() == road.segments.size()) {
            EXPECT_EQ(result.stopped, "") << result.log;
        }
    }
}

// The legs one after the other on the same storage: each starts with the
// marks the legs before it left, up to the first leg that stops short.
TEST(Road, TheSaveSlotCarriesTheProgressFromLegToLeg) {
    forgetTheSaves();
    std::vector<int> all;
    for (const std::string& file : legFiles()) {
        SCOPED_TRACE(file);
        const Road road = Road::read(file);
        std::vector<double> want = road.marks;
        std::sort(want.begin(), want.end());
        // As text: a list this long is cut short in a failure's message.
        EXPECT_EQ(marksText(savedMarks()), marksText(want));
        fw::SharedObject::forgetAll();
        const LegResult result = playLeg(road);
        EXPECT_EQ(ids(result.scenes), ids(road.scenes())) << result.stopped;
        all.insert(all.end(), result.scenes.begin(), result.scenes.end());
        if (road.playableEnd() < road.segments.size() || !result.stopped.empty()) break;
    }
    std::cout << "The road played: " << ids(all) << "\n";
}

std::size_t bytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Not run by default (minutes under the sanitizers):
//   scripts_tests --gtest_also_run_disabled_tests --gtest_filter='Road.DISABLED_Soak'
// Every leg, as far as it goes, ten times in one process; the bytes in use
// after each round come back to within 2 MB of the first round's.
TEST(Road, DISABLED_Soak) {
    const auto files = legFiles();
    std::vector<std::size_t> rounds;
    for (int round = 0; round < 10; ++round) {
        forgetTheSaves();
        for (const std::string& file : files) {
            const Road road = Road::read(file);
            const LegResult result = playLeg(road, false, true);
            EXPECT_EQ(ids(result.scenes), ids(road.scenes())) << file;
        }
        forgetTheSaves();
        rounds.push_back(bytesInUse());
        std::cout << "Round " << round + 1 << ": " << rounds.back() << " bytes in use\n";
    }
    for (std::size_t b : rounds) EXPECT_LE(b, rounds.front() + 2u * 1024 * 1024);
}

// Not a check: plays the pack from a scene with "Enter" tapped every
// BK_EXPLORE_TAP steps (0: never) and "Right" held when BK_EXPLORE_RIGHT
// is set, and prints the scene changes:
//   BK_EXPLORE="scene:steps[:mark,mark...]" scripts_tests --gtest_also_run_disabled_tests --gtest_filter='Road.DISABLED_Explore'
TEST(Road, DISABLED_Explore) {
    const char* request = std::getenv("BK_EXPLORE");
    ASSERT_TRUE(request);
    std::stringstream in(request);
    std::string scene, steps, marksText;
    std::getline(in, scene, ':');
    std::getline(in, steps, ':');
    std::getline(in, marksText, ':');
    forgetTheSaves();
    auto marks = rt::Array::make();
    std::stringstream mi(marksText);
    for (std::string m; std::getline(mi, m, ',');)
        if (!m.empty()) marks->push(rt::Dynamic(std::stoi(m)));
    ScriptBench bench({.game = &pack(), .scene = std::stoi(scene), .attributes = {{"Levels Completed List", rt::Dynamic(marks)}}});
    const int tap = std::getenv("BK_EXPLORE_TAP") ? std::atoi(std::getenv("BK_EXPLORE_TAP")) : 0;
    if (std::getenv("BK_EXPLORE_RIGHT")) bench.press("Right");
    int last = bench.engine().scene ? bench.engine().scene->ID : -1;
    std::cout << "start " << last << "\n";
    for (int i = 0; i < std::stoi(steps); ++i) {
        if (tap > 0 && i % tap == tap - 1) bench.press("Enter");
        if (tap > 0 && i % tap == 0 && i > 0) bench.release("Enter");
        bench.step();
        const int now = bench.engine().scene ? bench.engine().scene->ID : -1;
        if (now != last) std::cout << "step " << i + 1 << ": scene " << now << "\n";
        last = now;
    }
    std::cout << bench.log().text() << "\n";
}

}  // namespace

}  // namespace road_test
