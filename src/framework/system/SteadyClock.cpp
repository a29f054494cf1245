/*
 * Reads the standard steady clock as fractional milliseconds and sleeps on the calling thread; a
 * zero or negative wait returns at once.
 */
#include "framework/system/SteadyClock.h"

#include <chrono>
#include <thread>

namespace fw {

double SteadyClock::nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleepMs(double ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace fw
