/*
 * Measures time from a start mark taken on a replaceable clock, which is a steady one by default.
 */
#include "framework/system/Timer.h"

#include "framework/system/SteadyClock.h"

#include <cmath>

namespace fw {

namespace {
// The clock must stay declared before start, whose initialiser reads it.
struct State {
    ClockPtr clock = std::make_shared<SteadyClock>();
    double start = clock->nowMs();
};
State& state() {
    static State s;
    return s;
}
}  // namespace

double Timer::elapsedMs() {
    State& s = state();
    return s.clock->nowMs() - s.start;
}

std::int32_t Timer::getTimer() {
    double ms = elapsedMs();
    if (ms < 0) return 0;
    // Wraps to stay within a signed 32-bit integer: 2147483647 is followed by 0, after about 24.9
    // days.
    return static_cast<std::int32_t>(std::fmod(std::floor(ms), 2147483648.0));
}

Clock& Timer::clock() {
    return *state().clock;
}

void Timer::setClock(ClockPtr clock) {
    State& s = state();
    s.clock = clock ? std::move(clock) : std::make_shared<SteadyClock>();
    // Clocks need not share a zero point, so the mark is retaken and elapsed time restarts from 0.
    s.start = s.clock->nowMs();
}

}  // namespace fw
