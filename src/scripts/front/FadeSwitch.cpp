/*
 * Hands the engine the target and two fades in colour 0, black; the id is not tested here, which
 * is left to the caller.
 */
#include "scripts/front/FadeSwitch.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"

namespace scripts::front {

void FadeSwitch::to(int sceneID, double outSeconds, double inSeconds) {
    using com::tessary::behavior::ScriptScenes;
    ScriptScenes::switchScene(sceneID, ScriptScenes::createFadeOut(outSeconds, 0u), ScriptScenes::createFadeIn(inSeconds, 0u));
}

}  // namespace scripts::front
