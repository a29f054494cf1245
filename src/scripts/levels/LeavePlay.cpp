#include "scripts/levels/LeavePlay.h"

#include "scripts/player/DeathCounter.h"
#include "scripts/support/LiveActors.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

namespace scripts::levels {

namespace {
constexpr const char* kClass = "scripts.levels.LeavePlay";
// How often a waiting change looks at the transition: every step. A timer
// started inside a timer's action is counted down once in the same walk,
// so a one-step delay would fire again at once, for ever; two steps make
// it fire in the next walk.
constexpr int WAIT_STEP_MS = 20;

bool entering(com::tessary::Engine& e) { return e.isTransitioning() && !e.isTransitioningOut(); }
}  // namespace

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;

bool LeavePlay::isPlayer(const com::tessary::engine::SceneActorPtr& actor) {
    auto a = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    return a && a->getGroupID() == PLAYERS_GROUP;
}

void LeavePlay::recycleAll(std::initializer_list<int> actorTypeIDs) {
    for (int type : actorTypeIDs) {
        support::LiveActors::ofType(type, [](const com::tessary::engine::SceneActorPtr& actor) { ScriptActors::recycleActor(actor); });
    }
}

std::shared_ptr<com::tessary::models::Actor> LeavePlay::create(const std::string& script, int actorTypeID, double x, double y,
                                                              int layerOrder) {
    auto made = std::dynamic_pointer_cast<com::tessary::models::Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(actorTypeID), x, y, layerOrder));
    if (!made) RT_TRACE(kClass, script + ": no actor of type " + std::to_string(actorTypeID) + " was made; its steps are skipped.");
    return made;
}

void LeavePlay::countDeath(const std::string& script) { player::DeathCounter::count(script); }

namespace {
// Looks again at the next step while the entering transition runs; each
// look is a timer of `owner`, so the wait ends with it.
void changeAfterEntering(const com::tessary::engine::SceneActorPtr& owner, std::shared_ptr<std::function<void()>> change) {
    auto look = rt::makeClosure("LeavePlay.changeScene", 1, [owner = std::weak_ptr(owner), change](std::vector<rt::Dynamic>&) {
        auto e = Script::liveEngine();
        if (!e) return rt::Dynamic();
        if (entering(*e)) {
            changeAfterEntering(owner.lock(), change);
        } else {
            (*change)();
        }
        return rt::Dynamic();
    });
    Script::runLater(WAIT_STEP_MS, look, owner);
}
}  // namespace

void LeavePlay::changeScene(const com::tessary::engine::SceneActorPtr& owner, std::function<void()> change) {
    auto e = Script::liveEngine();
    if (!e) return;
    if (!entering(*e)) {
        change();
        return;
    }
    changeAfterEntering(owner, std::make_shared<std::function<void()>>(std::move(change)));
}

}  // namespace scripts::levels
