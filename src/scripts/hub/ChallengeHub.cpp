/*
 * Sets the hub up from the saved marks and then waits for actors to enter its regions. The marks
 * decide one of three starts: door already open, ordinary entry, or introduction, and in the last
 * case no player is placed here. Region callbacks take the entering actor from their first
 * argument; the exits share one leaving routine, which _LevelCompleted limits to a single run,
 * while the door trigger hands over to HubDoor. The custom events pass the introduction's stages
 * on to HubIntro.
 */
#include "scripts/generated/SceneEvents_73.h"

#include "scripts/hub/HubCast.h"
#include "scripts/hub/HubDoor.h"
#include "scripts/hub/HubIntro.h"
#include "scripts/hub/HubSparkles.h"
#include "scripts/levels/LeavePlay.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/ScriptHandler.h"
#include "scripts/treasures/Achievements.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"

// The challenge hub: its music and sparkles, a trophy for each secret
// treasure found, the player placed by the marks (or the introduction on
// the first visit), the hall's achievement on every entry, and the region
// listeners: the two exits back to the level select and the door trigger.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActor;
using com::tessary::engine::SceneActorPtr;
using hub::HubCast;
using support::GameAttributes;
using support::ScriptHandler;
using V = story::StoryVerbs;


constexpr int MUSIC = 992;
constexpr int LEAVING_MUSIC = 597;
constexpr int LEVEL_SELECT = 62;
// Region 1, between these two, is the door trigger and belongs to HubDoor.
constexpr int LEFT_EXIT = 0, RIGHT_EXIT = 2;

struct Trophy {
    int mark;
    int type;
    double x, y;
};
// The marks are the same four that HubDoor asks for. With 201 and 203 completed, for example,
// trophies stand at x 760 and 896 and the other two places stay empty.
constexpr Trophy trophies[] = {{201, 646, 760, 115}, {202, 665, 784, 115}, {203, 667, 896, 115}, {204, 669, 920, 115}};

// The order an exit clears the controls in.
constexpr int CONTROLS[] = {612, 486, 488, 490, 1083, 1085, 1087};

// Reads HubDoor's own list, so the start position and the door agree on what counts as all
// treasures.
bool allTreasures() {
    for (int mark : hub::HubDoor::TREASURES)
        if (!GameAttributes::hasCompleted(mark)) return false;
    return true;
}

SceneActorPtr entering(std::vector<rt::Dynamic>& args) { return args.empty() ? nullptr : args[0].as<SceneActor>(); }

rt::Dynamic loopLeavingMusic(std::vector<rt::Dynamic>&) {
    V::loop(LEAVING_MUSIC, 0);
    return rt::Dynamic();
}

}  // namespace

void SceneEvents_73::init() {
    V::loop(MUSIC, 0);
    hub::HubSparkles::startSpawning();
    for (const Trophy& t : trophies)
        if (GameAttributes::hasCompleted(t.mark))
            if (auto trophy = HubCast::create(t.type, t.x, t.y, BACK)) trophy->setAnimation("2");

    // The opened door is tested first because it is the most specific state: by then the treasures
    // are complete too, and the next branch would put the player at the left end.
    if (GameAttributes::hasCompleted(hub::HubDoor::OPENED)) {
        ScriptActors::removeRegion(hub::HubDoor::TRIGGER_REGION);
        story::StoryActors::eachLive(HubCast::DOOR, [](const story::StoryActors::ActorPtr& door) {
            door->setAnimation("7");
            // Placed from inside the door's callback, so this start depends on a live door in the
            // scene.
            if (auto player = HubCast::placePlayer(944, 112)) player->setAnimation("Idle L");
        });
    } else if (GameAttributes::hasCompleted(hub::HubIntro::SEEN) || allTreasures()) {
        // Having all treasures also counts as knowing the hub, so such a save goes past the
        // introduction even without the SEEN mark.
        HubCast::placePlayer(64, 112);
    } else {
        // Reaches _customEvent_Info below, which starts the introduction; its pose double takes
        // the player's part.
        shoutToScene("_customEvent_Info", rt::Array::make());
    }

    treasures::Achievements::grant(treasures::Achievements::HALL_OF_CHALLENGES);

    addActorEntersRegionListener(ScriptActors::getRegion(LEFT_EXIT), ScriptHandler::listener<&SceneEvents_73::leftExit>(*this, "ChallengeHub.leftExit", 1));
    addActorEntersRegionListener(ScriptActors::getRegion(RIGHT_EXIT), ScriptHandler::listener<&SceneEvents_73::rightExit>(*this, "ChallengeHub.rightExit", 1));
    addActorEntersRegionListener(ScriptActors::getRegion(hub::HubDoor::TRIGGER_REGION),
                                 ScriptHandler::listener<&SceneEvents_73::doorReached>(*this, "ChallengeHub.doorReached", 1));
}

