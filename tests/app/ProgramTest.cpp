// The program itself, run as a child process from a game folder.
#include "framework/display/BitmapData.h"

#include "support/ChildProcess.h"
#include "support/GameData.h"
#include "support/GlTestWindow.h"
#include "support/ScratchFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace program_test {

namespace {

using testsupport::ChildProcess;

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x && *x;
}

// The program with its manifest and assets in one folder, the configuration
// in another, which is the working folder.
class GameFolders {
public:
    GameFolders() {
        std::filesystem::create_directories(programFolder());
        std::filesystem::create_directories(workFolder());
        std::error_code ec;
        std::filesystem::create_hard_link(BK_PROGRAM, program(), ec);
        if (ec) std::filesystem::copy_file(BK_PROGRAM, program());
    }
    std::string programFolder() const { return root.file("program"); }
    std::string workFolder() const { return root.file("work"); }
    std::string program() const { return programFolder() + "/bramblekeep"; }

    void writeManifest(const std::string& json) const { root.write("program/manifest/default.json", json); }
    // The manifest's assets and the data files of a game without scenes,
    // which the engine starts on.
    void writeManifestAndGameData(const std::string& assets) const {
        const std::string data = testsupport::writeGameData(programFolder());
        writeManifest(R"({"name":"default","assets":[)" + assets + (assets.empty() ? "" : ",") + data + "]}");
    }
    void writeAsset(const std::string& id, const std::string& bytes) const { root.write("program/" + id, bytes); }
    void writeConfig(const std::string& json) const { root.write("work/config/game-config.json", json); }

    ChildProcess::Result run(const std::vector<std::string>& args) const { return ChildProcess::run(program(), args, workFolder(), env()); }
    // Started without waiting; `extra` entries join the environment.
    ChildProcess::Running start(const std::vector<std::string>& args,
                                const std::vector<std::pair<std::string, std::string>>& extra = {}) const {
        auto all = env();
        all.insert(all.end(), extra.begin(), extra.end());
        return ChildProcess::start(program(), args, workFolder(), all);
    }
    std::vector<std::pair<std::string, std::string>> env() const {
        std::vector<std::pair<std::string, std::string>> env = {{"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"},
                                                                {"BK_STORAGE_DIR", root.file("storage")}};
        if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
        return env;
    }

    testsupport::ScratchFolder root{"program"};
};

const char* kConfig = R"({"stageWidth":1136,"stageHeight":640,"gameScale":1,"scaleMode":"SCALE_TO_FIT_LETTERBOX","scales":["1x"]})";

