// Input's per-step costs: the end-of-step update and a control query with
// 20 controls defined. Each reports its time per call and the heap
// allocations per call (expected: none).
#include "com/tessary/Input.h"
#include "support/AllocationCount.h"
#include "framework/events/KeyboardEvent.h"
#include "runtime/Array.h"
#include "runtime/Map.h"

#include <cstdint>
#include <benchmark/benchmark.h>

#include <string>

using com::tessary::Input;

namespace {

constexpr int CONTROLS = 20;

std::string controlName(int i) { return "Control " + std::to_string(i); }

// 20 controls of two keys each; every fifth key held.
void defineControls() {
    Input::resetStatics();
    for (int i = 0; i < CONTROLS; ++i) Input::define(controlName(i), rt::Array::of({37 + i, 65 + i}));
    for (int i = 0; i < CONTROLS; i += 5) Input::onKeyDown(std::make_shared<fw::KeyboardEvent>("keyDown", 65 + i, 0));
    Input::update();
}

void reportAllocations(benchmark::State& state, std::uint64_t before, double callsPerIteration) {
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / callsPerIteration, benchmark::Counter::kAvgIterations);
    state.counters["call"] = benchmark::Counter(callsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A step in which two keys went down and one up, then the update.
void InputUpdate(benchmark::State& state) {
    defineControls();
    auto downA = std::make_shared<fw::KeyboardEvent>("keyDown", 40, 0);
    auto downB = std::make_shared<fw::KeyboardEvent>("keyDown", 41, 0);
    auto upA = std::make_shared<fw::KeyboardEvent>("keyUp", 40, 0);
    auto upB = std::make_shared<fw::KeyboardEvent>("keyUp", 41, 0);
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        Input::onKeyDown(downA);
        Input::onKeyDown(downB);
        Input::onKeyUp(upA);
        Input::update();
        Input::onKeyUp(upB);
        Input::update();
    }
    reportAllocations(state, before, 2);
    Input::resetStatics();
}

// Every control asked once per iteration.
void InputCheck20Controls(benchmark::State& state) {
    defineControls();
    std::string names[CONTROLS];
    for (int i = 0; i < CONTROLS; ++i) names[i] = controlName(i);
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        int held = 0;
        for (const std::string& name : names) held += Input::check(name) ? 1 : 0;
        benchmark::DoNotOptimize(held);
    }
    reportAllocations(state, before, CONTROLS);
    Input::resetStatics();
}

}  // namespace

BENCHMARK(InputUpdate);
BENCHMARK(InputCheck20Controls);
