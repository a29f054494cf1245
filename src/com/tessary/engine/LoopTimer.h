#pragma once
// The millisecond timer the frame loop reads: milliseconds since the
// application started. Injected so a test drives the loop frame by frame.
// The program's is the framework timer (FrameworkLoopTimer).

namespace com::tessary::engine {

class LoopTimer {
public:
    virtual ~LoopTimer() = default;
    // Whole milliseconds, taken as a float.
    virtual double getTimer() = 0;
};

}  // namespace com::tessary::engine
