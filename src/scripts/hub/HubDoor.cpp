/*
 * Plays the door opening as a relay of scene timers, each stage starting the next. The player is
 * swapped for a double and a focus marker, the marker travels to the door and back, and a new
 * player is placed at the double's position. The player's x is kept on the hub object for the way
 * back, and the timers reach that object through a weak pointer. opensFor must have agreed before
 * open is called.
 */
#include "scripts/hub/HubDoor.h"

#include "scripts/generated/SceneEvents_73.h"
#include "scripts/hub/HubCast.h"
#include "scripts/story/ProgressMark.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/GameAttributes.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"

#include <memory>

namespace scripts::hub {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using story::StoryActors;
using story::Timeline;
using V = story::StoryVerbs;
using Bound = const Timeline::ActorPtr&;
using WeakHub = std::weak_ptr<rt::Object>;

constexpr double DOOR_X = 832, FOCUS_Y = 112;
constexpr double FOCUS_SECONDS = 2.0;

// Bound to the door: a step every 500 ms after "2".
const Timeline::Chain& doorSteps() {
    auto step = [](const char* animation) {
        // The animation name is captured by value because the step runs long after this lambda has
        // returned.
        return Timeline::Step{500, [animation](Bound door) {
                                  V::anim(door, animation);
                                  V::play(HubDoor::DOOR_SOUND, HubDoor::DOOR_CHANNEL);
                              }};
    };
    static const Timeline::Chain steps = Timeline::chain({step("3"), step("4"), step("5"), step("6"), step("7")});
    return steps;
}

void givePlayerBack() {
    // Controls the player has chosen to hide stay hidden after the sequence.
    if (!support::GameAttributes::isSet("Hide Controls")) HubCast::showControls(true);
    story::ProgressMark::markOnce(HubDoor::OPENED);
    Timeline::forEachHero([](Bound pose) {
        // The new player takes its place from the double, so it must be created before the double
        // is recycled.
        HubCast::placePlayer(HubCast::rounded(pose->getX()), HubCast::rounded(pose->getY()));
        ScriptActors::recycleActor(pose);
    });
    // Releases the directions, so none still counts as held when the new player takes over.
    for (const char* control : {"Right", "Left", "Up"}) com::tessary::behavior::ScriptInput::simulateKeyRelease(control);
}

void comeBack(const WeakHub& weak) {
    Timeline::forEachHero([](Bound pose) { V::anim(pose, "Idle R"); });
    auto hub = std::static_pointer_cast<SceneEvents_73>(weak.lock());
    // If the scene object is gone, 0 stands in for the saved position.
    const double playerX = hub ? hub->_PlayerX : 0;
    StoryActors::eachLive(HubCast::FOCUS, [playerX](Bound focus) {
        V::move(focus, playerX, FOCUS_Y, FOCUS_SECONDS);
        // The marker goes when its 2.0 s move ends, and the player follows 500 ms later, at 2500
        // ms.
        Timeline::later(2000, [focus] { ScriptActors::recycleActor(focus); });
    });
    Timeline::later(2500, givePlayerBack);
}

void shakeAndOpen(const WeakHub& weak) {
    V::shake(0.01, 3.5);
    Timeline::forEachHero([](Bound pose) {
        V::anim(pose, "Shock R");
        V::jolt(pose);
    });
    StoryActors::eachLive(HubCast::DOOR, [&weak](Bound door) {
        V::anim(door, "2");
        V::play(HubDoor::DOOR_SOUND, HubDoor::DOOR_CHANNEL);
        Timeline::play(doorSteps(), door);
        // Animation "7" comes at 2500 ms and the shake lasts 3.5 s, so both are over before the
        // way back starts at 4000 ms.
        Timeline::later(4000, [weak] { comeBack(weak); });
    });
}

}  // namespace

bool HubDoor::opensFor(const SceneEvents_73& hub, bool isPlayer) {
    if (!isPlayer) return false;
    for (int mark : TREASURES)
        if (!support::GameAttributes::hasCompleted(mark)) return false;
    return !hub._Triggered;
}

void HubDoor::open(SceneEvents_73& hub) {
    // Set before any timer starts, so entering the region again during the sequence makes opensFor
    // return false.
    hub._Triggered = true;
    if (auto region = ScriptActors::getRegion(TRIGGER_REGION)) ScriptActors::removeRegion(region->ID);
    HubCast::showControls(false);
    StoryActors::eachLive(HubCast::PLAYER, [&hub](Bound player) {
        const double x = HubCast::rounded(player->getX()), y = HubCast::rounded(player->getY());
        HubCast::create(HubCast::FOCUS, x, y, Script::FRONT);
        auto pose = HubCast::create(HubCast::POSE, x, y, Script::FRONT);
        // Kept for comeBack, which runs when this player no longer exists; without a double the
        // player's own x serves.
        hub._PlayerX = pose ? HubCast::rounded(pose->getX()) : x;
        ScriptActors::recycleActor(player);
    });
    com::tessary::behavior::ScriptSound::fadeOutSoundOnChannel(0, 2.0);
    const WeakHub weak = hub.weak_from_this();
    // From the call of open, the marker leaves at 1000 ms and arrives at 3000, the door starts at
    // 4000, the way back at 8000 and the player returns at 10500.
    Timeline::later(1000, [weak] {
        StoryActors::eachLive(HubCast::FOCUS, [](Bound focus) { V::move(focus, DOOR_X, FOCUS_Y, FOCUS_SECONDS); });
        Timeline::later(3000, [weak] { shakeAndOpen(weak); });
    });
}

}  // namespace scripts::hub
