#include "scripts/sample/SampleScripts.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "scripts/levels/LeavePlay.h"

namespace scripts::sample {

std::shared_ptr<com::tessary::engine::SceneRegion> SampleScripts::regionNamed(const std::string& name) {
    auto e = com::tessary::behavior::Script::liveEngine();
    if (!e || !e->getRegions()) return nullptr;
    for (const auto& actor : e->getRegions()->values()) {
        auto region = std::dynamic_pointer_cast<com::tessary::engine::SceneRegion>(actor);
        if (region && region->name == name) return region;
    }
    return nullptr;
}

bool SampleScripts::isPlayer(const com::tessary::engine::SceneActorPtr& actor) {
    return actor && actor->behaviors && actor->behaviors->hasBehavior(PLAYER_BEHAVIOR);
}

void SampleScripts::switchWithFade(int sceneID) {
    using com::tessary::behavior::ScriptScenes;
    // Asked for while the scene still fades in, the engine would drop it
    // (a fallen player already recycled, nothing would reload); it waits,
    // as a timer of the scene, for the fade to end.
    levels::LeavePlay::changeScene(nullptr, [sceneID] {
        if (auto e = com::tessary::behavior::Script::liveEngine())
            e->switchScene(sceneID, ScriptScenes::createFadeOut(FADE_SECONDS, std::nullopt),
                           ScriptScenes::createFadeIn(FADE_SECONDS, std::nullopt));
    });
}

}  // namespace scripts::sample
