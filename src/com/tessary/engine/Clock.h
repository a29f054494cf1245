#pragma once
// The millisecond timer the frame loop reads: milliseconds since the
// application started. Injected so a test drives the loop frame by frame.
// The framework timer takes this place once it exists.

namespace com::tessary::engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Whole milliseconds, taken as a float.
    virtual double getTimer() = 0;
};

}  // namespace com::tessary::engine
