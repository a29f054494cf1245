#pragma once
// What ends the run from outside the game: SIGTERM or SIGINT, an X error,
// or the X server going away. A signal or an X error asks the frame loop to
// end, which then leaves through the normal path (slots flushed, exit code).
// A load that runs long checks between its steps (checkpoint), so a stop
// does not wait for its end. A lost X server cannot be talked to again, and Xlib never returns from
// its handler, so the slots are flushed there and the process ends at once,
// without static destructors that would reach for the display again.

#include <exception>
#include <string>

namespace fw {

class ProcessStop {
public:
    // SIGTERM and SIGINT ask for the end with exit code 0. Installed before
    // SDL starts, which then leaves them alone.
    static void installSignalHandlers();
    // Xlib's error handlers on the X library SDL loaded (nothing when it
    // uses none). Called once a window is open.
    static void installDisplayHandlers();

    // Whether an end was asked for, with its exit code and reason.
    static bool requested();
    static int exitCode();
    static std::string reason();
    // Asks for the end (also from a signal handler: only flags are set).
    static void request(int code, int reason);
    // Forgets a request (tests).
    static void reset();

    // Raised by checkpoint(): a long load ends between two of its steps. It
    // is no script error, so no script's handler takes it; the process
    // entry ends the run with the stop's exit code.
    struct Interrupted : std::exception {
        const char* what() const noexcept override { return "the run was asked to end during a load"; }
    };
    // Called between the steps of a long load (a scene's parts, an atlas's
    // members, the files read): raises Interrupted once an end was asked for.
    static void checkpoint() {
        if (requested()) throw Interrupted();
    }

    enum Reason : int { NONE = 0, SIGNAL_TERM, SIGNAL_INT, X_ERROR };
};

}  // namespace fw
