#pragma once
// An engine built on doubles, started on scene 1 (2000 x 800 pixels) with a
// 1136 x 640 screen, and driven frame by frame with a manual clock.
// Resets the engine statics when it goes.

#include "com/tessary/Engine.h"
#include "support/engine/EventLog.h"
#include "support/engine/FakeActor.h"
#include "support/engine/FakeContent.h"
#include "support/engine/FakeInput.h"
#include "support/engine/FakeRootSprite.h"
#include "support/engine/FakeStageView.h"
#include "support/engine/ManualLoopTimer.h"
#include "support/engine/RecordingScriptLink.h"
#include "support/engine/RecordingTweens.h"
#include "support/engine/ScriptedRandom.h"

namespace com::tessary::engine {
class ActorFactory;
class DisplayFactory;
class EngineWatcher;
class GameExit;
class RootSprite;
class ScriptLink;
}

namespace testsupport {

class EngineHarness {
public:
    explicit EngineHarness(bool start = true);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    void start();
    // Advances the clock by `ms` and raises one frame.
    void frame(double ms);
    // Adds an actor to the live actors and returns it.
    std::shared_ptr<FakeActor> addActor(int id);

    EventLogPtr log = std::make_shared<EventLog>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    // Null: the real tween library.
    std::shared_ptr<RecordingTweens> tweens = std::make_shared<RecordingTweens>(log);
    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>(log);
    std::shared_ptr<RecordingScriptLink> scripts = std::make_shared<RecordingScriptLink>();
    // When set, the engine writes the script statics through this link
    // instead of `scripts` (the scripts' own link, for scripts that call
    // statics while the first scene loads).
    std::shared_ptr<com::tessary::engine::ScriptLink> customScripts;
    std::shared_ptr<FakeContent> content = std::make_shared<FakeContent>();
    // When set, the engine gets this content instead of `content`.
    std::shared_ptr<com::tessary::engine::GameContent> customContent;
    std::shared_ptr<FakeRootSprite> root = std::make_shared<FakeRootSprite>(1136, 640);
    // When set, the engine is built on these instead of `root` and the
    // recording display doubles.
    std::shared_ptr<com::tessary::engine::RootSprite> customRoot;
    std::shared_ptr<com::tessary::engine::DisplayFactory> customDisplay;
    std::shared_ptr<FakeStageView> stage = std::make_shared<FakeStageView>();
    // When set, the engine runs on this stage and input instead of `stage`
    // and `input` (frame() then raises nothing: the test drives the stage).
    std::shared_ptr<com::tessary::engine::StageView> customStage;
    std::shared_ptr<com::tessary::engine::InputState> customInput;
    // Null: no actor factory.
    std::shared_ptr<com::tessary::engine::ActorFactory> actors;
    // Optional: who watches the run, and how quitting ends it.
    std::shared_ptr<com::tessary::engine::EngineWatcher> watcher;
    std::shared_ptr<com::tessary::engine::GameExit> exit;
    std::shared_ptr<com::tessary::Engine> engine;
};

}  // namespace testsupport