TEST(ProgramTest, WithoutAConfigurationItEndsWithTheErrorAndMinusOne) {
    GameFolders game;
    game.writeManifest(R"({"name":"default","assets":[]})");
    auto r = game.run({"--frames", "1"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err.rfind("Error: ", 0), 0u) << r.err;
    EXPECT_NE(r.out.find("Configuration file config/game-config.json is missing or empty"), std::string::npos) << r.out;
}

TEST(ProgramTest, AnUnknownOptionIsAFatalError) {
    GameFolders game;
    game.writeConfig(kConfig);
    auto r = game.run({"--fly"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.err.find("Unknown option --fly"), std::string::npos) << r.err;
}

TEST(ProgramTest, TheConfigOptionNamesTheConfigurationFileToRead) {
    GameFolders game;
    game.writeManifestAndGameData("");
    game.writeConfig(kConfig);
    // The named file is read instead of the default one, which is there.
    auto missing = game.run({"--config", "config/other.json", "--frames", "1"});
    EXPECT_EQ(missing.exitCode, 255);
    EXPECT_NE(missing.out.find("Configuration file config/other.json is missing or empty"), std::string::npos) << missing.out;
    auto noValue = game.run({"--config"});
    EXPECT_EQ(noValue.exitCode, 255);
    EXPECT_NE(noValue.err.find("Option --config needs a value"), std::string::npos) << noValue.err;

    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    std::filesystem::remove(game.root.file("work/config/game-config.json"));
    game.root.write("work/config/other.json", kConfig);
    auto r = game.run({"--config", "config/other.json", "--frames", "2", "--unthrottled"});
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
}

TEST(ProgramTest, RunsTheGivenFramesFromAnotherWorkingFolderAndReachesTheEngine) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    GameFolders game;
    game.writeManifestAndGameData(R"({"id":"assets/data/a.bin","path":"assets/data/a.bin","type":"binary","size":4,"preload":true})");
    game.writeAsset("assets/data/a.bin", "abcd");
    game.writeConfig(kConfig);
    auto r = game.run({"--frames", "3", "--unthrottled"});
    EXPECT_EQ(r.signal, 0);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {"initScreen", "Window Width: 1136", "Asset Scale: 1x", "Scale X: 1"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The engine exists and finds no scene in content that has none.
    EXPECT_NE(r.out.find("Could not load scene: 0"), std::string::npos) << r.out;
}

// The dummy back ends need no display, so this smoke run works anywhere.
// SDL's video is made unusable: a window opened through it would end the run.
TEST(ProgramTest, RunsSixtyFramesOnTheDummyBackEndsWithoutADisplay) {
    GameFolders game;
    game.writeManifestAndGameData(R"({"id":"assets/data/a.bin","path":"assets/data/a.bin","type":"binary","size":4,"preload":true})");
    game.writeAsset("assets/data/a.bin", "abcd");
    game.writeConfig(kConfig);
    auto child = game.start({"--backend", "dummy", "--frames", "60"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "none"}});
    bool timedOut = false;
    auto r = ChildProcess::finish(child, 60000, &timedOut);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(r.signal, 0);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("Window Width: 1136"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Could not load scene: 0"), std::string::npos) << r.out;
    // No GL context: the engine found none to ask for its texture limit.
    EXPECT_EQ(r.out.find("MAX_TEXTURE_SIZE"), std::string::npos) << r.out;
}

TEST(ProgramTest, ReleaseModeKeepsConfigurationTracesAndTheBarShowsHalfTheBytes) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    GameFolders game;
    // Two assets of 5 MB by the manifest: the first frame reads one of them.
    game.writeManifest(R"({"name":"default","assets":[
        {"id":"assets/a.bin","path":"assets/a.bin","type":"binary","size":5000000,"preload":true},
        {"id":"assets/b.bin","path":"assets/b.bin","type":"binary","size":5000000,"preload":true}]})");
    game.writeAsset("assets/a.bin", "a");
    game.writeAsset("assets/b.bin", "b");
    // No stage size: reading the configuration traces the fallback.
    game.writeConfig(R"({"gameScale":1,"scaleMode":"SCALE_TO_FIT_LETTERBOX","scales":["1x"],"releaseMode":true})");
    const std::string shot = game.workFolder() + "/shot.png";
    auto r = game.run({"--frames", "1", "--unthrottled", "--screenshot", shot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("stageWidth missing or not positive"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("initScreen"), std::string::npos) << r.out;

    auto image = fw::BitmapData::fromFile(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->get_width(), 1136);
    ASSERT_EQ(image->get_height(), 640);
    struct Probe {
        int x, y;
        int rgb;
    };
    // Bar 120 x 8 at (508, 316), half filled; frame 2 pixels around it.
    const Probe probes[] = {
        {100, 100, 0x121212}, {505, 320, 0x121212}, {631, 320, 0x121212}, {568, 313, 0x121212}, {568, 326, 0x121212},
        {506, 314, 0x444444}, {629, 325, 0x444444}, {507, 320, 0x444444},
        {508, 316, 0x888888}, {567, 323, 0x888888}, {569, 320, 0x444444}, {627, 323, 0x444444},
    };
    for (const Probe& p : probes) EXPECT_EQ(image->getPixel(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
}

// Waits (at most `ms` milliseconds) until the child has written `text`.
bool waitForOutput(const ChildProcess::Running& child, const std::string& text, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (child.outSoFar().find(text) != std::string::npos) return true;
        ::usleep(20000);
    }
    return false;
}

// Milliseconds after which a program that should end by itself counts as
// hung: far beyond any wait on a loaded machine.
constexpr int kHang = 30000;

// SIGTERM (and SIGINT) end the frame loop: the normal exit, code 0. The
// bound only catches a hang; how long it takes is bench ProgramEndAfterSigterm.
TEST(ProgramTest, SigtermEndsARunningGameByItselfWithCodeZero) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    GameFolders game;
    game.writeManifestAndGameData("");
    game.writeConfig(kConfig);
    for (int sig : {SIGTERM, SIGINT}) {
        // No leak check at the end: it takes seconds in this build, not in the game.
        auto child = game.start({}, {{"ASAN_OPTIONS", "detect_leaks=0"}});
        ASSERT_TRUE(waitForOutput(child, "initScreen", 60000)) << child.outSoFar();
        // Past the start-up, so the signal meets the frame loop (a stop
        // during the load has a test of its own).
        ::usleep(1000000);
        ::kill(child.pid, sig);
        bool timedOut = false;
        auto r = ChildProcess::finish(child, kHang, &timedOut);
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(sig == SIGTERM ? "Ending the run: SIGTERM" : "Ending the run: SIGINT"), std::string::npos) << r.out;
    }
}

// The display the game runs on goes away: the process ends by itself, with
// no sanitizer report from destructors reaching for the display. How long it
// takes is bench ProgramEndAfterDisplayLoss.
TEST(ProgramTest, ADisplayKilledMidRunEndsTheProcessByItself) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    GameFolders game;
    game.writeManifestAndGameData("");
    game.writeConfig(kConfig);
    // A display of its own, numbered away from xvfb-run's.
    const std::string display = ":" + std::to_string(400 + ::getpid() % 400);
    auto server = ChildProcess::start("/usr/bin/Xvfb", {display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, game.programFolder());
    ::usleep(1500000);
    auto child = game.start({}, {{"DISPLAY", display}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    const bool started = waitForOutput(child, "initScreen", 60000);
    ::usleep(300000);
    ::kill(server.pid, SIGKILL);
    ChildProcess::finish(server, 5000);
    bool timedOut = false;
    auto r = ChildProcess::finish(child, kHang, &timedOut);
    ASSERT_TRUE(started) << r.out << r.err;
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("connection to the display was lost"), std::string::npos) << r.exitCode << "\n" << r.err << r.out;
}

// 1136 x 100000 at scale 100 asks for a window of 113600 x 10,000,000.
TEST(ProgramTest, AStageBeyondAnyDisplayOpensAClampedWindowAndRuns) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    GameFolders game;
    game.writeManifestAndGameData("");
    game.writeConfig(R"({"stageWidth":1136,"stageHeight":100000,"gameScale":100,"scaleMode":"SCALE_TO_FIT_LETTERBOX","scales":["1x"]})");
    auto child = game.start({"--frames", "5", "--unthrottled"});
    bool timedOut = false;
    auto r = ChildProcess::finish(child, 60000, &timedOut);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Window of 113600 x 10000000 is larger than 16384 pixels a side; made 186 x 16384"), std::string::npos)
        << r.out;
}

}  // namespace

}  // namespace program_test
