// The road played by the program itself, headless, one run per leg as a
// player would start the game again after quitting: `--play` of each leg
// file, with one storage folder for all the runs. Its trace names each
// scene the leg enters, in order. The legs are played in turn while each
// runs whole (the save slot carrying the progress from run to run), and
// each leg is also played from the marks it starts with, as far as it
// goes while some level's playthrough is still pending. Only the last leg
// is drawn (the others run on the dummy back end): it ends on the title,
// whose last frame is checked for the title's backdrop and entries.

#include "com/tessary/io/Road.h"
#include "framework/storage/SharedObject.h"
#include "runtime/Array.h"
#include "support/GlTestWindow.h"
#include "support/app/PackPicture.h"
#include "support/app/PackProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace program_road_test {

namespace {

using com::tessary::io::Road;

const std::string ROADS = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/road";
const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist"};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::vector<std::string> legFiles() {
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(ROADS))
        if (f.path().extension() == ".json") files.push_back(f.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ids(const std::vector<int>& scenes) {
    std::ostringstream out;
    for (int id : scenes) out << id << " ";
    return out.str();
}

// The scenes the run's trace says the leg entered.
std::vector<int> entered(const std::string& trace, const std::string& leg) {
    std::vector<int> out;
    const std::regex line("Road " + leg + ": in scene (\\d+)");
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), line); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

struct Played {
    std::vector<int> scenes;
    bool done = false;
    double seconds = 0;
};

Played run(const testsupport::PackProgram& program, const Road& road, const std::string& file, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--play", file, "--frames", "400000", "--unthrottled"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto start = std::chrono::steady_clock::now();
    const auto r = program.run(args);
    Played p;
    p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* fault : FAULTS) EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
    p.scenes = entered(r.out, road.name);
    p.done = r.out.find("Road " + road.name + ": done") != std::string::npos;
    std::cout << road.name << ": " << ids(p.scenes) << (p.done ? "(done)" : "(stopped)") << " in " << p.seconds << " s\n";
    return p;
}

// The save slot as the legs before this one leave it, written where the
// program reads it.
void writeMarks(const testsupport::PackProgram& program, const Road& road) {
    const std::string storage = program.file("storage");
    std::filesystem::remove_all(storage);
    ::setenv("BK_STORAGE_DIR", storage.c_str(), 1);
    fw::SharedObject::forgetAll();
    if (!road.marks.empty()) {
        auto slot = fw::SharedObject::getLocal("mySave");
        auto marks = rt::Array::make();
        for (double m : road.marks) marks->push(rt::Dynamic(m));
        slot->data()->setField("Levels Completed List", rt::Dynamic(marks));
        slot->flush();
    }
    fw::SharedObject::forgetAll();
    ::unsetenv("BK_STORAGE_DIR");
}

TEST(ProgramRoadTest, TheLegsFollowEachOtherWithTheSaveSlotFromRunToRun) {
    testsupport::PackProgram program;
    const std::vector<std::string> dummy = {"--backend", "dummy"};
    const auto files = legFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const Road road = Road::read(files[i]);
        const bool whole = road.playableEnd() == road.segments.size();
        const bool last = i + 1 == files.size();
        const bool drawn = last && whole && haveDisplay();
        const Played p = run(program, road, files[i], drawn ? std::vector<std::string>{"--screenshot", program.file("end.png")} : dummy);
        EXPECT_EQ(ids(p.scenes), ids(road.scenes()));
        if (!whole || !p.done) break;
        if (!last) continue;
        EXPECT_EQ(road.segments.back().scene, 2) << "the road ends on the title";
        if (!drawn) BK_SKIP_WITHOUT_DISPLAY("no display for the title's picture");
        auto image = program.picture("end.png");
        ASSERT_TRUE(image) << "no picture of the last frame";
        EXPECT_EQ(testsupport::PackPicture::titleMisses(*image), "");
    }
}

TEST(ProgramRoadTest, EachLegPlaysFromTheMarksItStartsWith) {
    testsupport::PackProgram program;
    for (const std::string& file : legFiles()) {
        SCOPED_TRACE(file);
        const Road road = Road::read(file);
        writeMarks(program, road);
        const Played p = run(program, road, file, {"--backend", "dummy"});
        EXPECT_EQ(ids(p.scenes), ids(road.scenes()));
        EXPECT_EQ(p.done, road.playableEnd() == road.segments.size());
    }
}

}  // namespace

}  // namespace program_road_test
