// The plain mouse buttons of the menus: any release over them clicks. The
// stage and temple buttons stay locked (look "3") until the completed
// levels hold their number, worked out again at every event; the back
// button sits in the screen's bottom-left corner; the time-trial button
// leads to its menu; the trophy button leaves play as it starts.

#include "scripts/generated/Design_305_305_BackButtonBehavior.h"
#include "scripts/generated/Design_305_305_TempleSelectButtonBehavior.h"
#include "scripts/generated/Design_307_307_StageSelectButtonBehavior.h"
#include "scripts/generated/Design_616_616_TimeTrialButtonBehavior.h"
#include "scripts/generated/Design_633_633_TrophyButtonBehavior.h"

#include "scripts/menus/MenuActions.h"
#include "scripts/menus/MouseButton.h"
#include "scripts/support/GameAttributes.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/utils/Utils.h"
#include "runtime/Function.h"

#include <cmath>
#include <vector>

namespace scripts {

namespace {

using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using menus::MenuActions;
using menus::MouseButton;

constexpr int CLICK = MenuActions::CLICK_SOUND;
constexpr int BACK_SOUND = 608;

// The list of completed levels is read from the game attributes at each call and kept nowhere, so
// a level finished meanwhile counts at the very next event.
bool unlocked(double number) {
    const rt::Dynamic list = com::tessary::behavior::ScriptSaving::getGameAttribute(support::GameAttributes::LEVELS_COMPLETED);
    return com::tessary::utils::Utils::contains(list.asArray(), rt::Dynamic(number));
}

// Gives back the look asked for when the number is in the list, else the locked one: with 4
// completed, (4, "2") gives "2"; without it, "3".
const char* lockedLook(double number, const char* open) { return unlocked(number) ? open : "3"; }

// The music attribute may hold a sound itself or a number to look one up by; the sound is tried
// first. Any other value gives null.
std::shared_ptr<com::tessary::models::Sound> soundOf(const rt::Dynamic& value) {
    if (auto clip = value.as<com::tessary::models::Sound>()) return clip;
    if (value.isInt() || value.isFloat()) return ScriptSound::getSound(value.toInt());
    return nullptr;
}

}  // namespace

// ---- stage select ----

void Design_307_307_StageSelectButtonBehavior::init() {
    // The look is set before any mouse event arrives, so a locked button shows as locked from the
    // start.
    MouseButton::look(*this, lockedLook(_UnlockNumber, "1"));
    MouseButton::on<&Design_307_307_StageSelectButtonBehavior::pressed>(*this, MouseButton::PRESSED, "StageSelectButton.pressed");
    MouseButton::on<&Design_307_307_StageSelectButtonBehavior::left>(*this, MouseButton::LEFT, "StageSelectButton.left");
    MouseButton::on<&Design_307_307_StageSelectButtonBehavior::released>(*this, MouseButton::RELEASED, "StageSelectButton.released");
}

// A locked button keeps "3" under a press, so it never shows the pressed look "2".
void Design_307_307_StageSelectButtonBehavior::pressed() { MouseButton::look(*this, lockedLook(_UnlockNumber, "2")); }
// Leaving undoes the pressed look without clicking. No press is remembered, so coming back and
// releasing over the button still clicks.
void Design_307_307_StageSelectButtonBehavior::left() { MouseButton::look(*this, lockedLook(_UnlockNumber, "1")); }

// The checks for lock, running transition and target scene all come before the first lasting
// effect. A release that fails one of them changes at most the look: no counter, sound or scene
// switch. Keep new effects below the checks.
void Design_307_307_StageSelectButtonBehavior::released() {
    if (!unlocked(_UnlockNumber)) {
        MouseButton::look(*this, "3");
        return;
    }
    MouseButton::look(*this, "1");
    // While a transition runs a further release ends here; otherwise it would add to the counter
    // and ask for a second switch.
    if (ScriptScenes::isTransitioning()) return;
    const int scene = MouseButton::sceneOf(_ScenetoMoveto, "scripts.Design_307_307_StageSelectButtonBehavior");
    // A negative result means there is no scene to go to, so the method stops before the counter
    // and the music are touched.
    if (scene < 0) return;
    // Kept as the game has it: every level entered this way adds 11, uncapped.
    com::tessary::behavior::ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(support::GameAttributes::number("Death Counter") + 11));
    MenuActions::sound(CLICK, 2);
    // The old music fades on channel 0, the same channel the level's music takes over further
    // down, so the two have to follow one another.
    ScriptSound::fadeOutSoundOnChannel(0, 0.8);
    MenuActions::switchTo(scene, 1.0, 0.5);
    // The sound is looked up now and captured by value. The delayed closure holds its own shared
    // pointer and reads no field of this behaviour when it runs.
    auto music = soundOf(_LevelMusic);
    // The loop waits on purpose: started at once, it would share channel 0 with the running fade.
    // With the fade's 0.8 in seconds and this delay in milliseconds, 900 leaves 100 ms between
    // them. Change the two values together.
    runLater(900, rt::makeClosure("StageSelectButton.music", 1, [music](std::vector<rt::Dynamic>&) {
                 ScriptSound::loopSoundOnChannel(music, 0);
                 return rt::Dynamic();
             }),
             actor);
}

// ---- temple select ----

