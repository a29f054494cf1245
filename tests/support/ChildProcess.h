#pragma once
// Runs a program as a child process in a given working folder and collects
// its exit status and what it wrote to standard output and error.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    struct Result {
        // The exit code (0-255), or -1 when the child did not exit normally.
        int exitCode = -1;
        // The signal that ended it, 0 when it exited.
        int signal = 0;
        std::string out;
        std::string err;
    };

    // `env` entries are set (replacing) in the child's environment.
    static Result run(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
                      const std::vector<std::pair<std::string, std::string>>& env = {});

    // A child started without waiting for it: its output so far can be read
    // while it runs, and `finish` waits for its end.
    struct Running {
        int pid = -1;
        std::string outPath;
        std::string errPath;
        // What it has written to standard output so far.
        std::string outSoFar() const;
    };
    static Running start(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
                         const std::vector<std::pair<std::string, std::string>>& env = {});
    // Waits at most `timeoutMs` (milliseconds) for the end, then kills the
    // child (SIGKILL) and says so in `timedOut`.
    static Result finish(Running& child, int timeoutMs, bool* timedOut = nullptr);
    // Runs `body` in a forked copy of this process; its result is the exit
    // code (125 when it throws). Only standard error is collected (into `err`).
    static Result fork(const std::function<int()>& body);
};

}  // namespace testsupport
