#pragma once
// What the sample's behaviours share: finding a scene region by name, telling
// the player apart, and switching scenes behind a fade.

#include "com/tessary/engine/SceneActor.h"

#include <memory>
#include <string>

namespace com::tessary::engine {
class SceneRegion;
}

namespace scripts::sample {

class SampleScripts {
public:
    SampleScripts() = delete;

    // The behaviour every player of the sample carries.
    static constexpr const char* PLAYER_BEHAVIOR = "Walk and Jump";
    // Seconds of each half of the fade around a scene change.
    static constexpr double FADE_SECONDS = 0.3;

    // The first region of the current scene with that name; null when none.
    static std::shared_ptr<com::tessary::engine::SceneRegion> regionNamed(const std::string& name);
    static bool isPlayer(const com::tessary::engine::SceneActorPtr& actor);
    // Fades out into the scene, then in. Asked for while the scene still
    // fades in, it is made once that fade has ended; while a switch is
    // under way the engine ignores it.
    static void switchWithFade(int sceneID);
};

}  // namespace scripts::sample
