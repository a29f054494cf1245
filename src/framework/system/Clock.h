#pragma once
// The time source behind the millisecond timer and the frame pacing; tests
// put a manual clock in its place.

#include <memory>

namespace fw {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale; only differences matter.
    virtual double nowMs() = 0;
    // Blocks for the given time (a manual clock advances instead).
    virtual void sleepMs(double ms) = 0;
};

using ClockPtr = std::shared_ptr<Clock>;

}  // namespace fw
