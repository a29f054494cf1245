/*
 * Ends levels from one table: start finds the scene's row and registers the handler instantiated
 * for it, plus the extra regions that scenes 67 and 37 need. An exit marks the script's
 * _LevelCompleted field, swaps the player for an optional pose actor, clears the controls, and
 * then either reloads the level or switches scene with music. Whatever happens later hangs on the
 * scene, not on the player, who has been recycled by then.
 */
#include "scripts/levels/ExitRegions.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/levels/Sparkles.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scripts::levels {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActor;
using com::tessary::engine::SceneActorPtr;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.levels.ExitRegions";

// One level's exit. The velocities count only when poseMoves is set, and colour is used for both
// the fade out and the fade in. Scene 9, for instance, shows "Run R" moving at (6, 6) and leads to
// scene 28.
struct Exit {
    int scene;
    int region;
    const char* pose;  // null: no pose actor
    bool poseMoves;
    double poseXVelocity;
    double poseYVelocity;
    int target;
    std::uint32_t colour;
    int loop;
};
// start stops at the first row with a matching scene, so a scene can have only one row. A row's
// position also selects its handler in exitHandlers.
constexpr Exit exits[] = {
    {9, 0, "Run R", true, 6, 6, 28, 0x1B2821, 648},
    {37, 1, "Fall L", false, 0, 0, 41, 0x1A2529, 768},
    {50, 0, nullptr, false, 0, 0, 55, 0x231515, 874},
    {67, 0, nullptr, false, 0, 0, 72, 0x292018, 990},
};

// The on-screen control set, in the order an exit clears it.
constexpr int CONTROLS[] = {612, 486, 488, 490, 1083, 1085, 1087};
// Used in scene 67 only, where region 0 is the exit.
constexpr int KILL_REGIONS[] = {1, 2, 3};
// Used in scene 37 only, where the exit is region 1.
constexpr int PLATFORM_DROP_REGION = 0;
// The loop comes in under the 2 s fade, replacing the jingle.
constexpr int LOOP_DELAY_MS = 1900;
constexpr double LEAVE_SECONDS = 2.0;
constexpr double ENTER_SECONDS = 0.4;
constexpr double TRIAL_LEAVE_SECONDS = 0.6;
constexpr double TRIAL_ENTER_SECONDS = 0.4;

SceneActorPtr entering(std::vector<rt::Dynamic>& args) { return args.empty() ? nullptr : args[0].as<SceneActor>(); }

template <std::size_t Row>
rt::Dynamic startLoop(std::vector<rt::Dynamic>&) {
    // Channel 0 is also the jingle's channel, which is how the loop takes over from it.
    ScriptSound::loopSoundOnChannel(ScriptSound::getSound(exits[Row].loop), 0);
    return rt::Dynamic();
}

template <std::size_t Row>
rt::Dynamic exitEntered(Script& self, std::vector<rt::Dynamic>& args) {
    const Exit& exit = exits[Row];
    SceneActorPtr actor = entering(args);
    if (!LeavePlay::isPlayer(actor)) return rt::Dynamic();
    // The field is set before any other step, so a second entry, or another player entering, finds
    // it true and does nothing.
    if (self.getFieldByName("_LevelCompleted").toBool()) return rt::Dynamic();
    self.setFieldByName("_LevelCompleted", rt::Dynamic(true));

    if (auto region = ScriptActors::getRegion(exit.region)) ScriptActors::removeRegion(region->ID);
    if (exit.pose) {
        // Cannot be null: isPlayer has already made the same cast successfully.
        auto player = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
        const std::string who = "SceneEvents_" + std::to_string(exit.scene);
        // Must come before the player is recycled, because the pose takes over the player's
        // position. If no pose is made, the exit still goes on without one.
        if (auto pose = LeavePlay::create(who, ExitRegions::POSE, player->getX(), player->getY(), Script::FRONT)) {
            pose->setAnimation(exit.pose);
            if (exit.poseMoves) {
                pose->setXVelocity(exit.poseXVelocity);
                pose->setYVelocity(exit.poseYVelocity);
            }
        }
    }
    ScriptActors::recycleActor(actor);
    for (int type : CONTROLS) LeavePlay::recycleAll({type});

    // The player is gone: a change asked for while the level fades in
    // waits for the fade (a scene timer, so it goes with the scene).
    const rt::Dynamic mode = ScriptSaving::getGameAttribute("Time Trial Mode");
    // An attribute that is unset or 0 means normal play. The time trial branch returns early, so a
    // reload gets neither the jingle nor the loop.
    if (!mode.isNull() && mode.toFloat() > 0) {
        LeavePlay::changeScene(nullptr, [] {
            ScriptScenes::reloadCurrentScene(ScriptScenes::createFadeOut(TRIAL_LEAVE_SECONDS, 0u),
                                             ScriptScenes::createFadeIn(TRIAL_ENTER_SECONDS, 0u));
        });
        return rt::Dynamic();
    }
    // Target and colour are captured by value because the change may run after this handler has
    // returned.
    LeavePlay::changeScene(nullptr, [target = exit.target, colour = exit.colour] {
        ScriptScenes::switchScene(target, ScriptScenes::createFadeOut(LEAVE_SECONDS, colour), ScriptScenes::createFadeIn(ENTER_SECONDS, colour));
    });
    // The sounds are not part of the deferred change: if the level is still fading in, the jingle
    // and the loop's timer start now while the switch waits.
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(ExitRegions::JINGLE), 0);
    // This scene timer is lost once the scene is left, so its delay must stay below the fade out:
    // 1900 ms against 2000 ms leaves 100 ms.
    Script::runLater(LOOP_DELAY_MS, rt::makeFunction("ExitRegions.loop", 1, &startLoop<Row>), nullptr);
    return rt::Dynamic();
}

