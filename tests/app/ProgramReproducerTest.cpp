// Every damaged file of tests/data/reproducers that the program reads, put
// where the program reads it in a copy of the sample game, and the program
// run on it: it ends by itself with code 0, or with the error exit and a
// message naming the file, within bounded time and memory, with no
// sanitizer report.
#include "support/ChildProcess.h"
#include "support/ContentFolder.h"
#include "support/Reproducers.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace program_reproducer_test {

namespace {

using testsupport::ChildProcess;
using Clock = std::chrono::steady_clock;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample game's folder with the program in it, on the dummy back ends,
// so no display is needed.
class SampleGame {
public:
    SampleGame() : game(testsupport::ContentFolder::sampleGame()) {
        std::error_code ec;
        std::filesystem::create_hard_link(BK_PROGRAM, game->file("bramblekeep"), ec);
        if (ec) std::filesystem::copy_file(BK_PROGRAM, game->file("bramblekeep"));
    }

    // Puts `bytes` at `relative`, listing it in the manifest when it is not.
    void place(const std::string& relative, const std::string& bytes, const std::string& type) const {
        std::filesystem::create_directories(std::filesystem::path(game->file(relative)).parent_path());
        std::ofstream(game->file(relative), std::ios::binary | std::ios::trunc) << bytes;
        const std::string manifestPath = game->file("manifest/default.json");
        std::string manifest = readFile(manifestPath);
        // The manifest and the configuration are read by path, not listed.
        if (relative.rfind("manifest/", 0) == 0 || relative.rfind("config/", 0) == 0) return;
        if (manifest.find("\"" + relative + "\"") != std::string::npos) return;
        const std::string entry = R"({"id":")" + relative + R"(","path":")" + relative + R"(","type":")" + type +
                                  R"(","size":)" + std::to_string(bytes.size()) + R"(,"preload":false},)";
        const auto list = manifest.find('[', manifest.find("\"assets\""));
        ASSERT_NE(list, std::string::npos) << manifest;
        manifest.insert(list + 1, entry);
        std::ofstream(manifestPath, std::ios::binary | std::ios::trunc) << manifest;
    }

    struct Outcome {
        ChildProcess::Result result;
        bool timedOut = false;
        long ms = 0;
        // Peak resident memory of the program, megabytes.
        long peakMb = 0;
    };
    // Starts `frames` frames back to back (none: until stopped).
    ChildProcess::Running start(int frames) const {
        std::vector<std::pair<std::string, std::string>> env = {{"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"},
                                                                {"BK_STORAGE_DIR", game->file("storage")}, {"DISPLAY", ""},
                                                                {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "none"}};
        if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
        std::vector<std::string> args = {"--backend", "dummy", "--unthrottled"};
        if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
        return ChildProcess::start(game->file("bramblekeep"), args, game->path(), env);
    }
    // Waits at most `timeoutMs` for the end, from `since`.
    static Outcome finish(ChildProcess::Running& child, int timeoutMs, Clock::time_point since = Clock::now()) {
        Outcome o;
        int status = 0;
        rusage usage{};
        for (;;) {
            const pid_t done = ::wait4(child.pid, &status, WNOHANG, &usage);
            if (done == child.pid) break;
            if (std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count() > timeoutMs) {
                o.timedOut = true;
                ::kill(child.pid, SIGKILL);
                ::wait4(child.pid, &status, 0, &usage);
                break;
            }
            ::usleep(5000);
        }
        o.ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
        o.peakMb = usage.ru_maxrss / 1024;
        o.result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        o.result.out = readFile(child.outPath);
        o.result.err = readFile(child.errPath);
        return o;
    }
    Outcome run(int frames, int timeoutMs) const {
        const auto started = Clock::now();
        auto child = start(frames);
        return finish(child, timeoutMs, started);
    }

    std::unique_ptr<testsupport::ContentFolder> game;
};

// Where the program reads each file, and what it must say. A name in
// `names` must appear in what the program wrote (a trace or the error).
struct Case {
    const char* file;
    const char* placedAt;
    const char* type;
    int exitCode;  // 0, or 255 for the error exit
    const char* names;
};

