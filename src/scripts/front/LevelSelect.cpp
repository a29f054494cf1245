/*
 * Prepares a level select in a fixed order: camera, then the extras listed for the scene in
 * members, then the attributes of a timed run. A scene without a row gets no extras but still has
 * its camera centred and its counters reset.
 */
#include "scripts/front/LevelSelect.h"

#include "scripts/front/FrontActors.h"
#include "scripts/front/Sparkles.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/SceneCamera.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSaving.h"

namespace scripts::front {

namespace {

using com::tessary::behavior::Script;

struct Member {
    int scene;
    int secretMarker;  // 0: the world has no secret treasure
    int secretType;
    bool sparkles;
};
constexpr Member members[] = {
    {23, 201, 646, false}, {30, 202, 665, false}, {46, 203, 667, false}, {62, 204, 669, true}, {96, 0, 0, false},
};

}  // namespace

void LevelSelect::start(Script&, int sceneID) {
    using com::tessary::behavior::ScriptSaving;
    support::SceneCamera::centre();
    for (const Member& m : members) {
        if (m.scene != sceneID) continue;
        // Marker 0 is tested first, so scene 96 skips the lookup; for scene 23 type 646 appears
        // only once 201 is completed.
        if (m.secretMarker != 0 && support::GameAttributes::hasCompleted(m.secretMarker)) {
            FrontActors::create(m.secretType, 272, 131, Script::FRONT);
        }
        if (m.sparkles) Sparkles::start(302);
    }
    ScriptSaving::setGameAttribute("Time Trial Mode", rt::Dynamic(0));
    ScriptSaving::setGameAttribute("Time Counter", rt::Dynamic(0));
    ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(0));
}

}  // namespace scripts::front
