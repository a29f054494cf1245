// A timer on the sample content: the sample's exit behaviour is replaced by
// a test scene behaviour whose init starts a timer, and the moving
// platform's behaviour by a test actor behaviour that traces a custom
// event. The engine runs the sample's first scene on a fixed clock; the
// trace appears once the timer's steps have run.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "support/ContentFolder.h"
#include "support/engine/WindowInputRig.h"

#include "SampleEngine.h"

#include <gtest/gtest.h>

namespace sample_timer_test {

namespace {

using namespace com::tessary;
using rt::Dynamic;

// 250 ms after init, shouts "_customEvent_Alarm" to every actor that has
// the "Moving Platform" behaviour.
class AlarmScene : public behavior::SceneScript {
public:
    AlarmScene(int, const Dynamic&) {}
    void init() override {
        runLater(250, rt::makeClosure("alarm", 1, [](std::vector<Dynamic>&) {
                     auto e = Script::liveEngine();
                     if (!e) return Dynamic();
                     for (const auto& a : e->allActors->values())
                         if (a && a->behaviors && a->behaviors->hasBehavior("Moving Platform")) a->behaviors->call("_customEvent_Alarm", nullptr);
                     return Dynamic();
                 }),
                 nullptr);
    }
};

class AlarmListener : public behavior::ActorScript {
public:
    AlarmListener(int, engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) {}
    void _customEvent_Alarm() { RT_TRACE("scripts.AlarmListener", "alarm heard by actor " + std::to_string(actor->ID)); }
};

const bool registered = rt::ClassBuilder<AlarmScene>("test.level.AlarmScene", "com.tessary.behavior.SceneScript")
                            .constructor<int, Dynamic>()
                            .done() &&
                        rt::ClassBuilder<AlarmListener>("test.level.AlarmListener", "com.tessary.behavior.ActorScript")
                            .constructor<int, engine::SceneActorPtr, Dynamic>()
                            .method<&AlarmListener::_customEvent_Alarm>("_customEvent_Alarm")
                            .done();

TEST(SampleTimer, ATimerStartedInASceneBehavioursInitShoutsToAnActorAfterItsSteps) {
    auto game = testsupport::ContentFolder::sampleGame([](std::string& description) {
        for (auto [from, to] : {std::pair<std::string, std::string>{"\"scripts.sample.Exit\"", "\"test.level.AlarmScene\""},
                                {"\"scripts.sample.MovingPlatform\"", "\"test.level.AlarmListener\""}})
            description.replace(description.find(from), from.size(), to);
    });
    game->useAsContent();
    testsupport::WindowInputRig rig({}, &testsupport::runGameContent);
    ASSERT_EQ(rig.harness->engine->scene->ID, 0);
    rt::TraceCapture traces;
    int steps = 0;
    auto heard = [&traces] {
        for (const std::string& t : traces.texts())
            if (t.rfind("alarm heard by actor ", 0) == 0) return true;
        return false;
    };
    while (!heard() && steps < 100) {
        rig.step();
        ++steps;
    }
    EXPECT_TRUE(heard());
    // 250 ms: the timer runs in the 25th step.
    EXPECT_EQ(steps, 25);
    rig.harness->engine.reset();
    testsupport::ContentFolder::dropContent();
}

}  // namespace

}  // namespace sample_timer_test
