/*
 * Sets up switches and their linked parts, and carries out a switch's single firing. start() tells
 * the two apart by actor type; only a switch gets a collision listener, which leads to hit(). The
 * script's "_CanHit" field gates that handler: it must be true for the switch to work, and nothing
 * here sets it again after the first hit.
 */
#include "scripts/shifting/Switches.h"

#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::shifting {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::models::Actor;

std::shared_ptr<Actor> ownActor(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    return std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
}

rt::Dynamic hit(Script& self, std::vector<rt::Dynamic>&) {
    if (!self.getFieldByName("_CanHit").toBool()) return rt::Dynamic();
    // Cleared before the effects and shouts, so a further collision handled later finds the switch
    // spent.
    self.setFieldByName("_CanHit", rt::Dynamic(false));
    if (auto own = ownActor(self)) own->setAnimation("2");
    using com::tessary::behavior::ScriptSound;
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(Switches::SOUND), Switches::CHANNEL);
    com::tessary::behavior::ScriptCamera::startShakingScreen(Switches::SHAKE, Switches::SHAKE_SECONDS);
    Script::shoutToScene("_customEvent_Shift", rt::Array::make());
    Script::shoutToScene("_customEvent_Shift2", rt::Array::make());
    // Reaches every live actor of the linked type, not just those near this switch, and does so
    // after both shouts have gone out.
    support::LiveActors::ofType(Switches::LINKED, [](const com::tessary::engine::SceneActorPtr& a) {
        if (auto part = std::dynamic_pointer_cast<Actor>(a)) part->setAnimation("2");
    });
    return rt::Dynamic();
}

}  // namespace

void Switches::start(Script& self, int actorTypeID) {
    auto own = ownActor(self);
    // A part returns here without a listener; it changes only when a switch's hit() sets its
    // animation.
    if (actorTypeID == PART) {
        if (own) own->moveToBottom();
        return;
    }
    if (actorTypeID != SWITCH) {
        RT_TRACE("scripts.shifting.Switches", "Actor type " + std::to_string(actorTypeID) + " is no switch.");
        return;
    }
    if (own) own->moveDown();
    self.addCollisionListener(own, std::make_shared<support::ScriptHandler>("Switches.hit", 2, self, &hit, true));
}

}  // namespace scripts::shifting