constexpr ScriptHandler::Body exitHandlers[] = {&exitEntered<0>, &exitEntered<1>, &exitEntered<2>, &exitEntered<3>};
// Catches a missing handler but not a wrong order: entry n has to be exitEntered<n>.
static_assert(std::size(exitHandlers) == std::size(exits));

rt::Dynamic platformDropEntered(Script&, std::vector<rt::Dynamic>& args) {
    SceneActorPtr actor = entering(args);
    SceneActorPtr dropper = ScriptActors::getActor(ExitRegions::PLATFORM_DROPPER);
    // The null test matters when the placed actor is missing as well: two nulls would compare
    // equal and drop the platforms.
    if (!actor || actor != dropper) return rt::Dynamic();
    support::LiveActors::ofType(ExitRegions::PLATFORM, [](const SceneActorPtr& p) {
        auto platform = std::dynamic_pointer_cast<com::tessary::models::Actor>(p);
        if (!platform) return;
        platform->disableBehavior("One Way Platform");
        platform->setAnimation("3");
        // Removed from inside the walk, so with no live platform the region stays and can trigger
        // again.
        if (auto region = ScriptActors::getRegion(PLATFORM_DROP_REGION)) ScriptActors::removeRegion(region->ID);
    });
    return rt::Dynamic();
}

// Passing true registers the handler guarded, so a disabled script ignores the entry.
void onEntering(Script& self, int region, const char* name, ScriptHandler::Body body) {
    self.addActorEntersRegionListener(ScriptActors::getRegion(region),
                                      std::make_shared<ScriptHandler>(name, 1, self, body, true));
}

}  // namespace

rt::Dynamic ExitRegions::killEntered(Script&, std::vector<rt::Dynamic>& args) {
    SceneActorPtr actor = entering(args);
    // isPlayer is false for null, so it has to be tested before isAlive is called.
    if (!LeavePlay::isPlayer(actor) || !actor->isAlive()) return rt::Dynamic();
    if (auto player = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) player->shout("_customEvent_KillPlayer", nullptr);
    return rt::Dynamic();
}

// For scene 37 the search stops at row 1, registers the platform drop on region 0 and
// exitEntered<1> on region 1, then returns. A scene without a row registers nothing and only
// leaves a trace.
void ExitRegions::start(Script& self, int sceneID) {
    for (std::size_t row = 0; row < std::size(exits); ++row) {
        const Exit& exit = exits[row];
        if (exit.scene != sceneID) continue;
        if (sceneID == 67) {
            Sparkles::startSpawning();
            for (int region : KILL_REGIONS) onEntering(self, region, "ExitRegions.kill", &ExitRegions::killEntered);
        }
        if (sceneID == 37) onEntering(self, PLATFORM_DROP_REGION, "ExitRegions.platformDrop", &platformDropEntered);
        onEntering(self, exit.region, "ExitRegions.exit", exitHandlers[row]);
        return;
    }
    RT_TRACE(kClass, "Scene " + std::to_string(sceneID) + " has no exit region.");
}

}  // namespace scripts::levels
