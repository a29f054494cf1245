/*
 * Turns exceptions that nobody caught into one error report and an exit code. Both run() and the
 * terminate handler go through reportFatal(), which passes the text to a replaceable sink; run()
 * then returns -1, while the handler ends the process with 255. The sink is a function-local
 * static, made on first use, so it works even for a failure before main.
 */
#include "framework/app/ProcessEntry.h"

#include "framework/app/ProcessStop.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace fw {

namespace {
void standardSink(const std::string& text) {
    std::fprintf(stderr, "Error: %s\n", text.c_str());
    std::fflush(stderr);
    if (ProcessEntry::messageBoxAllowed()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
}

std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s = standardSink;
    return s;
}
}  // namespace

bool ProcessEntry::messageBoxAllowed() {
    if (std::getenv("BK_NO_MESSAGE_BOX")) return false;
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return false;
    }
    // With neither an X nor a Wayland display named, the message goes to standard error alone.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void ProcessEntry::reportFatal(const std::string& text) {
    sink()(text);
}

void ProcessEntry::setFatalSink(std::function<void(const std::string&)> s) {
    sink() = s ? std::move(s) : standardSink;
}

namespace {
// An exception that escapes where run() cannot see it (a static initialiser
// before main, a destructor, another thread) ends the process the same way.
[[noreturn]] void fatalTerminate() {
    std::string text = "Unknown error";
    // Null when terminate was called with no exception in flight; the text is then "Terminated".
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            text = ex.what();
        } catch (...) {
        }
    } else {
        text = "Terminated";
    }
    ProcessEntry::reportFatal(text);
    std::_Exit(255);
}

// Installed before any other static initialiser of the program runs.
struct TerminateHandler {
    TerminateHandler() { std::set_terminate(fatalTerminate); }
};
// 101 is the lowest priority open to programs, and lower numbers run first.
__attribute__((init_priority(101))) TerminateHandler terminateHandler;
}  // namespace

int ProcessEntry::run(const std::function<int()>& body) {
    // Interrupted derives from std::exception, so its handler has to stand first; otherwise a
    // requested stop would be reported as a fatal error.
    try {
        return body();
    } catch (const ProcessStop::Interrupted&) {
        rt::trace("Ending the run: " + ProcessStop::reason() + ", during a load",
                  rt::PosInfos{"ProcessEntry", __LINE__, "fw.app.ProcessEntry", "run"});
        return ProcessStop::exitCode();
    } catch (const std::exception& e) {
        reportFatal(e.what());
    } catch (...) {
        reportFatal("Unknown error");
    }
    return -1;
}

}  // namespace fw
