#include "support/OggFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

// Runs a program without a shell, so paths are never interpreted.
bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Quiet: tests read only the exit status.
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string OggFiles::folder() {
    const char* base = std::getenv("BK_TEST_TMP");
    std::filesystem::path dir = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    dir /= "ogg";
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool OggFiles::available() {
    static const bool found = run({"sox", "--version"});
    return found;
}

std::string OggFiles::tone(const std::string& name, double seconds, int rate, int channels, double frequency) {
    // The process id keeps tests that run side by side apart.
    const std::string path = folder() + "/" + name + "-" + std::to_string(getpid()) + ".ogg";
    const bool ok = run({"sox", "-q", "-n", "-r", std::to_string(rate), "-c", std::to_string(channels), path, "synth",
                         std::to_string(seconds), "sine", std::to_string(frequency), "vol", "0.5"});
    return ok ? path : std::string();
}

}  // namespace testsupport
