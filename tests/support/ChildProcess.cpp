/*
 * Runs a program, or a function of the test itself, in a child process and reports its exit code,
 * signal and output. start() launches a program with its output going to two files, and finish()
 * waits for it, reads the files and deletes them; run() is both in a row without a time limit.
 * fork() runs a function in a copy of this process and gets back only what it writes to stderr,
 * through a pipe.
 */
#include "support/ChildProcess.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
// A file that is missing gives an empty string, so outSoFar() may be called before the child has
// created it.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

ChildProcess::Running ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                                          const std::string& workingFolder,
                                          const std::vector<std::pair<std::string, std::string>>& env) {
    // Named for this process and run, so that programs started at once in
    // one folder (test shards sharing a game folder) keep their own output.
    static std::atomic<int> runs{0};
    // The third run of process 4120 gets "4120-2".
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(runs++);
    Running child;
    child.outPath = workingFolder + "/.child-stdout-" + tag;
    child.errPath = workingFolder + "/.child-stderr-" + tag;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    // The pointers lead into the strings of `argv`, so that list must be complete before they are
    // taken. execv needs the null at the end.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // The files are opened before the change of folder, since a relative working folder in
        // their paths would no longer fit afterwards.
        int out = ::open(child.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(child.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::chdir(workingFolder.c_str()) != 0) ::_exit(127);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        ::execv(program.c_str(), cargv.data());
        ::_exit(127);
    }
    // This is -1 if the fork failed, and finish() then returns an empty result.
    child.pid = pid;
    return child;
}

std::string ChildProcess::Running::outSoFar() const { return slurp(outPath); }

ChildProcess::Result ChildProcess::finish(Running& child, int timeoutMs, bool* timedOut) {
    Result r;
    if (timedOut) *timedOut = false;
    if (child.pid <= 0) return r;
    int status = 0;
    pid_t done = 0;
    // A negative limit makes waitpid block, so the loop body is not entered. Otherwise it polls
    // every 10 ms: with a limit of 50, the child is killed after five sleeps.
    for (int waited = 0; (done = ::waitpid(child.pid, &status, timeoutMs < 0 ? 0 : WNOHANG)) == 0; waited += 10) {
        if (waited >= timeoutMs) {
            if (timedOut) *timedOut = true;
            ::kill(child.pid, SIGKILL);
            // A killed child must still be waited for, or it would remain as a zombie.
            done = ::waitpid(child.pid, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    // A second finish() now returns at once and cannot wait for a process that got the same
    // number.
    child.pid = -1;
    if (done > 0) {
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    }
    r.out = slurp(child.outPath);
    r.err = slurp(child.errPath);
    ::unlink(child.outPath.c_str());
    ::unlink(child.errPath.c_str());
    return r;
}

ChildProcess::Result ChildProcess::run(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
                                       const std::vector<std::pair<std::string, std::string>>& env) {
    Running child = start(program, args, workingFolder, env);
    return finish(child, -1);
}

ChildProcess::Result ChildProcess::fork(const std::function<int()>& body) {
    Result r;
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return r;
    // Text still in the buffers would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFd[0]);
        ::dup2(pipeFd[1], 2);
        // An exception must not reach the test runner in the copy: it would
        // go on running the remaining tests there and tear down shared fixtures.
        int code = 125;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exception in the child: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "exception in the child\n");
        }
        ::_exit(code & 0xFF);
    }
    ::close(pipeFd[1]);
    char buf[256];
    // The pipe is emptied before the wait: a child that fills it would block, and both sides would
    // wait forever.
    for (ssize_t n; pid > 0 && (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) r.err.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return r;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

}  // namespace testsupport
