/*
 * Builds an engine on test doubles and manages the static engine state around it. Construction
 * resets that state, registers two scenes and selects scene 1; a test that passes false can put
 * custom parts in place before it calls start(), which reads them once. Each frame moves the clock
 * before raising the stage event, so the handler sees the new time.
 */
#include "support/engine/EngineHarness.h"

#include "com/tessary/Config.h"
#include "com/tessary/engine/ActorFactory.h"
#include "support/engine/FakeDisplayFactory.h"
#include "support/engine/RecordingAnimations.h"

namespace testsupport {

using com::tessary::Engine;

EngineHarness::EngineHarness(bool startNow) {
    Engine::resetStatics();
    com::tessary::Config::initSceneID = 1;
    content->addScene(1, 2000, 800);
    content->addScene(2, 2000, 800);
    if (startNow) start();
}

EngineHarness::~EngineHarness() {
    // start() may have put customStage here; the reset runs with the harness's own stage back in
    // place.
    Engine::stage = stage;
    Engine::resetStatics();
    com::tessary::Config::initSceneID = 0;
}

void EngineHarness::start() {
    Engine::stage = customStage ? customStage : stage;
    com::tessary::engine::EngineServices s;
    s.timer = clock;
    s.random = random;
    s.tweens = tweens;
    s.input = customInput ? customInput : input;
    s.scripts = customScripts ? customScripts : scripts;
    s.animations = std::make_shared<RecordingAnimations>(log);
    s.display = customDisplay ? customDisplay : std::make_shared<FakeDisplayFactory>(log);
    s.content = customContent ? customContent : content;
    s.actors = actors;
    s.watcher = watcher;
    s.exit = exit;
    engine = Engine::create(customRoot ? customRoot : root, s);
}

void EngineHarness::frame(double ms) {
    clock->advance(ms);
    stage->raise("enterFrame");
}

std::shared_ptr<FakeActor> EngineHarness::addActor(int id) {
    auto a = std::make_shared<FakeActor>(id, log);
    // Needs start() first: engine is null until then.
    engine->allActors->set(id, a);
    return a;
}

}  // namespace testsupport
