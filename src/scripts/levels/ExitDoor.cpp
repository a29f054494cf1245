/*
 * Listens for contacts on a door actor and runs the exit in two stages: touched makes the
 * immediate changes and starts a timer, then leave asks for the scene change. Both the timer and
 * any wait inside LeavePlay::changeScene belong to the door, so recycling the door in between
 * cancels the exit.
 */
#include "scripts/levels/ExitDoor.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"

#include <memory>
#include <vector>

namespace scripts::levels {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActorPtr;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* OPEN_ANIMATION = "8";
constexpr int MUSIC_CHANNEL = 0;
constexpr double MUSIC_FADE_SECONDS = 1.8;
// The door's own order, not the exits'.
constexpr int CONTROLS[] = {486, 488, 490, 612, 1083, 1085, 1087};
constexpr double LEAVE_SECONDS = 2.0;
constexpr double ENTER_SECONDS = 0.5;

rt::Dynamic leave(Script& self, std::vector<rt::Dynamic>&) {
    LeavePlay::changeScene(static_cast<ActorScript&>(self).actor, [] {
        ScriptScenes::switchScene(ExitDoor::TARGET, ScriptScenes::createFadeOut(LEAVE_SECONDS, 0u),
                                  ScriptScenes::createFadeIn(ENTER_SECONDS, 0u));
    });
    return rt::Dynamic();
}

rt::Dynamic touched(Script& self, std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    SceneActorPtr other = hit ? hit->otherActor.lock() : nullptr;
    // An empty argument list or an expired actor ends up as null, which isPlayer rejects. Testing
    // for a transition before changing anything leaves the player in play, so a later contact can
    // still use the door.
    if (!LeavePlay::isPlayer(other) || ScriptScenes::isTransitioning()) return rt::Dynamic();
    auto& script = static_cast<ActorScript&>(self);
    ScriptActors::recycleActor(other);
    if (auto door = std::dynamic_pointer_cast<Actor>(script.actor)) door->setAnimation(OPEN_ANIMATION);
    ScriptSound::fadeOutSoundOnChannel(MUSIC_CHANNEL, MUSIC_FADE_SECONDS);
    for (int type : CONTROLS) LeavePlay::recycleAll({type});
    // Unguarded (false), unlike the touch listener: with the player already recycled, the change
    // must still happen if the script gets disabled during the delay.
    Script::runLater(ExitDoor::SWITCH_DELAY_MS, std::make_shared<ScriptHandler>("ExitDoor.leave", 1, self, &leave, false), script.actor);
    return rt::Dynamic();
}

}  // namespace

void ExitDoor::start(Script& self, int) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    auto door = std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
    if (door) {
        // Keeps the door's contacts and its delay timer from depending on the door being on
        // screen.
        door->makeAlwaysSimulate(true);
        door->moveToBottom();
    }
    self.addCollisionListener(door, std::make_shared<ScriptHandler>("ExitDoor.touched", 2, self, &touched, true));
}

}  // namespace scripts::levels
