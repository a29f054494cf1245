/*
 * Answers what a menu must know before it acts on a choice, and plays its sounds, without holding
 * state. Progress is read afresh at each question, so a change to the list shows at once.
 * switchTo() does not test its target, so sceneExists() has to be asked first.
 */
#include "scripts/front/MenuChoice.h"

#include "scripts/front/FadeSwitch.h"
#include "scripts/support/GameAttributes.h"

#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/utils/Utils.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"

#include <cmath>
#include <string>

namespace scripts::front {

namespace {

using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptSound;

constexpr const char* kClass = "scripts.front.MenuChoice";

rt::Dynamic progress() { return ScriptSaving::getGameAttribute(support::GameAttributes::LEVELS_COMPLETED); }

}  // namespace

bool MenuChoice::progressHolds(int number) {
    const rt::Dynamic value = progress();
    // An absent list is ordinary, with nothing completed yet, so it returns without the trace that
    // a value of the wrong kind gets below.
    if (value.isNull()) return false;
    rt::ArrayPtr list = value.asArray();
    if (!list) {
        RT_TRACE(kClass, std::string("Game attribute \"") + support::GameAttributes::LEVELS_COMPLETED + "\" holds " + value.toString() +
                             ", not a list; the entry stays locked");
        return false;
    }
    return com::tessary::utils::Utils::contains(list, rt::Dynamic(number));
}

bool MenuChoice::progressEmpty() {
    const rt::Dynamic value = progress();
    if (value.isNull()) return true;
    rt::ArrayPtr list = value.asArray();
    // Not the opposite of progressHolds(): a value that is no list gives false here and false
    // there as well.
    return list && list->length() == 0;
}

void MenuChoice::play(int sound, int channel) {
    auto clip = ScriptSound::getSound(sound);
    if (!clip) {
        RT_TRACE(kClass, "No sound " + std::to_string(sound) + " in the content; it is left out");
        return;
    }
    ScriptSound::playSoundOnChannel(clip, channel);
}

void MenuChoice::loop(int sound, int channel) {
    auto clip = ScriptSound::getSound(sound);
    if (!clip) {
        RT_TRACE(kClass, "No sound " + std::to_string(sound) + " in the content; it is left out");
        return;
    }
    ScriptSound::loopSoundOnChannel(clip, channel);
}

// Gives false too when there is no game model. It knows nothing of the caller's latch, so a caller
// that set one must clear it on false.
bool MenuChoice::sceneExists(int sceneID, const char* menu) {
    auto model = com::tessary::models::GameModel::get();
    if (model && model->getScene(sceneID)) return true;
    RT_TRACE(menu, "No scene " + std::to_string(sceneID) + " in the game; the choice does nothing");
    return false;
}

void MenuChoice::switchTo(int sceneID, double outSeconds, double inSeconds) { FadeSwitch::to(sceneID, outSeconds, inSeconds); }

double MenuChoice::deathCounter() {
    const double deaths = support::GameAttributes::number("Death Counter");
    // NaN has to be caught here: a caller adding 11 to it would get NaN again and store that as
    // the new count.
    return std::isnan(deaths) ? 0 : deaths;
}

}  // namespace scripts::front