const Case kCases[] = {
    {"config-deep-10000.json", "config/game-config.json", "text", 255, "config/game-config.json"},
    {"config-gamescale-1e308.json", "config/game-config.json", "text", 0, "gameScale 1e+308 in config/game-config.json"},
    {"config-stage-height-100000-scale-100.json", "config/game-config.json", "text", 0, "Background Hills (20) repeated over"},
    {"manifest-size-1e300.json", "manifest/default.json", "text", 255, "manifest/default.json"},
    {"manifest-fuzz-ub.json", "manifest/default.json", "text", 255, "manifest/default.json"},
    {"resources-shape-coordinate-overflow.tdx", "assets/data/resources.tdx", "binary", 255, "assets/data/resources.tdx"},
    {"image-2GB-alloc.png", "assets/graphics/1x/tileset-1.png", "image", 0, "assets/graphics/1x/tileset-1.png"},
    {"png-8192x8192-bomb.png", "assets/graphics/1x/tileset-1.png", "image", 0, "assets/graphics/1x/tileset-1.png: PNG image of 8192 x 8192"},
    {"image-pnm-header-16M-pixels.png", "assets/graphics/1x/tileset-1.png", "image", 0, "assets/graphics/1x/tileset-1.png: no PNG or JPEG image"},
    {"png-8192x8192-bomb.png", "assets/graphics/1x/background-20-0.png", "image", 0, "background-20-0.png: PNG image of 8192 x 8192"},
    {"sound-comment-count.ogg", "assets/music/sound-42.ogg", "music", 0, ""},
    {"sound-abort.ogg", "assets/music/sound-42.ogg", "music", 0, ""},
    {"sound-comment-count.ogg", "assets/sfx/sound-40.ogg", "sound", 0, ""},
};

// Sanitized builds run several times slower and take more memory than the
// release program; the bounds here hold for both.
constexpr int kTimeoutMs = 120000;
constexpr long kPeakMb = 1200;

class ProgramReproducerTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramReproducerTest, EndsByItselfNamingTheFile) {
    const Case& c = GetParam();
    SampleGame game;
    game.place(c.placedAt, testsupport::Reproducers::text(c.file), c.type);
    auto o = game.run(60, kTimeoutMs);
    const std::string all = o.result.out + o.result.err;
    EXPECT_FALSE(o.timedOut) << o.ms << " ms\n" << all;
    EXPECT_EQ(o.result.signal, 0) << all;
    EXPECT_EQ(o.result.exitCode, c.exitCode) << all;
    EXPECT_NE(all.find(c.names), std::string::npos) << c.names << "\n" << all;
    EXPECT_EQ(all.find("Sanitizer"), std::string::npos) << all;
    EXPECT_EQ(all.find("runtime error"), std::string::npos) << all;
    EXPECT_LT(o.peakMb, kPeakMb) << "MB at the peak";
    std::cout << c.file << " at " << c.placedAt << ": exit " << o.result.exitCode << " after " << o.ms << " ms, peak " << o.peakMb
              << " MB\n";
}

INSTANTIATE_TEST_SUITE_P(Reproducers, ProgramReproducerTest, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::to_string(info.index) + "_" + info.param.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// A stop asked for a second into the load of a stage 100000 pixels high at
// scale 100 ends the run: the load checks for it between its steps.
TEST(ProgramStopDuringLoad, SigtermASecondIntoTheOversizedBackgroundLoadEndsTheRun) {
    SampleGame game;
    game.place("config/game-config.json", testsupport::Reproducers::text("config-stage-height-100000-scale-100.json"), "text");
    auto child = game.start(0);
    // A second after the window is made and the load begins.
    for (int waited = 0; waited < kTimeoutMs && child.outSoFar().find("initScreen") == std::string::npos; waited += 10) ::usleep(10000);
    ::usleep(1000000);
    const auto sent = Clock::now();
    ::kill(child.pid, SIGTERM);
    auto o = SampleGame::finish(child, kTimeoutMs, sent);
    const std::string all = o.result.out + o.result.err;
    EXPECT_FALSE(o.timedOut) << all;
    EXPECT_EQ(o.result.signal, 0) << all;
    EXPECT_EQ(o.result.exitCode, 0) << all;
    EXPECT_NE(all.find("Ending the run: SIGTERM"), std::string::npos) << all;
    EXPECT_EQ(all.find("Sanitizer"), std::string::npos) << all;
    std::cout << "ended " << o.ms << " ms after SIGTERM\n";
}

// Every file of the folder the program reads is in the table above; the
// slots are replayed through the storage tests, as no sample scene reads one.
TEST(ProgramReproducerTable, CoversEveryReproducerThatIsNoSlot) {
    for (const std::string& path : testsupport::Reproducers::all()) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sol") == 0) continue;
        bool listed = false;
        for (const Case& c : kCases) listed = listed || name == c.file;
        EXPECT_TRUE(listed) << name;
    }
}

}  // namespace

}  // namespace program_reproducer_test
