/*
 * Forks a child that becomes the program, looked up on PATH, while the parent blocks until it
 * ends.
 */
#include "bkcontent/QuietProcess.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace bkcontent {

bool QuietProcess::run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execvp(argv[0], argv.data());
        // Reached only if execvp fails; _exit leaves the parent's copied stdio buffers unflushed.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bkcontent
