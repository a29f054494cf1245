/*
 * Assembles the set of services an engine is created with, for benchmarks that need no window or
 * game files.
 */
#pragma once
// The engine's neighbours as the benchmarks stand them in.

#include "com/tessary/engine/EngineServices.h"
#include "com/tessary/engine/IdleInput.h"
#include "engine/BenchLoopTimer.h"
#include "engine/BenchContent.h"
#include "engine/BenchDisplay.h"
#include "engine/BenchRandom.h"

namespace bench {

// Each call makes new objects, so engines share neither timer nor random sequence, and time stands
// at 0 until moved.
inline com::tessary::engine::EngineServices benchServices() {
    com::tessary::engine::EngineServices s;
    s.timer = std::make_shared<BenchLoopTimer>();
    s.random = std::make_shared<BenchRandom>();
    s.input = std::make_shared<com::tessary::engine::IdleInput>();
    s.display = std::make_shared<BenchDisplay>();
    s.content = std::make_shared<BenchContent>();
    return s;
}

}  // namespace bench
