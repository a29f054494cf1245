#pragma once
// The process-wide millisecond timer: milliseconds since the run started,
// read from a replaceable clock.

#include "framework/system/Clock.h"

#include <cstdint>

namespace fw {

class Timer {
public:
    // Whole milliseconds since start (or since the last setClock).
    static std::int32_t getTimer();
    static double elapsedMs();
    // The clock in use (a steady clock unless replaced).
    static Clock& clock();
    // Replaces the clock; the timer counts from the new clock's present time.
    static void setClock(ClockPtr clock);
};

}  // namespace fw
