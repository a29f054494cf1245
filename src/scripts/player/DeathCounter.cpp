#include "scripts/player/DeathCounter.h"

#include "com/tessary/behavior/ScriptSaving.h"

#include <cmath>

namespace scripts::player {

using com::tessary::behavior::ScriptSaving;

void DeathCounter::count() {
    const rt::Dynamic value = ScriptSaving::getGameAttribute("Death Counter");
    double deaths = 0;
    if ((value.isInt() || value.isFloat()) && !std::isnan(value.toFloat())) deaths = value.toFloat();
    if (deaths > MOST - 1) return;
    ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(deaths + 1));
}

}  // namespace scripts::player
