/*
 * Runs the water wheel as a chain of timed handlers: turn() on a player's touch, then rise(), then
 * rest(). Each handler schedules the next, and the script's "_spinning" field stays true from the
 * touch until rest(), so touches in between are ignored. The animations and the water moves apply
 * to all live actors of their type, while the field belongs to the touched wheel alone.
 */
#include "scripts/shifting/Wheel.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "framework/tween/Quad.h"

#include <memory>
#include <vector>

namespace scripts::shifting {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActorPtr;
using com::tessary::models::Actor;
using support::ScriptHandler;

void showAll(const char* animation) {
    support::LiveActors::ofType(Wheel::WHEEL, [animation](const SceneActorPtr& a) {
        if (auto wheel = std::dynamic_pointer_cast<Actor>(a)) wheel->setAnimation(animation);
    });
}

// Each surface keeps its own x and eases to the given y, so surfaces at different heights still
// arrive together after MOVE_SECONDS.
void moveWater(double y) {
    support::LiveActors::ofType(Wheel::WATER, [y](const SceneActorPtr& a) {
        if (auto water = std::dynamic_pointer_cast<Actor>(a)) water->moveTo(water->getX(), y, Wheel::MOVE_SECONDS, fw::Quad::easeInOut());
    });
}

rt::Dynamic rest(Script& self, std::vector<rt::Dynamic>&) {
    self.setFieldByName("_spinning", rt::Dynamic(false));
    showAll("1");
    return rt::Dynamic();
}

rt::Dynamic rise(Script& self, std::vector<rt::Dynamic>&) {
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(754), 3);
    moveWater(Wheel::HIGH);
    // Counted from the start of the rise: the water needs 5000 ms, so the wheel rests 1000 ms
    // after it has arrived.
    Script::runLater(Wheel::REST_MS, std::make_shared<ScriptHandler>("Wheel.rest", 1, self, &rest, false),
                     static_cast<ActorScript&>(self).actor);
    return rt::Dynamic();
}

rt::Dynamic turn(Script& self, std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    if (!hit || !levels::LeavePlay::isPlayer(hit->otherActor.lock())) return rt::Dynamic();
    // The player test comes first, so other actors touching the wheel never change the field.
    if (self.getFieldByName("_spinning").toBool()) return rt::Dynamic();
    self.setFieldByName("_spinning", rt::Dynamic(true));
    com::tessary::behavior::ScriptCamera::startShakingScreen(0.004, 0.2);
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(547), 2);
    showAll("2");
    moveWater(Wheel::LOW);
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(753), 3);
    // From the touch, the water sinks until 5000 ms, stays low until 7300 ms, is back up at 12300
    // ms, and the wheel can turn again at 13300 ms.
    Script::runLater(Wheel::RISE_MS, std::make_shared<ScriptHandler>("Wheel.rise", 1, self, &rise, false),
                     static_cast<ActorScript&>(self).actor);
    return rt::Dynamic();
}

}  // namespace

void Wheel::start(Script& self, int) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    auto own = std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
    if (own) own->makeAlwaysSimulate(true);
    self.addCollisionListener(own, std::make_shared<ScriptHandler>("Wheel.turn", 2, self, &turn, true));
}

}  // namespace scripts::shifting
