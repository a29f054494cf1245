/*
 * Drives the living player and the two death bodies, each from its own script. The player's script
 * reloads the level on a key and keeps the riding value honest on every update. The knocked-out
 * body moves through flags: startUp stops it, fall sets _Killed, which lets landed act, and landed
 * sets _DeadDown, which makes holdDown press it to the floor. Its reload runs on a separate timer,
 * whatever stage the body has reached. The sand body just plays its sounds and waits. Both bodies
 * leave through reloadLater.
 */
#include "scripts/generated/ActorEvents_1222.h"
#include "scripts/generated/ActorEvents_473.h"
#include "scripts/generated/ActorEvents_511.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/player/DeathCounter.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

// The player's own event script (drawn over its layer, the "Restart" key,
// the riding value) and the two bodies its death leaves: the knocked-out
// body, which freezes, falls, lands in dust and reloads the level, and the
// body swallowed by sand.

namespace scripts {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptInput;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using levels::LeavePlay;
using movement::MovementKit;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.player.PlayerBodies";
constexpr int CHANNEL = 2;
constexpr int DUST = MovementKit::PUFF_TYPE;
constexpr double FALL_SPEED = 12;

// A sound on the death channel; one the content lacks is traced and left out.
void play(const char* who, int soundID) {
    if (auto sound = ScriptSound::getSound(soundID)) {
        ScriptSound::playSoundOnChannel(sound, CHANNEL);
    } else {
        RT_TRACE(kClass, std::string(who) + ": no sound " + std::to_string(soundID) + " in the content; it is left out.");
    }
}

// Both death bodies call this as they start; a restart by key does not, since the reload follows
// at once.
void removeControls() { LeavePlay::recycleAll({486, 488, 612, 490}); }

// A reload with black fades, held back while an entering fade runs (the
// engine would drop it, and the level would stay without a player).
void reloadLater(const com::tessary::engine::SceneActorPtr& owner, double leaveSeconds, double enterSeconds) {
    // The seconds are captured by value because the change may run after this function has
    // returned.
    LeavePlay::changeScene(owner, [leaveSeconds, enterSeconds] {
        ScriptScenes::reloadCurrentScene(ScriptScenes::createFadeOut(leaveSeconds, 0u), ScriptScenes::createFadeIn(enterSeconds, 0u));
    });
}

// ---- the knocked-out body ----

struct Dust {
    double xSpeedFacingRight;
    double xSpeedFacingLeft;
};
// One row for each puff, with the two speeds mirrored. A body facing right sends its puffs off at
// -2, 2 and 1, one facing left at 2, -2 and -1.
constexpr Dust landingDust[] = {{-2, 2}, {2, -2}, {1, -1}};

void startUp(ActorEvents_511& self) {
    // Set before anything else, so a second init does not repeat the sound, the timers or the
    // count.
    self._Created = true;
    removeControls();
    play("ActorEvents_511", 513);
    ScriptCamera::startShakingScreen(0.025, 0.1);
    if (auto body = MovementKit::actorOf(self)) {
        body->setXVelocity(0);
        body->setYVelocity(0);
    }
    // Both delays count from now: the fall comes at 300 ms and the reload at 1100 ms, which leaves
    // 800 ms for falling and landing. The reload does not wait for a landing. Both timers are tied
    // to the body.
    Script::runLater(300, ScriptHandler::timer<&ActorEvents_511::fall>(self, "ActorEvents_511.fall"), self.actor);
    Script::runLater(1100, ScriptHandler::timer<&ActorEvents_511::reload>(self, "ActorEvents_511.reload"), self.actor);
    player::DeathCounter::count("ActorEvents_511");
}

}  // namespace

void ActorEvents_473::init() {
    if (auto self = MovementKit::actorOf(*this)) self->moveToTop();
    addKeyStateListener("Restart", ScriptHandler::listener<&ActorEvents_473::restart>(*this, "ActorEvents_473.restart", 3));
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&ActorEvents_473::ride>(*this, "ActorEvents_473.ride", 2));
}

rt::Dynamic ActorEvents_473::restart(std::vector<rt::Dynamic>& args) {
    // A missing or false first argument is ignored, and so is a key pressed during a scene switch;
    // without that test one restart could be counted twice.
    if (args.empty() || !args[0].toBool() || ScriptScenes::isTransitioning()) return rt::Dynamic();
    // The paused flag outlives a scene switch: left set, the reloaded
    // level would stand still with no menu to resume it.
    if (com::tessary::Engine::isPaused()) ScriptScenes::unpause();
    // Needs no reloadLater: a running transition was already ruled out above.
    ScriptScenes::reloadCurrentScene(ScriptScenes::createFadeOut(0.4, 0u), ScriptScenes::createFadeIn(0.4, 0u));
    // A restart by key goes into the same counter as a death.
    player::DeathCounter::count("ActorEvents_473");
    return rt::Dynamic();
}

rt::Dynamic ActorEvents_473::ride(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self) return rt::Dynamic();
    // Off the ground the player has no friction and cannot be riding. The friction is not put back
    // here on landing.
    if (!ScriptValues::asBoolean(self->getActorValue("On Ground?"))) {
        self->setFriction(0);
        self->setActorValue("RidingRock", rt::Dynamic(false));
    }
    // One held control is enough to end the ride, so the loop stops at the first it finds. This
    // method never sets the value to true.
    for (const char* control : {"Left", "Right", "Space", "Up"}) {
        if (ScriptInput::isKeyDown(control)) {
            self->setActorValue("RidingRock", rt::Dynamic(false));
            break;
        }
    }
    return rt::Dynamic();
}

