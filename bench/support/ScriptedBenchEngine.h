#pragma once
// The engine on a game built in a bench folder, with the real content,
// display, actors, scripts and input, stepped by a hand-moved clock.

#include "com/tessary/Engine.h"
#include "engine/BenchLoopTimer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace bench {

class ScriptedBenchEngine {
public:
    // Loads the folder's configuration, overriding its physics mode and
    // first scene where given, and starts the engine on fresh input. The
    // root is the bench's large one unless `stageSized`: then it has the
    // configuration's stage size, as the program's has (the view then is
    // the game's).
    explicit ScriptedBenchEngine(const std::filesystem::path& folder, std::optional<int> physicsMode = {},
                                 std::optional<int> firstScene = {}, bool stageSized = false);

    // False, the benchmark skipped with `why`, when no scene loaded.
    bool loaded(benchmark::State& state, const char* why) const;

    // One step per call: a little more than the 10 ms step each.
    void step();

    std::shared_ptr<BenchLoopTimer> clock = std::make_shared<BenchLoopTimer>();
    std::shared_ptr<com::tessary::Engine> engine;
};

}  // namespace bench
