/*
 * Spawns the program with the address as its single argument and reports whether it started.
 */
#include "framework/net/XdgOpenLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace fw {

bool XdgOpenLauncher::open(const std::string& url) {
    std::string program = program_;
    std::string arg = url;
    std::vector<char*> argv{program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The detached wait keeps the finished child from staying a zombie; `pid` is copied because
    // open() returns first.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace fw
