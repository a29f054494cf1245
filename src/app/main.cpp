// Process entry: an exception that nobody caught ends the run with a
// message box "Error" (on standard error without a display) and code -1.
#include "app/ApplicationMain.h"
#include "app/RunOptions.h"

#include "framework/app/ProcessEntry.h"
#include "framework/app/ProcessStop.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    fw::ProcessStop::installSignalHandlers();
    int code = fw::ProcessEntry::run([&] {
        RunOptions::current() = RunOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
        ApplicationMain::main();
        return ApplicationMain::exitCode;
    });
    try {
        ApplicationMain::shutdown();
    } catch (...) {
        // Tearing down after a failure: the exit code already says it.
    }
    return code;
}
