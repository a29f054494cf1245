#pragma once
// Work that other threads (the audio mixer, loaders) hand to the main thread;
// the frame loop runs it in the event phase of the next frame.

#include <functional>

namespace fw {

class MainThreadQueue {
public:
    // Any thread.
    static void post(std::function<void()> task);
    // Main thread: runs the tasks posted so far, in order; tasks posted while
    // it runs wait for the next call.
    static void drain();
    static void clear();
};

}  // namespace fw
