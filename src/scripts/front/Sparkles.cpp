/*
 * Runs two independent periodic timers, each with a closure that creates one actor at a fresh
 * random place per tick.
 */
#include "scripts/front/Sparkles.h"

#include "scripts/front/FrontActors.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "runtime/Function.h"

#include <vector>

namespace scripts::front {

namespace {

using com::tessary::behavior::Script;

// The closure keeps the `animation` pointer, not the text, so it must outlive the timer; string
// literals do.
rt::FunctionPtr sparkle(int xHigh, const char* animation) {
    return rt::makeClosure(std::string("Sparkles.") + animation, 1, [xHigh, animation](std::vector<rt::Dynamic>&) {
        using com::tessary::behavior::ScriptValues;
        // Separate statements fix the order of the two draws, which C++ leaves open between the
        // arguments of a call.
        const int x = ScriptValues::randomInt(40, xHigh);
        const int y = ScriptValues::randomInt(40, 160);
        FrontActors::create(Sparkles::TYPE, x, y, Script::FRONT, animation);
        return rt::Dynamic();
    });
}

}  // namespace

void Sparkles::start(int xHigh) {
    Script::runPeriodically(1200, sparkle(xHigh, "1"), nullptr);
    Script::runPeriodically(1900, sparkle(xHigh, "0"), nullptr);
}

}  // namespace scripts::front
