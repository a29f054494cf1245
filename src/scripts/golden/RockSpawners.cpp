/*
 * Drops rocks in three scenes from a table that gives each scene its horizontal position and start
 * behaviour, with start doing the reset and first drop, where the row asks for them, before it
 * hands the row's drop function to a repeating timer.
 */
#include "scripts/golden/RockSpawners.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/levels/LevelStart.h"

#include "com/tessary/behavior/Script.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <iterator>
#include <string>
#include <vector>

namespace scripts::golden {

namespace {

using com::tessary::behavior::Script;

struct Spawner {
    int scene;
    // Scene 97 has this off and leaves its first rock to the timer.
    bool rockAtStart;
    bool resetsDeaths;  // before the first rock
    double x;           // pixels
};
constexpr Spawner spawners[] = {{98, true, true, 48}, {97, false, false, 64}, {94, true, false, 272}};

// The timer passes only an argument list, so the row is built into the function.
template <std::size_t Row>
rt::Dynamic drop(std::vector<rt::Dynamic>&) {
    const Spawner& s = spawners[Row];
    levels::LeavePlay::create("SceneEvents_" + std::to_string(s.scene), RockSpawners::ROCK, s.x, RockSpawners::TOP, Script::FRONT);
    return rt::Dynamic();
}

using Drop = rt::Dynamic (*)(std::vector<rt::Dynamic>&);
// Entry i must be drop<i>; the assert checks the count, not the order.
constexpr Drop drops[] = {&drop<0>, &drop<1>, &drop<2>};
static_assert(std::size(drops) == std::size(spawners));

}  // namespace

void RockSpawners::start(Script& self, int sceneID) {
    for (std::size_t row = 0; row < std::size(spawners); ++row) {
        const Spawner& s = spawners[row];
        if (s.scene != sceneID) continue;
        if (s.resetsDeaths) levels::LevelStart::resetDeathCounter(self, sceneID);
        if (s.rockAtStart) {
            // drop takes its arguments by non-const reference, which a temporary could not bind
            // to.
            std::vector<rt::Dynamic> none;
            drops[row](none);
        }
        Script::runPeriodically(PERIOD_MS, rt::makeFunction("RockSpawners.drop", 1, drops[row]), nullptr);
        return;
    }
    RT_TRACE("scripts.golden.RockSpawners", "Scene " + std::to_string(sceneID) + " drops no rocks.");
}

}  // namespace scripts::golden
