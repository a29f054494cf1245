// Scripts on an engine driven step by step: a scene behaviour whose init
// starts a timer that shouts a custom event to an actor's behaviour, and an
// actor script that pushes its actor while a key is held through the
// window's events.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Attribute.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/Input.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Sprite.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/ActorRig.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/WindowInputRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace script_end_to_end_test {

namespace {

using namespace com::tessary::behavior;
using rt::Dynamic;

// "Delay" milliseconds after init, shouts "_customEvent_Alarm" to actor
// "Target".
class AlarmScene : public SceneScript {
public:
    // The constructor body runs after the member initialisers, so what the table applies is not
    // overwritten by their zeros.
    AlarmScene(int, const Dynamic&) { attributes.applyTo(*this); }
    void init() override {
        // The local variable's name already hides the method inside its own initialiser, hence the
        // explicit this. The closure captures this shared pointer and so keeps the script alive
        // for as long as the closure exists.
        auto self = std::static_pointer_cast<AlarmScene>(this->self());
        runLater(_Delay, rt::makeClosure("alarm", 1, [self](std::vector<Dynamic>&) {
                     auto e = Script::liveEngine();
                     // The target is looked up when the timer fires, not in init, so an actor that
                     // is gone by then, or an engine that has been dropped, turns the shout into
                     // nothing.
                     auto target = e ? e->allActors->get(self->_Target) : nullptr;
                     if (target && target->behaviors) target->behaviors->call("_customEvent_Alarm", nullptr);
                     return Dynamic();
                 }),
                 nullptr);
    }
    static const ScriptAttributes attributes;
    double _Delay = 0;
    int _Target = 0;
};
// Each row ties the attribute's name to the field it fills and the value to start from. The first
// test supplies 250 for Delay, so its timing also shows that 1000 was replaced.
const ScriptAttributes AlarmScene::attributes{{"Delay", "_Delay", 1000.0}, {"Target", "_Target", 0}};

class AlarmListener : public ActorScript {
public:
    AlarmListener(int, com::tessary::engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) {}
    // The trace is this script's only effect, and the test reads it to learn that the shout
    // arrived. The method is called by its string name, so it must match both the registration and
    // the name AlarmScene sends.
    void _customEvent_Alarm() { RT_TRACE("scripts.AlarmListener", "alarm heard by actor " + std::to_string(actor->ID)); }
};

// Pushes its actor right while "Right" is held and stops it otherwise.
class PushWhileRight : public ActorScript {
public:
    PushWhileRight(int, com::tessary::engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) {}
    void init() override {
        // The listener holds the script weakly, so it does not keep it alive. Once the script is
        // gone, lock returns null and the closure does nothing.
        std::weak_ptr<PushWhileRight> weak = std::static_pointer_cast<PushWhileRight>(self());
        addWhenUpdatedListener(nullptr, rt::makeClosure("push", 1, [weak](std::vector<Dynamic>&) {
                                   auto me = weak.lock();
                                   // push and setXVelocity are called on the concrete Actor, so
                                   // the script's actor is cast first; any other kind of actor is
                                   // left alone.
                                   auto body = me ? std::dynamic_pointer_cast<com::tessary::models::Actor>(me->actor) : nullptr;
                                   if (!body) return Dynamic();
                                   if (ScriptInput::isKeyDown("Right"))
                                       body->push(1, 0, 50);
                                   else
                                       body->setXVelocity(0);
                                   return Dynamic();
                               }));
    }
};

// Registers the three classes during static initialisation, before any test runs, because
// behaviours name their script class by string. The two fields are registered so that they can be
// reached by name. The && chain runs in order, and a false result from one done() would skip the
// classes after it.
const bool registered = rt::ClassBuilder<AlarmScene>("test.e2e.AlarmScene", "com.tessary.behavior.SceneScript")
                            .constructor<int, Dynamic>()
                            .field<&AlarmScene::_Delay>("_Delay")
                            .field<&AlarmScene::_Target>("_Target")
                            .done() &&
                        rt::ClassBuilder<AlarmListener>("test.e2e.AlarmListener", "com.tessary.behavior.ActorScript")
                            .constructor<int, com::tessary::engine::SceneActorPtr, Dynamic>()
                            .method<&AlarmListener::_customEvent_Alarm>("_customEvent_Alarm")
                            .done() &&
                        rt::ClassBuilder<PushWhileRight>("test.e2e.PushWhileRight", "com.tessary.behavior.ActorScript")
                            .constructor<int, com::tessary::engine::SceneActorPtr, Dynamic>()
                            .done();

TEST(ScriptEndToEnd, ATimerStartedInInitShoutsToAnActorAfterItsSteps) {
    testsupport::EngineHarness h;
    ScriptEngineLink().setEngine(h.engine.get());
    // The ID has to equal the Target attribute below, since that is how the timer finds its actor.
    auto actor = h.addActor(5);
    auto engine = h.engine;

    auto attrs = rt::Map::make();
    attrs->set("1", std::make_shared<Attribute>(1, "Delay", "Delay", 250, "int", Dynamic(), false));
    attrs->set("2", std::make_shared<Attribute>(2, "Target", "Target", 5, "int", Dynamic(), false));
    auto scene = std::make_shared<BehaviorManager>();
    // A scene behaviour is given the engine in the place where the actor's behaviour further down
    // gets its actor.
    scene->add(std::make_shared<Behavior>(engine.get(), engine.get(), 1, "Alarm", "test.e2e.AlarmScene", true, false, attrs, "scene", false));
    engine->behaviors = scene;
    actor->behaviors = std::make_shared<BehaviorManager>();
    actor->behaviors->add(
        std::make_shared<Behavior>(actor.get(), engine.get(), 2, "Listener", "test.e2e.AlarmListener", true, false, nullptr, "actor", false));

    // The capture has to exist before the frames run, or the alarm's trace would be missed and the
    // loop would run to its limit.
    rt::TraceCapture traces;
    scene->initScripts();
    actor->behaviors->initScripts();
    ASSERT_EQ(engine->tasks.size(), 1u);

    // 25 steps of 10 ms; the engine steps while more than 10 ms are left.
    int frames = 0;
    // The limit of 100 frames ends the loop if the alarm never comes, so the test fails on the
    // trace check instead of hanging.
    while (traces.texts().empty() && frames < 100) {
        h.frame(10);
        ++frames;
    }
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"alarm heard by actor 5"});
    // The first 10 ms frame leaves exactly 10, which is not more than 10, so no step is taken.
    // Each later frame takes one, and the 25th step falls in frame 26: 26 * 10 = 260.
    EXPECT_EQ(engine->totalElapsedTime, 260);
    EXPECT_TRUE(engine->tasks.empty());

    actor->behaviors->destroy();
    actor->behaviors = nullptr;
    Script::engine.reset();
}

