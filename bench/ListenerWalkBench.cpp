// The listener walk on its own: a list of N listeners that do nothing,
// walked with one event argument (an update) and with a record (a
// collision). Reports the time per listener call and the heap allocations
// per walk after a first walk. For instruction counts run one case under
// callgrind with --collect-atstart=no --toggle-collect='*walkList*': the
// walk's inclusive count less the listeners' (`rt::Closure::invoke`),
// divided by the listeners' calls, is the walk's own cost per call.
// (Collecting `rt::Listeners::walk*` alone counts only the jump into the
// walk's body.)
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Listeners.h"
#include "support/AllocationCount.h"
#include "support/WallRate.h"

#include <benchmark/benchmark.h>

namespace {

rt::Dynamic nothing(std::vector<rt::Dynamic>&) { return {}; }

void walkList(benchmark::State& state, std::initializer_list<rt::Dynamic> args) {
    const int n = static_cast<int>(state.range(0));
    auto list = rt::Array::make();
    // Distinct callables, as every script registers its own.
    for (int i = 0; i < n; ++i) list->push(rt::makeClosure("f", 2, [](std::vector<rt::Dynamic>& a) { return nothing(a); }));
    const rt::PosRef pos{"Engine", 1, "com.tessary.Engine", "invokeListeners2"};
    rt::Listeners::walk(list, args, pos);
    const auto before = bench::allocationCount();
    const bench::WallRate wall;
    for (auto _ : state) rt::Listeners::walk(list, args, pos);
    const double walks = static_cast<double>(state.iterations());
    state.counters["calls"] = walks * n;
    state.counters["allocs/walk"] = static_cast<double>(bench::allocationCount() - before) / walks;
    state.counters["per_call"] = benchmark::Counter(walks * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    wall.report(state, "per_call wall", walks * n);
}

void ListenerWalkUpdate(benchmark::State& state) { walkList(state, {rt::Dynamic(10.0)}); }

void ListenerWalkRecord(benchmark::State& state) {
    auto record = rt::Array::make();
    walkList(state, {rt::Dynamic(record)});
}

}  // namespace

BENCHMARK(ListenerWalkUpdate)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(ListenerWalkRecord)->Arg(10);
