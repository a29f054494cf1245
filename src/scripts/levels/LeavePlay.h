#pragma once
// What the ways out of play share: the player test, clearing a list of
// actor types, actors made by a script that go on only when they exist,
// the death count, and a scene change asked for by an actor that has
// already taken the player out of play.

#include "com/tessary/engine/SceneActor.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace com::tessary::models {
class Actor;
}

namespace scripts::levels {

class LeavePlay {
public:
    LeavePlay() = delete;

    // An actor of the Players group.
    static bool isPlayer(const com::tessary::engine::SceneActorPtr& actor);
    // Every live actor of each type, type by type in the order given.
    static void recycleAll(std::initializer_list<int> actorTypeIDs);
    // A recycled actor of the type on the layer order; null, with a trace
    // naming `script`, when the content has no such type.
    static std::shared_ptr<com::tessary::models::Actor> create(const std::string& script, int actorTypeID, double x, double y, int layerOrder);

    // One more death, up to 999; a value that is not a number (a damaged
    // save) counts as 0 and is traced (player/DeathCounter, named `script`).
    static void countDeath(const std::string& script);

    // Runs `change` (a switch or a reload) now, unless an entering
    // transition runs: the engine would drop it and leave the scene without
    // a player for good, so it is run once that transition has ended. The
    // wait is tied to `owner`: recycling it cancels the change (a null
    // owner: a scene script's, the wait goes with the scene). During a
    // leaving transition it runs now and the engine drops it, as that
    // transition leaves the scene anyway.
    static void changeScene(const com::tessary::engine::SceneActorPtr& owner, std::function<void()> change);

    static constexpr int PLAYERS_GROUP = 0;
};

}  // namespace scripts::levels
