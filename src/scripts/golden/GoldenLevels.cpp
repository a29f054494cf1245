/*
 * Starts a level by walking a table of scene, region and reaction and attaching listeners for the
 * rows of that scene. listen turns a row into one or two region listeners, whose handlers take the
 * crossing actor from their first argument. The handlers defined here check its type or group
 * before they shout to it or recycle it, while the kill reaction borrows its handler from
 * ExitRegions. Two scene numbers get one extra step each once the listeners are in place.
 */
#include "scripts/golden/GoldenLevels.h"

#include "scripts/levels/ExitRegions.h"
#include "scripts/levels/LevelStart.h"
#include "scripts/levels/Sparkles.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"

#include <iterator>
#include <memory>

namespace scripts::golden {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using support::ScriptHandler;

// Beam is the only reaction that also listens for actors leaving; the others act on entry alone.
enum class Reaction { Beam, Kill, Catch, Remove };

struct Watch {
    int scene;
    // Means something only together with `scene`: region 1 is a beam switch in 71 but a kill
    // region in 68.
    int region;
    Reaction reaction;
};

// In registration order; a beam switch listens on entering, then leaving.
constexpr Watch watches[] = {
    {71, 1, Reaction::Beam}, {71, 2, Reaction::Beam}, {71, 3, Reaction::Beam},
    {71, 4, Reaction::Beam}, {71, 5, Reaction::Beam}, {71, 6, Reaction::Beam},
    {64, 1, Reaction::Beam}, {64, 2, Reaction::Beam}, {64, 3, Reaction::Beam},
    {64, 7, Reaction::Beam}, {64, 5, Reaction::Beam}, {64, 6, Reaction::Beam},
    {61, 0, Reaction::Kill}, {61, 1, Reaction::Beam}, {61, 2, Reaction::Beam},
    {61, 3, Reaction::Beam}, {61, 4, Reaction::Beam}, {61, 5, Reaction::Beam},
    {61, 6, Reaction::Beam},
    {65, 0, Reaction::Kill}, {65, 1, Reaction::Beam}, {65, 2, Reaction::Beam},
    {65, 3, Reaction::Beam}, {65, 4, Reaction::Beam}, {65, 5, Reaction::Beam},
    {65, 6, Reaction::Beam},
    {68, 0, Reaction::Kill}, {68, 1, Reaction::Kill}, {68, 2, Reaction::Kill},
    {68, 3, Reaction::Kill},
    {70, 0, Reaction::Catch},
    {69, 0, Reaction::Remove},
};

constexpr int RESETS_DEATHS = 63;
constexpr int TURNS_PLAYER_LEFT = 72;

// Gives null for an empty argument list or a party that is not an Actor, so callers must test the
// result.
std::shared_ptr<Actor> entering(const std::vector<rt::Dynamic>& args) {
    return args.empty() ? nullptr : std::dynamic_pointer_cast<Actor>(args[0].as<com::tessary::engine::SceneActor>());
}

// The type-or-group test of generated handlers: `wanted` (a type or a
// group) against the actor's type, then its group.
bool is(const Actor& actor, const rt::Dynamic& wanted) {
    // A null `wanted` is refused first, so a failed type or group lookup cannot match an actor
    // that has a null type or group itself.
    return !wanted.isNull() && ScriptActors::sameAsAny(wanted, rt::Dynamic(actor.getType()), rt::Dynamic(actor.getGroup()));
}

// Shared by the shot and spawner handlers; actors of other types cross the region untouched.
void recycleIfOfType(const std::vector<rt::Dynamic>& args, int typeID) {
    auto actor = entering(args);
    if (actor && is(*actor, rt::Dynamic(ScriptActors::getActorType(typeID)))) ScriptActors::recycleActor(actor);
}

void listen(Script& self, const Watch& w) {
    auto region = ScriptActors::getRegion(w.region);
    // Builds each handler with the guard switched on, the trailing true. The lambda holds `self`
    // by reference but is used only during this call.
    auto handler = [&self](const char* name, ScriptHandler::Body body) {
        return std::make_shared<ScriptHandler>(name, 1, self, body, true);
    };
    switch (w.reaction) {
    case Reaction::Beam:
        self.addActorEntersRegionListener(region, handler("GoldenLevels.beamSwitch", &GoldenLevels::beamSwitch));
        // The same handler serves both directions, and each "Beam" flips the emitter's state. An
        // emitter showing the big beam turns small on entering and big again on leaving, so it
        // differs only while inside.
        self.addActorExitsRegionListener(region, handler("GoldenLevels.beamSwitch", &GoldenLevels::beamSwitch));
        break;
    case Reaction::Kill:
        self.addActorEntersRegionListener(region, handler("GoldenLevels.kill", &levels::ExitRegions::killEntered));
        break;
    case Reaction::Catch:
        self.addActorEntersRegionListener(region, handler("GoldenLevels.catchShot", &GoldenLevels::catchShot));
        break;
    case Reaction::Remove:
        self.addActorEntersRegionListener(region, handler("GoldenLevels.removeSpawner", &GoldenLevels::removeSpawner));
        break;
    }
}

}  // namespace

void GoldenLevels::start(Script& self, int sceneID) {
    levels::Sparkles::startSpawning();
    // Does not stop at a match, since a scene may have many rows. Scene 61 has one kill region and
    // six beam switches, which makes 1 + 6 * 2 = 13 listeners.
    for (const Watch& w : watches) {
        if (w.scene == sceneID) listen(self, w);
    }
    if (sceneID == TURNS_PLAYER_LEFT) {
        support::LiveActors::ofType(PLAYER, [](const com::tessary::engine::SceneActorPtr& a) {
            // The cast skips a live actor of this type that is not an Actor.
            if (auto player = std::dynamic_pointer_cast<Actor>(a)) player->setAnimation("Idle L");
        });
    }
    if (sceneID == RESETS_DEATHS) levels::LevelStart::resetDeathCounter(self, sceneID);
}

rt::Dynamic GoldenLevels::beamSwitch(Script&, std::vector<rt::Dynamic>& args) {
    auto actor = entering(args);
    // Past the short-text size: made once, not at every crossing.
    static const std::string beam = "_customEvent_Beam";
    // Emitters outside the group cross without effect, so a new beam type must belong to group 9
    // to be switched.
    if (actor && is(*actor, rt::Dynamic(ScriptActors::getActorGroup(BEAM_GROUP)))) actor->shout(beam, nullptr);
    return rt::Dynamic();
}

// Wired to region 0 of scene 70. Other scenes need their own Catch row to stop shots this way.
rt::Dynamic GoldenLevels::catchShot(Script&, std::vector<rt::Dynamic>& args) {
    recycleIfOfType(args, SHOT);
    return rt::Dynamic();
}

rt::Dynamic GoldenLevels::removeSpawner(Script&, std::vector<rt::Dynamic>& args) {
    recycleIfOfType(args, SPAWNER);
    return rt::Dynamic();
}

}  // namespace scripts::golden
