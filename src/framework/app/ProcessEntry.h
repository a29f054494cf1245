#pragma once
// The outermost frame of the process: an exception that nobody caught ends
// the run with a message and exit code -1. Exceptions that escape outside
// run() (static initialisers before main, other threads) take the same way
// through the terminate handler.
//
// The message goes to standard error as "Error: " + text and, when a
// display can show one, into a message box captioned "Error" without an
// owner window. BK_NO_MESSAGE_BOX (any value) or SDL's dummy/offscreen video
// drivers keep the box away (tests, CI).

#include <functional>
#include <string>

namespace fw {

class ProcessEntry {
public:
    // Runs `body`; its result is the exit code, -1 after a fatal exception.
    static int run(const std::function<int()>& body);
    // Shows a fatal error through the sink in use.
    static void reportFatal(const std::string& text);
    // Replaces the sink (null puts the standard one back).
    static void setFatalSink(std::function<void(const std::string&)> sink);
    static bool messageBoxAllowed();
};

}  // namespace fw
