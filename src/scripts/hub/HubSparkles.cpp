/*
 * Runs one periodic scene timer per table row; each tick creates an actor at a random point and
 * plays that row's animation on it.
 */
#include "scripts/hub/HubSparkles.h"

#include "scripts/hub/HubCast.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"

#include <vector>

namespace scripts::hub {

namespace {

using com::tessary::behavior::Script;

struct Spawner {
    int period;
    const char* animation;
};
constexpr Spawner spawners[] = {{800, "1"}, {1300, "0"}};

// The timer hands over only an argument list, unused here, so the row index is fixed at compile
// time.
template <std::size_t Row>
rt::Dynamic spawnRow(std::vector<rt::Dynamic>&) {
    HubSparkles::spawn(spawners[Row].animation);
    return rt::Dynamic();
}

}  // namespace

void HubSparkles::spawn(const char* animation) {
    using com::tessary::behavior::ScriptCamera;
    using com::tessary::behavior::ScriptValues;
    // Both bounds are inclusive; x is drawn first.
    const int x = ScriptValues::randomInt(0, ScriptCamera::getScreenWidth());
    const int y = ScriptValues::randomInt(0, ScriptCamera::getScreenHeight());
    // When no actor comes back, this tick shows nothing and the timers carry on.
    if (auto sparkle = HubCast::create(SPARKLE, x, y, Script::FRONT)) sparkle->setAnimation(animation);
}

void HubSparkles::startSpawning() {
    // Each period must be paired with the handler of the same row, or the animations swap rates.
    Script::runPeriodically(spawners[0].period, rt::makeFunction("HubSparkles.spawn", 1, &spawnRow<0>), nullptr);
    Script::runPeriodically(spawners[1].period, rt::makeFunction("HubSparkles.spawn", 1, &spawnRow<1>), nullptr);
}

}  // namespace scripts::hub
