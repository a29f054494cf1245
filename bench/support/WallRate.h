#pragma once
// Wall time beside CPU time for a benchmark's per-unit figures. The rate
// counters of the benchmark library divide by CPU time, which on a loaded
// machine leaves out the time the process waited; this reports the same
// figure by the wall clock, from its construction (just before the timed
// loop) to `report`.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

class WallRate {
public:
    WallRate() : start_(std::chrono::steady_clock::now()) {}

    // Sets counter `name` to the wall seconds per unit, `units` being the
    // units of the whole run (all iterations).
    void report(benchmark::State& state, const std::string& name, double units) const;

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace bench
