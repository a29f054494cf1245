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

namespace {

using com::tessary::io::Road;
using com::tessary::io::RoadRun;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

const std::string ROADS = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/road";
// Far beyond any leg: a run that hangs in a scene ends here.
constexpr int LEG_LIMIT = 200000;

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

std::vector<double> savedMarks() {
    std::vector<double> marks;
    if (auto list = fw::SharedObject::getLocal("mySave")->data()->field("Levels Completed List").asArray())
        for (const rt::Dynamic& m : list->items()) marks.push_back(m.toFloat());
    std::sort(marks.begin(), marks.end());
    return marks;
}

struct LegResult {
    std::vector<int> scenes;
    std::string stopped;
    std::string log;
};

// One run of the program: the game from its first scene, the leg's
// input, then the quit, which writes the save slots.
LegResult playLeg(const Road& road, bool withLog = false) {
    RoadRun run(road);
    LegResult out;
    {
        ScriptBench bench({.game = &pack(), .scene = 12});
        bench.play(run, LEG_LIMIT);
        if (withLog) out.log = bench.log().text();
    }
    ScriptBench::endRun();
    out.scenes = run.scenes();
    out.stopped = run.finished() ? run.stoppedBecause() : "the leg did not end within " + std::to_string(LEG_LIMIT) + " steps";
    return out;
}

// Pending segments name a level's own playthrough file.
TEST(Road, TheLegsReadAndTheirPendingSegmentsNameLevelPlaythroughs) {
    const auto files = legFiles();
    ASSERT_FALSE(files.empty());
    const std::regex level(R"(\.\./levels/(grass|water|fire|golden|sand)-(level-(0[1-9]|10)|secret|intro-level)(-[a-z-]+)?\.json)");
    std::string pending;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Road road = Road::read(file);
        for (const Road::Segment& s : road.segments) {
            if (!s.play.empty()) EXPECT_TRUE(std::regex_match(s.play, level)) << s.play;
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
        if (!road.marks.empty()) {
            auto slot = fw::SharedObject::getLocal("mySave");
            auto marks = rt::Array::make();
            for (double m : road.marks) marks->push(rt::Dynamic(m));
            slot->data()->setField("Levels Completed List", rt::Dynamic(marks));
            slot->flush();
            fw::SharedObject::forgetAll();
        }
        const LegResult result = playLeg(road, true);
        EXPECT_EQ(ids(result.scenes), ids(road.scenes())) << result.stopped << "\n" << result.log;
        if (road.playableEnd() == road.segments.size()) EXPECT_EQ(result.stopped, "") << result.log;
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
        EXPECT_EQ(savedMarks(), want);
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
            if (!road.marks.empty()) {
                auto slot = fw::SharedObject::getLocal("mySave");
                auto marks = rt::Array::make();
                for (double m : road.marks) marks->push(rt::Dynamic(m));
                slot->data()->setField("Levels Completed List", rt::Dynamic(marks));
                slot->flush();
                fw::SharedObject::forgetAll();
            }
            const LegResult result = playLeg(road);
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
