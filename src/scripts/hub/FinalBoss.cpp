/*
 * Prepares the boss scene in one pass and leaves the rest to two callbacks. A timer shouts the
 * shake event that sets the fight going, and a region listener shouts the win event when the
 * player arrives. _LevelCompleted is the state that keeps the win from being announced twice.
 */
#include "scripts/generated/SceneEvents_76.h"

#include "scripts/story/StoryActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"

// The final boss scene: what earlier scenes left running is stopped, the
// scene's functions start the fight 100 ms in, and the player reaching
// the goal region wins once.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::engine::SceneActor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.SceneEvents_76";

constexpr int RISING_ACTOR = 2;
constexpr double RISING_SPEED = -2.3;
// Channel 0 is not listed, so whatever plays there carries on.
constexpr int PAUSED_CHANNELS[] = {1, 2, 3};
constexpr int DOOR = 997;
constexpr int PLAYER = 473;
constexpr int GOAL_REGION = 0;
constexpr int FIGHT_DELAY_MS = 100;

}  // namespace

void SceneEvents_76::init() {
    // The cast gives null both for a missing actor and for one that is no Actor; either way the
    // scene goes on without the rise and leaves a trace.
    if (auto rising = std::dynamic_pointer_cast<com::tessary::models::Actor>(ScriptActors::getActor(RISING_ACTOR)))
        rising->setYVelocity(RISING_SPEED);
    else
        RT_TRACE(kClass, "Scene 76 has no actor " + std::to_string(RISING_ACTOR) + "; nothing rises");
    for (int channel : PAUSED_CHANNELS) com::tessary::behavior::ScriptSound::pauseSoundOnChannel(channel);
    com::tessary::behavior::ScriptCamera::stopShakingScreen();
    story::StoryActors::eachLive(DOOR, [](const story::StoryActors::ActorPtr& door) { door->setAnimation("9"); });
    // The shout waits 100 ms, so it goes out after init has finished, with the goal listener
    // already in place.
    runLater(FIGHT_DELAY_MS, ScriptHandler::timer<&SceneEvents_76::startFight>(*this, "FinalBoss.startFight"), nullptr);
    addActorEntersRegionListener(ScriptActors::getRegion(GOAL_REGION),
                                 ScriptHandler::listener<&SceneEvents_76::goalReached>(*this, "FinalBoss.goalReached", 1));
}

rt::Dynamic SceneEvents_76::startFight(std::vector<rt::Dynamic>&) {
    shoutToScene("_customEvent_Shake", rt::Array::make());
    return rt::Dynamic();
}

rt::Dynamic SceneEvents_76::goalReached(std::vector<rt::Dynamic>& args) {
    auto actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(args.empty() ? nullptr : args[0].as<SceneActor>());
    if (!actor) return rt::Dynamic();
    // The player's type against the entering actor's type and its group.
    const rt::Dynamic player(ScriptActors::getActorType(PLAYER));
    // A match on either the type or the group is enough to count as the player.
    if (!ScriptActors::sameAsAny(player, rt::Dynamic(actor->getType()), rt::Dynamic(actor->getGroup()))) return rt::Dynamic();
    if (_LevelCompleted) return rt::Dynamic();
    // Set before the shout, so a further entry reported while the win is being handled stops at
    // the test above. Testing the player first keeps other actors from using up the win.
    _LevelCompleted = true;
    ScriptActors::removeRegion(GOAL_REGION);
    shoutToScene("_customEvent_FinalBossWin", rt::Array::make());
    return rt::Dynamic();
}

}  // namespace scripts
