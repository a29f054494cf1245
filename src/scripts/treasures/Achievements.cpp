#include "scripts/treasures/Achievements.h"

#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/utils/Utils.h"
#include "framework/store/Steam.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"

namespace scripts::treasures {

namespace {

using com::tessary::behavior::ScriptSaving;

constexpr const char* kClass = "scripts.treasures.Achievements";

// The list itself, so an append is the attribute's. A save slot is outside
// input: what is not a list starts again as an empty one, traced.
rt::ArrayPtr listed() {
    const rt::Dynamic value = ScriptSaving::getGameAttribute(Achievements::LIST);
    if (rt::ArrayPtr list = value.asArray()) return list;
    RT_TRACE(kClass, std::string("Game attribute \"") + Achievements::LIST + "\" held " + (value.isNull() ? "nothing" : value.toString()) +
                         ", not a list; it starts again as an empty list");
    rt::ArrayPtr fresh = rt::Array::make();
    ScriptSaving::setGameAttribute(Achievements::LIST, rt::Dynamic(fresh));
    return fresh;
}

}  // namespace

void Achievements::grant(const std::string& key, const std::string& storeID) {
    rt::ArrayPtr list = listed();
    if (!com::tessary::utils::Utils::contains(list, rt::Dynamic(key))) list->push(rt::Dynamic(key));
    if (!com::tessary::behavior::ScriptValues::asBoolean(ScriptSaving::getGameAttribute("Steamworks On"))) return;
    if (fw::Steam::isSteamRunning()) fw::Steam::setAchievement(storeID);
}

}  // namespace scripts::treasures
