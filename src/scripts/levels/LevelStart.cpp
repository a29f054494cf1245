/*
 * Does one-shot scene setup through global state: the live actors of the player type, the engine's
 * camera, the game attributes and the numbered sound channels. The routines meet only in the "Time
 * Trial Mode" attribute, which holding the camera still sets to 0 and the death counter reset
 * reads. None of them uses its Script argument.
 */
#include "scripts/levels/LevelStart.h"

#include "scripts/support/LiveActors.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"

#include <memory>

namespace scripts::levels {

namespace {

using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptSound;

// The loop a scene starts on channel 0 when its camera is held still.
struct StillCamera {
    int scene;
    int loopSound;  // -1: none
};
// Scene 1 finds its row, but -1 fails the test for a sound number of 0 or more, so it stays
// silent; scene 74 loops sound 1191.
constexpr StillCamera stillCameras[] = {{1, -1}, {74, 1191}};

}  // namespace

void LevelStart::holdCameraStill(com::tessary::behavior::Script&, int sceneID) {
    support::LiveActors::ofType(PLAYER, [](const com::tessary::engine::SceneActorPtr& actor) {
        if (auto player = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) player->disableBehavior("Camera Follow Player");
    });
    if (auto e = com::tessary::behavior::Script::liveEngine()) {
        using com::tessary::behavior::ScriptScenes;
        // Dividing by 2.0 keeps the half pixel of an odd size: a scene 481 wide gives 240.5.
        e->moveCamera(ScriptScenes::getSceneWidth() / 2.0, ScriptScenes::getSceneHeight() / 2.0);
    }
    ScriptSaving::setGameAttribute("Time Trial Mode", rt::Dynamic(0));
    for (const StillCamera& row : stillCameras) {
        if (row.scene == sceneID && row.loopSound >= 0) ScriptSound::loopSoundOnChannel(ScriptSound::getSound(row.loopSound), 0);
    }
}

void LevelStart::resetDeathCounter(com::tessary::behavior::Script&, int) {
    const rt::Dynamic mode = ScriptSaving::getGameAttribute("Time Trial Mode");
    // A missing attribute counts as no time trial, so null and 0 both reset the counter, while a
    // mode of 1 leaves it as it is.
    if (mode.isNull() || mode.toFloat() == 0) ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(0));
}

void LevelStart::pauseEffectChannels(com::tessary::behavior::Script&, int) {
    ScriptSound::pauseSoundOnChannel(2);
    ScriptSound::pauseSoundOnChannel(3);
}

}  // namespace scripts::levels
