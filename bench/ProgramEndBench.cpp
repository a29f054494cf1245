// How long the program takes to end by itself: after SIGTERM in its frame
// loop (on the dummy back ends, so no display is needed), and after the X
// server it draws on goes away (needs Xvfb). Each iteration starts the
// sample game in its build folder, waits until the first scene is on
// screen, then times from the signal or the server's death to the
// program's exit (wall time, milliseconds). The tests of the program's end
// check only that it ends, with its code. ProgramFirstFrame times the whole
// run of `--frames 1` (start-up, the first scene's first frame, the end) on
// the display the bench runs under, with software GL: range 0 keeps the
// driver's shader cache between runs (filled by an untimed run first), 1
// gives every run an empty one, as on a machine's first start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kGame = BK_GAME_DIR;

// Starts `program` in `folder`, its standard output into `outPath`.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::string& folder, const std::string& outPath,
            const std::vector<std::pair<std::string, std::string>>& env) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    ::dup2(null, 2);
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

bool outputHas(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

bool waitForOutput(const std::string& path, const std::string& text, int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (outputHas(path, text)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits for the child's end; false (after killing it) past `ms`.
bool reap(pid_t pid, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (Clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

double millisecondsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void ProgramEndAfterSigterm(benchmark::State& state) {
    const std::string program = kGame + "/bramblekeep";
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("the program is not built (ninja bramblekeep)");
        return;
    }
    const std::string out = std::filesystem::temp_directory_path() / ("bk-end-" + std::to_string(::getpid()) + ".txt");
    double total = 0;
    for (auto _ : state) {
        const pid_t pid = spawn(program, {"--backend", "dummy"}, kGame, out, {{"SDL_AUDIODRIVER", "dummy"}});
        if (!waitForOutput(out, "initScreen", 60000)) {
            reap(pid, 0);
            state.SkipWithError("the program did not reach its first scene");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto sent = Clock::now();
        ::kill(pid, SIGTERM);
        const bool ended = reap(pid, 30000);
        const double ms = millisecondsSince(sent);
        if (!ended) {
            state.SkipWithError("the program did not end after SIGTERM");
            break;
        }
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    std::filesystem::remove(out);
    state.counters["ms_to_exit"] = total / static_cast<double>(state.iterations());
}

void ProgramEndAfterDisplayLoss(benchmark::State& state) {
    const std::string program = kGame + "/bramblekeep";
    if (!std::filesystem::exists(program) || std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        state.SkipWithError("needs the program and Xvfb");
        return;
    }
    const std::string out = std::filesystem::temp_directory_path() / ("bk-lost-" + std::to_string(::getpid()) + ".txt");
    std::string display = std::to_string(800 + ::getpid() % 100);
    display.insert(0, 1, ':');
    double total = 0;
    for (auto _ : state) {
        const pid_t server = spawn("/usr/bin/Xvfb", {display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, kGame, "/dev/null", {});
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const pid_t pid = spawn(program, {}, kGame, out, {{"SDL_AUDIODRIVER", "dummy"}, {"DISPLAY", display}, {"LIBGL_ALWAYS_SOFTWARE", "1"}});
        const bool started = waitForOutput(out, "initScreen", 60000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto killed = Clock::now();
        ::kill(server, SIGKILL);
        reap(server, 5000);
        const bool ended = reap(pid, 30000);
        const double ms = millisecondsSince(killed);
        if (!started || !ended) {
            state.SkipWithError(started ? "the program did not end after losing its display" : "the program did not reach its first scene");
            break;
        }
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    std::filesystem::remove(out);
    state.counters["ms_to_exit"] = total / static_cast<double>(state.iterations());
}

void ProgramFirstFrame(benchmark::State& state) {
    const std::string program = kGame + "/bramblekeep";
    const char* display = std::getenv("DISPLAY");
    if (!std::filesystem::exists(program) || !display || !*display) {
        state.SkipWithError("needs the program and a display (xvfb-run)");
        return;
    }
    const bool cold = state.range(0) != 0;
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / ("bk-first-cache-" + std::to_string(::getpid()));
    const std::string out = std::filesystem::temp_directory_path() / ("bk-first-" + std::to_string(::getpid()) + ".txt");
    auto run = [&] {
        if (cold) std::filesystem::remove_all(cache);
        const pid_t pid = spawn(program, {"--frames", "1"}, kGame, out,
                                {{"SDL_AUDIODRIVER", "dummy"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"MESA_SHADER_CACHE_DIR", cache.string()}});
        return reap(pid, 60000);
    };
    if (!run()) {
        state.SkipWithError("the program did not end after its first frame");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ended = run();
        const double ms = millisecondsSince(start);
        if (!ended) {
            state.SkipWithError("the program did not end after its first frame");
            break;
        }
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    std::filesystem::remove(out);
    std::filesystem::remove_all(cache);
    state.counters["ms_to_end"] = total / static_cast<double>(state.iterations());
    state.SetLabel(cold ? "empty shader cache each run" : "shader cache kept");
}

}  // namespace

BENCHMARK(ProgramFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ProgramEndAfterSigterm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ProgramEndAfterDisplayLoss)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