void Design_305_305_TempleSelectButtonBehavior::init() {
    MouseButton::look(*this, lockedLook(_UnlockNumber, "1"));
    MouseButton::on<&Design_305_305_TempleSelectButtonBehavior::pressed>(*this, MouseButton::PRESSED, "TempleSelectButton.pressed");
    MouseButton::on<&Design_305_305_TempleSelectButtonBehavior::left>(*this, MouseButton::LEFT, "TempleSelectButton.left");
    MouseButton::on<&Design_305_305_TempleSelectButtonBehavior::released>(*this, MouseButton::RELEASED, "TempleSelectButton.released");
}

void Design_305_305_TempleSelectButtonBehavior::pressed() { MouseButton::look(*this, lockedLook(_UnlockNumber, "2")); }
void Design_305_305_TempleSelectButtonBehavior::left() { MouseButton::look(*this, lockedLook(_UnlockNumber, "1")); }

// The same order of checks as for the stage button, but a click here leaves the death counter and
// the music on channel 0 alone.
void Design_305_305_TempleSelectButtonBehavior::released() {
    if (!unlocked(_UnlockNumber)) {
        MouseButton::look(*this, "3");
        return;
    }
    MouseButton::look(*this, "1");
    // The look is already back to "1" at this point, so a release during a transition still ends
    // the pressed look.
    if (ScriptScenes::isTransitioning()) return;
    const int scene = MouseButton::sceneOf(_ScenetoMoveto, "scripts.Design_305_305_TempleSelectButtonBehavior");
    if (scene < 0) return;
    MenuActions::sound(CLICK, 2);
    MenuActions::switchTo(scene, 0.4, 0.4);
}

// ---- back ----

void Design_305_305_BackButtonBehavior::init() {
    // Only the placing depends on the actor; the three listeners below are registered either way.
    // No look is set here, so the first press, leave or release is what sets one.
    if (auto a = MouseButton::ownActor(*this)) {
        a->anchorToScreen();
        a->setX(0);
        // Position is the actor's top-left corner, so its own height is taken off: a screen 320
        // high and a button 40 high give y = 280, its lower edge on the screen's.
        a->setY(com::tessary::behavior::ScriptCamera::getScreenHeight() - a->getHeight());
        a->moveToBottom();
    }
    MouseButton::on<&Design_305_305_BackButtonBehavior::pressed>(*this, MouseButton::PRESSED, "BackButton.pressed");
    MouseButton::on<&Design_305_305_BackButtonBehavior::left>(*this, MouseButton::LEFT, "BackButton.left");
    MouseButton::on<&Design_305_305_BackButtonBehavior::released>(*this, MouseButton::RELEASED, "BackButton.released");
}

void Design_305_305_BackButtonBehavior::pressed() { MouseButton::look(*this, "2"); }
void Design_305_305_BackButtonBehavior::left() { MouseButton::look(*this, "1"); }

// This button has no unlock number, so its looks are fixed texts and only a running transition or
// a negative scene stops the click.
void Design_305_305_BackButtonBehavior::released() {
    MouseButton::look(*this, "1");
    if (ScriptScenes::isTransitioning()) return;
    const int scene = MouseButton::sceneOf(_ScenetoMoveto, "scripts.Design_305_305_BackButtonBehavior");
    if (scene < 0) return;
    // The first free channel, as the game has it: the mute settings only
    // reach channels 0 to 3.
    MenuActions::sound(BACK_SOUND, -1);
    MenuActions::switchTo(scene, 0.5, 0.5);
}

// ---- time trial and trophy ----

void Design_616_616_TimeTrialButtonBehavior::init() {
    // Looks here never pass through lockedLook: the button is open whatever levels are completed.
    MouseButton::look(*this, "1");
    MouseButton::on<&Design_616_616_TimeTrialButtonBehavior::pressed>(*this, MouseButton::PRESSED, "TimeTrialButton.pressed");
    MouseButton::on<&Design_616_616_TimeTrialButtonBehavior::left>(*this, MouseButton::LEFT, "TimeTrialButton.left");
    MouseButton::on<&Design_616_616_TimeTrialButtonBehavior::released>(*this, MouseButton::RELEASED, "TimeTrialButton.released");
}

void Design_616_616_TimeTrialButtonBehavior::pressed() { MouseButton::look(*this, "2"); }
void Design_616_616_TimeTrialButtonBehavior::left() { MouseButton::look(*this, "1"); }

void Design_616_616_TimeTrialButtonBehavior::released() {
    MouseButton::look(*this, "1");
    if (ScriptScenes::isTransitioning()) return;
    const int scene = MouseButton::sceneOf(_ScenetoMoveto, "scripts.Design_616_616_TimeTrialButtonBehavior");
    // Checked before the click sound, so a button without a usable scene stays silent.
    if (scene < 0) return;
    MenuActions::sound(CLICK, 2);
    MenuActions::switchTo(scene, 0.4, 0.4);
}

void Design_633_633_TrophyButtonBehavior::init() {
    com::tessary::behavior::ScriptActors::recycleActor(MouseButton::ownActor(*this));
    MouseButton::on<&Design_633_633_TrophyButtonBehavior::released>(*this, MouseButton::RELEASED, "TrophyButton.released");
}

// The release only sounds the click. It switches no scene and sets no look, and it is silent while
// a transition runs.
void Design_633_633_TrophyButtonBehavior::released() {
    if (!ScriptScenes::isTransitioning()) MenuActions::sound(CLICK, 2);
}

}  // namespace scripts
