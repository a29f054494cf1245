/*
 * Turns one contact with the trigger into a delayed sinking of the scene's platforms, and lets a
 * touched platform hold the death bodies at its height. start() hangs the listeners on each script
 * by its actor type. The trigger's contact runs triggered(), which sets a timer for sinkAll(), and
 * that shouts the sink event to the platforms; sink() is the glide itself. Contacts and carrying
 * meet only in the script field "_Touched": touched() sets it and carry() reads it on each update.
 */
#include "scripts/mechanisms/SinkingPlatforms.h"

#include "scripts/mechanisms/Once.h"
#include "scripts/support/OwnActor.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "framework/tween/Quad.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::mechanisms {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActor;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.mechanisms.SinkingPlatforms";
constexpr int CHANNEL = 3;
constexpr int PLAYER = 473;
constexpr int BODY = 511;
constexpr int SAND_BODY = 1222;

std::shared_ptr<Actor> own(Script& self) { return support::OwnActor::of(self); }

void play(int sound) { ScriptSound::playSoundOnChannel(ScriptSound::getSound(sound), CHANNEL); }

rt::Dynamic sinkAll(Script&, std::vector<rt::Dynamic>&) {
    // The shout is addressed to the platform type, so this step needs no list of platforms and
    // holds no pointer to one.
    Once::shout({SinkingPlatforms::PLATFORM}, "_customEvent_Sink");
    play(1244);
    return rt::Dynamic();
}

rt::Dynamic triggered(Script& self, std::vector<rt::Dynamic>&) {
    // The look, the sound and the timer all hang on this gate: a contact for which it answers
    // false starts no further countdown.
    if (!Once::fire(self, "_CanHit")) return rt::Dynamic();
    auto trigger = own(self);
    if (trigger) trigger->setAnimation("2");
    play(530);
    Script::runLater(SinkingPlatforms::DELAY_MS, std::make_shared<ScriptHandler>("SinkingPlatforms.sinkAll", 1, self, &sinkAll, false),
                     trigger);
    return rt::Dynamic();
}

// The type is a template argument, not a captured value, so each listener gets a plain function of
// its own: touched<473> for the player, touched<511> for its body.
template <int Type>
rt::Dynamic touched(Script& self, std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<Collision>();
    // The other actor is held weakly and may be gone by now, or be no Actor at all; both end as
    // null and the contact is ignored.
    auto other = hit ? std::dynamic_pointer_cast<Actor>(hit->otherActor.lock()) : nullptr;
    // Type and group are both offered for the comparison, so a match with either one counts.
    if (!other || !ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorType(Type)), rt::Dynamic(other->getType()),
                                           rt::Dynamic(other->getGroup())))
        return rt::Dynamic();
    // A latch: nothing here sets it back to false, so the platform goes on carrying after the
    // contact has ended.
    if (!self.getFieldByName("_Touched").toBool()) self.setFieldByName("_Touched", rt::Dynamic(true));
    return rt::Dynamic();
}

// Every death body of the scene, not only one lying on this platform: with
// two touched platforms the one updated last decides.
rt::Dynamic carry(Script& self, std::vector<rt::Dynamic>&) {
    if (!self.getFieldByName("_Touched").toBool()) return rt::Dynamic();
    auto platform = own(self);
    if (!platform) return rt::Dynamic();
    // y grows downwards, so subtracting lifts: a platform at y 300 puts the bodies at 276. Reading
    // y anew on each update makes the bodies follow the glide.
    const double y = platform->getY(false) - SinkingPlatforms::BODY_LIFT;
    Once::eachLive({SAND_BODY, BODY}, [y](SceneActor& a) {
        // Only y is written; a body keeps its own x.
        if (auto* body = dynamic_cast<Actor*>(&a)) body->setY(y);
    });
    return rt::Dynamic();
}

}  // namespace

void SinkingPlatforms::start(Script& self, int actorTypeID) {
    auto actor = own(self);
    if (actorTypeID == TRIGGER) {
        if (actor) actor->moveDown();
        self.addCollisionListener(actor, std::make_shared<ScriptHandler>("SinkingPlatforms.triggered", 2, self, &triggered, true));
        return;
    }
    // Any type other than the two leaves a trace and gets no listeners.
    if (actorTypeID != PLATFORM) {
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no sinking platform.");
        return;
    }
    if (actor) {
        actor->moveToTop();
        actor->makeAlwaysSimulate();
    }
    self.addWhenUpdatedListener(nullptr, std::make_shared<ScriptHandler>("SinkingPlatforms.carry", 2, self, &carry, true));
    // Player and body have a listener each but share the one field, so either contact alone is
    // enough to start the carrying.
    self.addCollisionListener(actor, std::make_shared<ScriptHandler>("SinkingPlatforms.touchedByPlayer", 2, self, &touched<PLAYER>, true));
    self.addCollisionListener(actor, std::make_shared<ScriptHandler>("SinkingPlatforms.touchedByBody", 2, self, &touched<BODY>, true));
}

void SinkingPlatforms::sink(Script& self, int) {
    // The shake comes before the actor check, so it starts even for a script without an actor.
    ScriptCamera::startShakingScreen(0.003, 3.0);
    auto platform = own(self);
    if (!platform) return;
    // The goal is counted from the present y: from 200 the platform glides to 282 in 3.5 seconds,
    // with x unchanged.
    platform->moveTo(platform->getX(false), platform->getY(false) + DEPTH, SECONDS, fw::Quad::easeOut());
}

}  // namespace scripts::mechanisms
