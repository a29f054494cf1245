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
    // Runs `body` in a forked copy of this process; its result is the exit
    // code. Only standard error is collected (into `err`).
    static Result fork(const std::function<int()>& body);
};

}  // namespace testsupport
