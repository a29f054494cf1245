/*
 * Points the live engine's camera at the middle of the scene; multiplying by 0.5 keeps the half,
 * so a width of 641 gives 320.5.
 */
#include "scripts/support/SceneCamera.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptScenes.h"

namespace scripts::support {

void SceneCamera::centre() {
    using com::tessary::behavior::ScriptScenes;
    if (auto e = com::tessary::behavior::Script::liveEngine()) {
        e->moveCamera(ScriptScenes::getSceneWidth() * 0.5, ScriptScenes::getSceneHeight() * 0.5);
    }
}

}  // namespace scripts::support