void ActorEvents_511::init() {
    // The flag covers startUp alone; the listeners below are added on every init.
    if (!_Created) startUp(*this);
    addCollisionListener(actor, ScriptHandler::listener<&ActorEvents_511::landed>(*this, "ActorEvents_511.landed"));
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&ActorEvents_511::holdDown>(*this, "ActorEvents_511.holdDown"));
}

rt::Dynamic ActorEvents_511::fall(std::vector<rt::Dynamic>&) {
    if (auto body = MovementKit::actorOf(*this)) body->setYVelocity(FALL_SPEED);
    // Opens landed. Contacts reported during the first 300 ms, while the body hangs still, are
    // ignored.
    _Killed = true;
    return rt::Dynamic();
}

rt::Dynamic ActorEvents_511::reload(std::vector<rt::Dynamic>&) {
    reloadLater(actor, 0.5, 0.5);
    return rt::Dynamic();
}

rt::Dynamic ActorEvents_511::landed(std::vector<rt::Dynamic>& args) {
    if (!_Killed || !_CanHit) return rt::Dynamic();
    // The floor may be tiles: a record without another actor lands too.
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    // Contacts at the sides or the top do not count as a landing, so a body brushing a wall goes
    // on falling.
    if (!hit || !hit->thisFromBottom) return rt::Dynamic();
    // Spent on the first landing, so later floor contacts make no more dust.
    _CanHit = false;
    _DeadDown = true;
    auto body = MovementKit::actorOf(*this);
    if (!body) return rt::Dynamic();
    // PlayerKilled writes this value after creating the body, so it is not there yet during init;
    // by the time of a landing it is.
    const bool right = MovementKit::valueIsTrue(*body, "Facing Right?");
    // Follows the falling pictures PlayerKilled picks: "1" becomes "2" facing right, "3" becomes
    // "4" facing left.
    body->setAnimation(right ? "2" : "4");
    // The dust starts near the middle of the feet. A body at x 100, y 50, 32 wide and 40 high puts
    // it at x 115 facing right or 112 facing left, and at y 88.
    const double x = body->getX() + body->getWidth() / 2 + (right ? -1 : -4);
    const double y = body->getY() + body->getHeight() - 2;
    for (const Dust& dust : landingDust) {
        auto puff = LeavePlay::create("ActorEvents_511", DUST, x, y, Script::FRONT);
        if (!puff) continue;
        puff->setYVelocity(ScriptValues::randomInt(0, -1));
        puff->setXVelocity(right ? dust.xSpeedFacingRight : dust.xSpeedFacingLeft);
    }
    return rt::Dynamic();
}

rt::Dynamic ActorEvents_511::holdDown(std::vector<rt::Dynamic>&) {
    if (!_DeadDown) return rt::Dynamic();
    // Repeated on every update once the body is down, so nothing else that changes its speed lasts
    // longer than one step.
    if (auto body = MovementKit::actorOf(*this)) body->setYVelocity(FALL_SPEED);
    return rt::Dynamic();
}

// Shared ending for a body that drops into water, lava or sand. The value names the way it sank,
// and the last two arguments are the animations for each facing. The reload timer set in startUp
// keeps running.
void ActorEvents_511::sink(const char* value, int sound, bool soundFirst, const char* right, const char* left) {
    // The first surface wins: all three events share this flag, so a body that touches water and
    // then lava keeps the water ending.
    if (_Drowned) return;
    _Drowned = true;
    auto body = MovementKit::actorOf(*this);
    if (!body) return;
    body->setActorValue(value, rt::Dynamic(true));
    if (soundFirst) play("ActorEvents_511", sound);
    body->setAnimation(MovementKit::valueIsTrue(*body, "Facing Right?") ? right : left);
    body->setYVelocity(0);
    if (!soundFirst) play("ActorEvents_511", sound);
}

void ActorEvents_511::_customEvent_Drown() { sink("Drowned", 660, true, "Drown R", "Drown L"); }
void ActorEvents_511::_customEvent_Lava() { sink("Lava", 786, true, "Lava R", "Lava L"); }
// Sand sets the same "Drowned" value as water; the animations and the sound differ, and the sound
// comes after the change of picture.
void ActorEvents_511::_customEvent_Sand() { sink("Drowned", 1225, false, "Sand R", "Sand L"); }

// ---- the body swallowed by sand ----

void ActorEvents_1222::init() {
    // Guards the whole init, so a repeated call adds no second reload and no second count.
    if (_Drowning) return;
    _Drowning = true;
    LeavePlay::recycleAll({DUST});
    removeControls();
    play("ActorEvents_1222", 1224);
    Script::runLater(300, rt::makeClosure("ActorEvents_1222.sound", 1, [](std::vector<rt::Dynamic>&) {
        play("ActorEvents_1222", 1225);
        return rt::Dynamic();
    }), actor);
    // The closure holds the body weakly, so a waiting timer does not keep a recycled body in
    // memory.
    std::weak_ptr<com::tessary::engine::SceneActor> owner = actor;
    Script::runLater(500, rt::makeClosure("ActorEvents_1222.reload", 1, [owner](std::vector<rt::Dynamic>&) {
        // Fades out over 1 second and in over 0.4, where the knocked-out body takes 0.5 for each.
        reloadLater(owner.lock(), 1.0, 0.4);
        return rt::Dynamic();
    }), actor);
    player::DeathCounter::count("ActorEvents_1222");
}

}  // namespace scripts
