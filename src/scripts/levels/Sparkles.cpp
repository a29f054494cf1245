/*
 * Makes sparkle actors from two independent periodic timers, one for each table row. Every tick
 * passes its row's animation to spawn, which draws a random point and creates one actor there. The
 * camera's corner is read again on each spawn, so the sparkles keep up with a scrolling view.
 */
#include "scripts/levels/Sparkles.h"

#include "scripts/levels/LeavePlay.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"

namespace scripts::levels {

namespace {
using com::tessary::behavior::Script;

struct Spawner {
    int period;
    const char* animation;
};
constexpr Spawner spawners[] = {{800, "1"}, {1300, "0"}};

// The row is a template argument, so each timer gets a plain function pointer and needs no
// captured data.
template <std::size_t Row>
rt::Dynamic spawnRow(std::vector<rt::Dynamic>&) {
    Sparkles::spawn(spawners[Row].animation);
    return rt::Dynamic();
}
}  // namespace

void Sparkles::spawn(const std::string& animation) {
    using com::tessary::behavior::ScriptCamera;
    using com::tessary::behavior::ScriptValues;
    const int left = static_cast<int>(ScriptCamera::getScreenX());
    const int top = static_cast<int>(ScriptCamera::getScreenY());
    // With the camera's left edge at 100, x is drawn between 100 and 388.
    const int x = ScriptValues::randomInt(left, left + SQUARE);
    const int y = ScriptValues::randomInt(top, top + SQUARE);
    if (auto sparkle = LeavePlay::create("Sparkles", SPARKLE, x, y, Script::FRONT)) sparkle->setAnimation(animation);
}

void Sparkles::startSpawning() {
    Script::runPeriodically(spawners[0].period, rt::makeFunction("Sparkles.spawn", 1, &spawnRow<0>), nullptr);
    Script::runPeriodically(spawners[1].period, rt::makeFunction("Sparkles.spawn", 1, &spawnRow<1>), nullptr);
}

}  // namespace scripts::levels
