// Script's statics by name: one lookup of every name the class serves
// (time per lookup, and heap allocations per lookup, which should be the
// callable's alone), and the text form of a 512 x 512 image both ways
// (bytes of pixels per second).
#include "com/tessary/behavior/ScriptImages.h"
#include "framework/display/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "support/AllocationCount.h"
#include "support/WallRate.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using com::tessary::behavior::ScriptImages;

namespace {

// Both image benchmarks use this size, so one pass covers 512 * 512 * 4 = 1,048,576 bytes of
// pixels.
constexpr int SIDE = 512;

// Listed names that getStatic does not find are dropped, so each timed lookup is a hit and none
// measures the miss path.
std::vector<std::string> servedNames(const rt::ClassInfo& cls) {
    rt::Array listed;
    cls.listStaticNames(listed);
    std::vector<std::string> names;
    for (const rt::Dynamic& n : listed.items())
        if (cls.getStatic(n.toString()).found) names.push_back(n.toString());
    return names;
}

// The fixed seed gives the same pixels on every run, which keeps results comparable. Each pixel
// takes a full 32-bit random value, alpha included.
std::shared_ptr<fw::BitmapData> noise() {
    auto img = std::make_shared<fw::BitmapData>(SIDE, SIDE, true, 0);
    std::mt19937 random(3);
    for (auto& p : img->mutablePixels()) p = random();
    return img;
}

void BM_ScriptStaticLookup(benchmark::State& state) {
    const rt::ClassInfo& cls = *rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    const std::vector<std::string> names = servedNames(cls);
    // Read after the name list is built, so the strings made by servedNames stay out of the
    // allocation figure.
    const auto before = bench::allocationCount();
    const bench::WallRate wall;
    for (auto _ : state) {
        for (const std::string& name : names) {
            rt::StaticLookup found = cls.getStatic(name);
            benchmark::DoNotOptimize(found);
        }
    }
    // Total over the whole run: 10 iterations over 40 names make 400 lookups, and 800 counted
    // allocations would then report as 2 per lookup.
    const double lookups = static_cast<double>(state.iterations()) * static_cast<double>(names.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(lookups));
    state.counters["names"] = static_cast<double>(names.size());
    state.counters["allocations_per_lookup"] = static_cast<double>(bench::allocationCount() - before) / lookups;
    // The rate alone would be lookups per second; kInvert turns it into seconds per lookup.
    state.counters["time_per_lookup"] = benchmark::Counter(lookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    wall.report(state, "time_per_lookup wall", lookups);
}
BENCHMARK(BM_ScriptStaticLookup);

void BM_ImageToText(benchmark::State& state) {
    auto img = noise();
    for (auto _ : state) benchmark::DoNotOptimize(ScriptImages::imageToText(img));
    // The cast comes first so the whole product is computed in 64 bits.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * SIDE * SIDE * 4);
}
BENCHMARK(BM_ImageToText)->Unit(benchmark::kMillisecond);

void BM_ImageFromText(benchmark::State& state) {
    // The text is made once, ahead of the loop, so only the reading direction is timed.
    const std::string text = ScriptImages::imageToText(noise());
    for (auto _ : state) benchmark::DoNotOptimize(ScriptImages::imageFromText(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * SIDE * SIDE * 4);
}
BENCHMARK(BM_ImageFromText)->Unit(benchmark::kMillisecond);

}  // namespace