TEST(ScriptEndToEnd, AnActorScriptPushesItsActorWhileTheRightArrowIsHeld) {
    using com::tessary::models::Actor;
    com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>();
    testsupport::WindowInputRig rig({}, [](testsupport::EngineHarness& h) { h.actors = std::make_shared<com::tessary::models::ActorMaker>(); });
    // The script asks for the key by the name "Right", which is defined here; the arrow event sent
    // below has to arrive as code 39 to match it.
    com::tessary::Input::define("Right", rt::Array::of({Dynamic(39)}));
    auto& engine = rig.harness->engine;
    ScriptEngineLink().setEngine(engine.get());
    auto sprite = testsupport::ActorRig::sprite({testsupport::ActorRig::animation(1, "stand", 32, 32)});
    sprite->ID = 77;
    // The sprite is stored under 77, the same number as the type's spriteID, which links the two.
    rig.harness->content->resources[77] = sprite;
    auto type = std::make_shared<com::tessary::models::actor::ActorType>();
    type->ID = 12;
    type->name = "Pushed";
    type->spriteID = 77;
    type->physicsMode = com::tessary::models::PhysicsMode::SIMPLE_PHYSICS;
    auto actor = std::dynamic_pointer_cast<Actor>(engine->createActorOfType(type, 100, 100, -1));
    ASSERT_TRUE(actor && actor->behaviors);
    actor->behaviors->add(std::make_shared<Behavior>(actor.get(), engine.get(), 9, "Push", "test.e2e.PushWhileRight", true, false,
                                                     nullptr, "actor", false));
    actor->behaviors->initScripts();

    // Runs the given number of steps and returns only the distance moved during them, so each
    // phase is measured on its own.
    auto stepsMoved = [&](int steps) {
        const double x0 = actor->getX();
        for (int i = 0; i < steps; ++i) rig.step();
        return actor->getX() - x0;
    };
    EXPECT_EQ(stepsMoved(10), 0) << "no key, no push";
    rig.key(true, SDLK_RIGHT);
    const double held = stepsMoved(50);
    EXPECT_GT(held, 10);
    rig.key(false, SDLK_RIGHT);
    // One step goes unmeasured so that the script can see the release and zero the velocity; the
    // 20 steps after it must then show no movement at all.
    stepsMoved(1);
    EXPECT_EQ(stepsMoved(20), 0) << "stopped after the release";

    // The engine link and the game model are static and would outlive this test, so both are
    // cleared.
    Script::engine.reset();
    com::tessary::models::GameModel::resetStatics();
}

}  // namespace

}  // namespace script_end_to_end_test
