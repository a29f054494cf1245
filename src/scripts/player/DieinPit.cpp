#include "scripts/generated/Design_202_202_DieinPit.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "scripts/player/DeathCounter.h"
#include "scripts/support/ScriptHandler.h"

#include <optional>

// A fall out of the bottom of the screen: once the actor's top edge is below
// it (outside a scene switch, after a short grace while the scene settles),
// a sound, a reload of the scene behind a fade, the death counted and the
// actor recycled, all in one step. "Time Before Reload" is carried only.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using support::ScriptHandler;

constexpr double GRACE_MS = 400;
constexpr int FALL_SOUND = 514;
constexpr int FALL_CHANNEL = 2;

}  // namespace

void Design_202_202_DieinPit::init() {
    runLater(GRACE_MS, ScriptHandler::timer<&Design_202_202_DieinPit::graceOver>(*this, "DieinPit.graceOver"), actor);
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_202_202_DieinPit::step>(*this, "DieinPit.step", 1));
}

rt::Dynamic Design_202_202_DieinPit::graceOver(std::vector<rt::Dynamic>&) {
    _CanDie = true;
    return rt::Dynamic();
}

rt::Dynamic Design_202_202_DieinPit::step(std::vector<rt::Dynamic>&) {
    const auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    if (!self) return rt::Dynamic();
    if (!(self->getScreenY() > com::tessary::behavior::ScriptCamera::getScreenHeight())) return rt::Dynamic();
    if (ScriptScenes::isTransitioning()) return rt::Dynamic();
    if (!_CanDie) return rt::Dynamic();
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(FALL_SOUND), FALL_CHANNEL);
    auto out = ScriptScenes::createFadeOut(_FadeTime, std::nullopt);
    auto in = ScriptScenes::createFadeIn(_FadeTime, std::nullopt);
    // The default colour: opaque black.
    ScriptScenes::reloadCurrentScene(out, in);
    player::DeathCounter::count();
    ScriptActors::recycleActor(self);
    return rt::Dynamic();
}

}  // namespace scripts
