/*
 * Records the first request to end the run and installs the handlers that make such requests. A
 * signal or an X error only stores numbers in atomics, which the frame loop and checkpoint() poll
 * later. A lost display connection cannot wait for that, so its handler ends the process itself.
 */
#include "framework/app/ProcessStop.h"

#include "framework/storage/SharedObject.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace fw {

namespace {

std::atomic<int> stopReason{ProcessStop::NONE};
std::atomic<int> stopCode{0};
std::atomic<int> xErrorCode{0};
std::atomic<int> xRequestCode{0};

// Stays with plain atomic operations, since a signal handler may do very little else.
void onSignal(int sig) { ProcessStop::request(0, sig == SIGINT ? ProcessStop::SIGNAL_INT : ProcessStop::SIGNAL_TERM); }

// Replaces Xlib's default handler, which would end the process. The numbers are stored before the
// request, so reason() finds them.
int onXError(Display*, XErrorEvent* event) {
    if (event) {
        xErrorCode = event->error_code;
        xRequestCode = event->request_code;
    }
    ProcessStop::request(1, ProcessStop::X_ERROR);
    return 0;
}

[[noreturn]] int onXConnectionLost(Display*) {
    static const char text[] = "Error: the connection to the display was lost\n";
    (void)!::write(2, text, sizeof text - 1);
    // No exception may pass into Xlib's C code, and the process has to end even if the flush
    // fails.
    try {
        SharedObject::flushAll();
    } catch (...) {
    }
    std::_Exit(1);
}

}  // namespace

void ProcessStop::installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // Lets interrupted system calls resume where possible instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void ProcessStop::installDisplayHandlers() {
    // SDL loads libX11 itself at run time; take the handlers' setters from
    // that same library rather than linking a second reference to it.
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD yields a handle only if the library is already loaded; null means there is no
    // Xlib to watch.
    if (!x11) return;
    using ErrorSetter = XErrorHandler (*)(XErrorHandler);
    using IOErrorSetter = XIOErrorHandler (*)(XIOErrorHandler);
    auto setError = reinterpret_cast<ErrorSetter>(::dlsym(x11, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<IOErrorSetter>(::dlsym(x11, "XSetIOErrorHandler"));
    if (setError) setError(onXError);
    if (setIOError) setIOError(onXConnectionLost);
    ::dlclose(x11);  // still loaded: SDL holds it
}

bool ProcessStop::requested() { return stopReason.load() != NONE; }

int ProcessStop::exitCode() { return stopCode.load(); }

std::string ProcessStop::reason() {
    switch (stopReason.load()) {
    case SIGNAL_TERM: return "SIGTERM";
    case SIGNAL_INT: return "SIGINT";
    case X_ERROR: return "X error " + std::to_string(xErrorCode.load()) + " (request " + std::to_string(xRequestCode.load()) + ")";
    default: return "";
    }
}

void ProcessStop::request(int code, int reason) {
    int none = NONE;
    // Only the first request finds NONE here. A SIGINT after an X error changes neither the reason
    // nor the exit code 1.
    if (stopReason.compare_exchange_strong(none, reason)) stopCode = code;
}

void ProcessStop::reset() {
    stopReason = NONE;
    stopCode = 0;
}

}  // namespace fw
