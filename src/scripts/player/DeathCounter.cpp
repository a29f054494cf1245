/*
 * Reads a saved number, replaces an unusable one with 0 and stores it raised.
 */
#include "scripts/player/DeathCounter.h"

#include "com/tessary/behavior/ScriptSaving.h"
#include "runtime/Trace.h"

#include <cmath>

namespace scripts::player {

using com::tessary::behavior::ScriptSaving;

void DeathCounter::count(const std::string& who) {
    const rt::Dynamic value = ScriptSaving::getGameAttribute("Death Counter");
    double deaths = 0;
    // NaN must be stopped here: it compares false with everything, so the cap test below would let
    // it through.
    if ((value.isInt() || value.isFloat()) && std::isfinite(value.toFloat())) {
        deaths = value.toFloat();
    } else if (!value.isNull()) {
        RT_TRACE("scripts.player.DeathCounter", who + ": \"Death Counter\" holds " + value.toString() + ", not a number; counting from 0.");
    }
    // 998 passes and is stored as 999; 999 returns without a write.
    if (deaths > MOST - 1) return;
    ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(deaths + 1));
}

}  // namespace scripts::player