rt::Dynamic SceneEvents_73::leftExit(std::vector<rt::Dynamic>& args) {
    leave(entering(args), LEFT_EXIT);
    return rt::Dynamic();
}

rt::Dynamic SceneEvents_73::rightExit(std::vector<rt::Dynamic>& args) {
    leave(entering(args), RIGHT_EXIT);
    return rt::Dynamic();
}

void SceneEvents_73::leave(const SceneActorPtr& actor, int region) {
    // Actors other than players are turned away before the flag is touched, so they cannot use up
    // the one exit.
    if (!levels::LeavePlay::isPlayer(actor) || _LevelCompleted) return;
    _LevelCompleted = true;
    // The save's completion runs before saveGame returns, whatever its
    // outcome (a failure is traced by the save): the player always leaves.
    ScriptSaving::saveGame("mySave", rt::makeClosure("ChallengeHub.saved", 1, [actor, region](std::vector<rt::Dynamic>&) {
                               auto player = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
                               // The position is read before the player is recycled below, because
                               // the running double has to appear on the same spot.
                               const double x = player ? HubCast::rounded(player->getX()) : 0;
                               const double y = player ? HubCast::rounded(player->getY()) : 0;
                               if (auto pose = HubCast::create(HubCast::POSE, x, y, FRONT)) {
                                   const bool left = region == LEFT_EXIT;
                                   pose->setAnimation(left ? "Run L" : "Run R");
                                   V::vel(pose, left ? -6 : 6, 6);
                               }
                               ScriptActors::recycleActor(actor);
                               ScriptActors::removeRegion(region);
                               for (int type : CONTROLS) levels::LeavePlay::recycleAll({type});
                               // This fade on channel 0 ends at 800 ms, so it is over when the
                               // timer below loops the leaving music on that channel at 900 ms.
                               ScriptSound::fadeOutSoundOnChannel(0, 0.8);
                               // The fade out lasts 1000 ms, which leaves the 900 ms timer below
                               // 100 ms to fire while this scene is still there.
                               ScriptScenes::switchScene(LEVEL_SELECT, ScriptScenes::createFadeOut(1.0, ScriptScenes::DEFAULT_COLOR),
                                                         ScriptScenes::createFadeIn(0.4, ScriptScenes::DEFAULT_COLOR));
                               // Comes in under the fade, before the old scene goes.
                               runLater(900, rt::makeFunction("ChallengeHub.leavingMusic", 1, &loopLeavingMusic), nullptr);
                               return rt::Dynamic();
                           }));
}

rt::Dynamic SceneEvents_73::doorReached(std::vector<rt::Dynamic>& args) {
    // opensFor has to be asked on each entry, since the region also reports actors that are not
    // the player and players who still lack a treasure.
    if (hub::HubDoor::opensFor(*this, levels::LeavePlay::isPlayer(entering(args)))) hub::HubDoor::open(*this);
    return rt::Dynamic();
}

void SceneEvents_73::_customEvent_Info() { hub::HubIntro::info(*this); }
void SceneEvents_73::_customEvent_Continue1() { hub::HubIntro::continue1(*this); }
void SceneEvents_73::_customEvent_Continue2() { hub::HubIntro::continue2(); }
void SceneEvents_73::_customEvent_Skip() { hub::HubIntro::skip(); }

}  // namespace scripts
