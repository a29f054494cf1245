/*
 * Carries out a player's death when one of four death actors starts. start finds the row for the
 * type and lets the work through once by the row's guard field, then clears the listed actors,
 * plays the sound and schedules the reload. Drawing order and flash follow, and the count comes
 * last, reached whether or not there is an Actor to draw.
 */
#include "scripts/hazards/DeathActors.h"

#include "scripts/levels/LeavePlay.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::hazards {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using levels::LeavePlay;

constexpr const char* kClass = "scripts.hazards.DeathActors";

struct Death {
    int type;
    // Read and written on the death actor's own script, so it guards that instance only.
    const char* guard;  // the once-only field
    int sound;
    int delay;  // ms before the reload
    // Length of the fade in after the reload. Type 817 waits 1000 ms, fades out over
    // LEAVE_SECONDS, 1.0, and fades in over 0.3.
    double enterSeconds;
    bool onTop;
    bool flash;
};
constexpr Death deaths[] = {
    {907, "_Elec", 909, 600, 0.3, true, true},
    {817, "_Burn", 819, 1000, 0.3, true, false},
    {784, "_Lava", 786, 500, 0.4, false, false},
    {658, "_Drowning", 660, 500, 0.4, false, false},
};
// Dust and the on-screen controls, in the order a death clears them.
constexpr int CLEARED[] = {476, 486, 488, 612, 490};
constexpr double LEAVE_SECONDS = 1.0;
// The flash sits this far below the death actor's centre.
constexpr double FLASH_DROP = 6;

}  // namespace

void DeathActors::start(Script& self, int actorTypeID) {
    const Death* death = nullptr;
    for (const Death& d : deaths) {
        if (d.type == actorTypeID) death = &d;
    }
    auto* script = dynamic_cast<com::tessary::behavior::ActorScript*>(&self);
    // Tested before the guard is touched, so a call for another type changes nothing.
    if (!death || !script) {
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no death actor.");
        return;
    }
    if (self.getFieldByName(death->guard).toBool()) return;
    // Set before any effect, so a second start on this script adds no further sound, reload or
    // count.
    self.setFieldByName(death->guard, rt::Dynamic(true));

    // One call per type keeps the clearing in table order.
    for (int type : CLEARED) LeavePlay::recycleAll({type});
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(death->sound), DEATH_CHANNEL);

    const double enterSeconds = death->enterSeconds;
    com::tessary::engine::SceneActorPtr owner = script->actor;
    // The waiting closure does not keep the actor alive by itself; lock() gives null if it is gone
    // by then.
    std::weak_ptr<com::tessary::engine::SceneActor> weakOwner = owner;
    Script::runLater(death->delay, rt::makeClosure("DeathActors.reload", 1, [weakOwner, enterSeconds](std::vector<rt::Dynamic>&) {
        LeavePlay::changeScene(weakOwner.lock(), [enterSeconds] {
            ScriptScenes::reloadCurrentScene(ScriptScenes::createFadeOut(LEAVE_SECONDS, 0u), ScriptScenes::createFadeIn(enterSeconds, 0u));
        });
        return rt::Dynamic();
    }), owner);

    auto actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(owner);
    const std::string who = "ActorEvents_" + std::to_string(death->type);
    if (!actor) {
        RT_TRACE(kClass, who + " has no actor; its drawing and flash are skipped.");
    } else {
        if (death->onTop) {
            actor->bringToFront();
            actor->moveToTop();
        }
        if (death->flash) {
            // Made at 0, 0 because its size is needed to centre it. With the actor's centre at
            // (200, 100) and a flash of 40 by 20, it moves to x 200 - 20 = 180 and y 100 + 6 - 10
            // = 96. If none is made, the death still counts.
            if (auto flash = LeavePlay::create(who, FLASH, 0, 0, Script::FRONT)) {
                flash->setX(actor->getXCenter() - flash->getWidth() / 2);
                flash->setY(actor->getYCenter() + FLASH_DROP - flash->getHeight() / 2);
            }
        }
    }
    LeavePlay::countDeath(who);
}

}  // namespace scripts::hazards
