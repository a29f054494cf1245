/*
 * Gives the menu code its shared steps for sounds, scene switches, actor lookup and erasing the
 * progress. Sounds go through soundOf(), so a missing clip costs a trace and not the action around
 * it. The erase runs in two halves: eraseProgressThenLeave() empties the list and saves, and
 * leaveAfterErase() does the rest when the save calls back.
 */
#include "scripts/menus/MenuActions.h"

#include "scripts/front/FadeSwitch.h"
#include "scripts/support/GameAttributes.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <string>
#include <vector>

namespace scripts::menus {

namespace {

using com::tessary::behavior::ScriptSound;

constexpr const char* kClass = "scripts.menus.MenuActions";

std::shared_ptr<com::tessary::models::Sound> soundOf(int soundID) {
    auto clip = ScriptSound::getSound(soundID);
    // The null is passed on after the trace, so each caller has to test the clip before playing
    // it.
    if (!clip) RT_TRACE(kClass, "No sound " + std::to_string(soundID) + " in the content; it is left out");
    return clip;
}

rt::Dynamic leaveAfterErase(std::vector<rt::Dynamic>&) {
    // The arguments are ignored, so a failed save leaves the screen just as a good one does.
    MenuActions::switchTo(MenuActions::OPTIONS_SCENE, 0.5, 0.5);
    MenuActions::sound(MenuActions::ERASED_SOUND, 2);
    com::tessary::behavior::ScriptCamera::startShakingScreen(0.02, 0.5);
    return {};
}

}  // namespace

void MenuActions::sound(int soundID, int channel) {
    auto clip = soundOf(soundID);
    if (!clip) return;
    // Any negative channel, not just -1, takes the path that names no channel.
    if (channel < 0) {
        ScriptSound::playSound(clip);
    } else {
        ScriptSound::playSoundOnChannel(clip, channel);
    }
}

void MenuActions::loopOnChannel(int soundID, int channel) {
    if (auto clip = soundOf(soundID)) ScriptSound::loopSoundOnChannel(clip, channel);
}

void MenuActions::switchTo(int sceneID, double outSeconds, double inSeconds) { front::FadeSwitch::to(sceneID, outSeconds, inSeconds); }

std::shared_ptr<com::tessary::models::Actor> MenuActions::ownActor(com::tessary::behavior::Script& self) {
    // The cast goes through a pointer, so a script of another kind gives null instead of throwing.
    auto* script = dynamic_cast<com::tessary::behavior::ActorScript*>(&self);
    return script ? asActor(script->actor) : nullptr;
}

std::shared_ptr<com::tessary::models::Actor> MenuActions::asActor(const com::tessary::engine::SceneActorPtr& actor) {
    return std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
}

void MenuActions::eraseProgressThenLeave() {
    // Emptied before the save so that the empty list is what gets written. Nothing below this call
    // switches scenes; leaving hangs wholly on the callback.
    support::GameAttributes::levelsCompleted()->clear();
    com::tessary::behavior::ScriptSaving::saveGame(SAVE_SLOT, rt::makeFunction("MenuActions.leaveAfterErase", 1, &leaveAfterErase));
}

}  // namespace scripts::menus
