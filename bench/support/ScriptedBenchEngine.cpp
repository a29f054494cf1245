/*
 * Builds an engine from a bench folder and moves it on by hand. The constructor sets up the
 * configuration, then input, then the services, because the engine is created from all of them;
 * step() then advances the clock that was handed over as the engine's timer.
 */
#include "support/ScriptedBenchEngine.h"

#include "com/tessary/Config.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/statics/InputStatics.h"
#include "com/tessary/models/ActorMaker.h"
#include "engine/BenchGameFolder.h"
#include "engine/BenchRoot.h"
#include "engine/BenchServices.h"

namespace bench {

using namespace com::tessary;

ScriptedBenchEngine::ScriptedBenchEngine(const std::filesystem::path& folder, std::optional<int> physicsMode,
                                         std::optional<int> firstScene, bool stageSized) {
    Config::loadFromString(BenchGameFolder::readText(folder / "game" / "config" / "game-config.json"));
    // The overrides must follow the load, which would otherwise replace them, and come before the
    // engine is created.
    if (physicsMode) Config::physicsMode = *physicsMode;
    if (firstScene) Config::initSceneID = *firstScene;
    Input::resetStatics();
    Input::loadInputConfig();

    engine::EngineServices s = benchServices();
    s.timer = clock;
    s.content = std::make_shared<engine::DataGameContent>();
    s.display = std::make_shared<engine::FrameworkDisplayFactory>();
    s.actors = std::make_shared<models::ActorMaker>();
    s.scripts = std::make_shared<behavior::ScriptEngineLink>();
    s.input = std::make_shared<engine::InputStatics>();
    auto root = stageSized ? std::make_shared<BenchRoot>(Config::stageWidth, Config::stageHeight) : std::make_shared<BenchRoot>();
    engine = Engine::create(root, s);
}

bool ScriptedBenchEngine::loaded(benchmark::State& state, const char* why) const {
    if (engine->scene) return true;
    state.SkipWithError(why);
    return false;
}

void ScriptedBenchEngine::step() {
    // Time left from the last call is dropped, so the spare millisecond of each 11 cannot add up
    // to a second step.
    engine->acc = 0;
    clock->now += 11;
    engine->onUpdate();
}

}  // namespace bench
