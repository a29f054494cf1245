#include "scripts/generated/sample/Exit.h"

#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneRegion.h"
#include "scripts/sample/SampleScripts.h"
#include "scripts/support/ScriptHandler.h"

// The sample's exit, a scene behaviour: the player entering the exit region
// switches to the next scene behind a fade.

namespace scripts::sample {

using support::ScriptHandler;

int Exit::nextSceneID() const {
    auto scene = _NextScene.as<com::tessary::engine::SceneModel>();
    return scene ? scene->ID : _NextScene.toInt();
}

void Exit::init() {
    if (auto region = SampleScripts::regionNamed(_ExitRegion)) {
        addActorEntersRegionListener(region, ScriptHandler::listener<&Exit::entered>(*this, "Exit.entered"));
    }
}

rt::Dynamic Exit::entered(std::vector<rt::Dynamic>& args) {
    auto actor = args.empty() ? nullptr : args[0].as<com::tessary::engine::SceneActor>();
    if (SampleScripts::isPlayer(actor)) SampleScripts::switchWithFade(nextSceneID());
    return rt::Dynamic();
}

}  // namespace scripts::sample
