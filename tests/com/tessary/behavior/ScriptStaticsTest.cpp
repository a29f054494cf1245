// Script's class-level data and statics on a running engine: the engine
// link, timers, time scale, tweens of attribute fields, the scene's
// behaviours, and an actor script reaching its actor's behaviours.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/behavior/TimedTask.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Linear.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace script_statics_test {

namespace {

using namespace com::tessary::behavior;
using com::tessary::Engine;
using rt::Dynamic;
using testsupport::EngineHarness;

// A scene script with one field and one method that the tests reach by name. The field is public,
// so a test can also read it directly and see what a call by name has written.
class Mover : public SceneScript {
public:
    double _X = 0;
    Dynamic _customBlock_Where() { return _X; }
};

// Runs while the program's namespace-scope objects are initialised, before a test can start.
// Without it the strings "_X" and "_customBlock_Where" would lead to no member of this class.
const bool registered = rt::ClassBuilder<Mover>("test.statics.Mover", "com.tessary.behavior.SceneScript")
                            .field<&Mover::_X>("_X")
                            .method<&Mover::_customBlock_Where>("_customBlock_Where")
                            .done();

// Links both ways: the behaviour holds the script, and the script's wrapper points back to the
// behaviour. The name given here is the one by which sayToScene, getValue and the enable calls
// find it.
BehaviorPtr attached(const std::string& name, const ScriptPtr& script) {
    auto b = std::make_shared<Behavior>(nullptr, nullptr, 1, name, "", true, false, nullptr, "scene", false);
    b->script = script;
    script->wrapper = b;
    return b;
}

class ScriptStatics : public ::testing::Test {
protected:
    void SetUp() override {
        h.tweens = nullptr;  // the real tween library
        h.start();
        ScriptEngineLink().setEngine(h.engine.get());
    }
    // The engine pointer and the tweens are static and would outlive the fixture, so the next test
    // would start with this one's engine and running tweens.
    void TearDown() override {
        Script::engine.reset();
        fw::Actuate::reset();
    }
    // Advances the engine in steps of 10 ms and returns how many it took, counted from 1, or -1 if
    // the limit was reached. The condition is asked after each step, so a 30 ms timer gives 3.
    int stepsUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int step = 1; step <= limit; ++step) {
            h.engine->update(10);
            if (done()) return step;
        }
        return -1;
    }
    EngineHarness h{false};
};

TEST_F(ScriptStatics, TheLinkWritesTheEngineAndTheMouse) {
    EXPECT_EQ(Script::liveEngine(), h.engine);
    ScriptEngineLink link;
    link.setMousePressed(3, 4);
    link.setMouseReleased(5, 6);
    EXPECT_EQ(std::vector<double>({Script::mpx, Script::mpy, Script::mrx, Script::mry}), std::vector<double>({3, 4, 5, 6}));
    link.setEngine(nullptr);
    EXPECT_FALSE(Script::liveEngine());
}

TEST_F(ScriptStatics, WritableStaticsByName) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(cls->setStatic("mpx", 7.5));
    EXPECT_EQ(Script::mpx, 7.5);
    EXPECT_TRUE(cls->setStatic("engine", Dynamic()));
    EXPECT_FALSE(Script::liveEngine());
    for (const char* constant : {"FRONT", "MIDDLE", "BACK", "CHANNELS", "BASE_64_ENCODINGS", "BASE_64_PADDING"})
        EXPECT_FALSE(cls->setStatic(constant, 1)) << constant;
    EXPECT_FALSE(cls->getStatic("CHANNELS").found) << "a constant of the class, not served by name";
    EXPECT_EQ(Script::BASE_64_ENCODINGS.size(), 64u);
    // TearDown resets the engine pointer but not the mouse values, so this static is put back by
    // hand.
    Script::mpx = 0;
}

TEST_F(ScriptStatics, FamilyFunctionsAreScriptStaticsByName) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    ASSERT_TRUE(cls);
    for (const char* name : {"isKeyDown", "getMouseWorldX", "setKeyboardText", "asNumber", "fromBase64", "atlasIsLoaded"})
        EXPECT_TRUE(cls->getStaticFunction(name)) << name;
    EXPECT_FALSE(cls->getStaticFunction("iskeydown"));
    rt::FunctionPtr strCompare = cls->getStaticFunction("strCompare");
    ASSERT_TRUE(strCompare);
    EXPECT_EQ(strCompare->call({Dynamic("a"), Dynamic("b"), Dynamic(-1)}), Dynamic(true));
}

TEST_F(ScriptStatics, RunLaterAddsOneTaskOfTheCutDelay) {
    auto actor = h.addActor(1);
    int runs = 0;
    // The closure refers to the local counter, so the engine must not be stepped again once the
    // test body has ended. Some of the tasks made below are still queued at that point.
    auto f = rt::makeClosure("later", 1, [&](std::vector<Dynamic>&) {
        ++runs;
        return Dynamic();
    });
    // The fraction is cut off, so 1000.7 becomes 1000, and the task is due after exactly 100 steps
    // of 10 ms. Having run once, it leaves the list by itself.
    auto task = Script::runLater(1000.7, f, actor);
    ASSERT_EQ(h.engine->tasks.size(), 1u);
    EXPECT_EQ(h.engine->tasks[0], task);
    EXPECT_EQ(task->interval, 1000);
    EXPECT_FALSE(task->repeats);
    EXPECT_EQ(task->actor, actor);
    EXPECT_EQ(stepsUntil([&] { return runs > 0; }), 100);
    EXPECT_TRUE(h.engine->tasks.empty());

    auto repeating = Script::runPeriodically(15, f, nullptr);
    EXPECT_TRUE(repeating->repeats);
    EXPECT_FALSE(repeating->actor);
    EXPECT_EQ(repeating->interval, 15);
    EXPECT_EQ(h.engine->tasks.size(), 1u);

    struct Case {
        double delay;
        int interval;
    };
    // Fractions are cut towards zero, so -3.9 gives -3 and not -4. A plain C++ cast of NaN or of a
    // value beyond int is undefined, so these cases pin down the chosen results: 0 for NaN, and
    // the nearest limit otherwise.
    for (Case c : {Case{-3.9, -3}, Case{NAN, 0}, Case{1e12, INT_MAX}, Case{-1e12, INT_MIN}})
        EXPECT_EQ(Script::runLater(c.delay, f, nullptr)->interval, c.interval) << c.delay;
}

TEST_F(ScriptStatics, TimeScaleIsStoredAndChangesNoTimerOrTween) {
    Script::setTimeScale(0.5);
    EXPECT_EQ(Engine::timeScale, 0.5);
    bool ran = false;
    Script::runLater(30, rt::makeClosure("t", 1, [&](std::vector<Dynamic>&) {
        ran = true;
        return Dynamic();
    }),
                     nullptr);
    // At 10 ms a step, 30 ms take 3 steps. A timer that followed the scale of 0.5 would need 6.
    EXPECT_EQ(stepsUntil([&] { return ran; }), 3);
    Script::abortTween(Dynamic(1));
    EXPECT_EQ(h.engine->tasks.size(), 0u);
}

TEST_F(ScriptStatics, TweenNumberMovesTheFieldOnEngineTime) {
    Script::setTimeScale(0.5);
    auto mover = std::make_shared<Mover>();
    mover->nameMap->set("X", "_X");
    mover->tweenNumber("_X", 10, 2.0, fw::Linear::easeNone());
    for (int i = 0; i < 10; ++i) h.frame(100);
    // Ten frames of 100 ms are half of the 2 seconds, so the value should be near 5. One frame
    // moves it by 0.5, so the tolerance of 0.6 allows for one frame more or less, while a tween
    // slowed by the time scale would be at 2.5.
    EXPECT_NEAR(mover->_X, 5, 0.6);
    // Eleven more frames make 2.1 seconds, one frame past the end, where the value must be exactly
    // 10 and not merely close.
    for (int i = 0; i < 11; ++i) h.frame(100);
    EXPECT_EQ(mover->_X, 10);

    // By display name, with the default duration of one second.
    mover->tweenNumber("X", 0, std::nullopt, Dynamic());
    for (int i = 0; i < 11; ++i) h.frame(100);
    EXPECT_EQ(mover->_X, 0);
}

TEST_F(ScriptStatics, SceneBehavioursThroughTheEngine) {
    auto manager = std::make_shared<BehaviorManager>();
    auto mover = std::make_shared<Mover>();
    mover->_X = 3;
    manager->add(attached("Mover", mover));
    h.engine->behaviors = manager;

    EXPECT_EQ(Script::sayToScene("Mover", "_customBlock_Where", nullptr).toFloat(), 3);
    Script::setValueForScene("Mover", "_X", 4);
    EXPECT_EQ(Script::getValueForScene("Mover", "_X").toFloat(), 4);
    EXPECT_EQ(Script::shoutToScene("_customBlock_Where", nullptr).toFloat(), 4);
    EXPECT_TRUE(Script::sceneHasBehavior("Mover"));
    EXPECT_FALSE(Script::sceneHasBehavior("Walk"));
    Script::disableBehaviorForScene("Mover");
    EXPECT_FALSE(Script::isBehaviorEnabledForScene("Mover"));
    // A disabled behaviour stays in the manager but is not called, so the answer is null instead
    // of 4.
    EXPECT_TRUE(Script::sayToScene("Mover", "_customBlock_Where", nullptr).isNull());
    Script::enableBehaviorForScene("Mover");
    EXPECT_TRUE(Script::isBehaviorEnabledForScene("Mover"));
    mover->disableThisBehavior();
    EXPECT_FALSE(manager->isBehaviorEnabled("Mover"));

    // Without an engine the scene functions give their empty answers, null and false, although the
    // manager still exists.
    Script::engine.reset();
    EXPECT_TRUE(Script::sayToScene("Mover", "_customBlock_Where", nullptr).isNull());
    EXPECT_FALSE(Script::sceneHasBehavior("Mover"));
}

TEST_F(ScriptStatics, AnActorScriptReachesItsActorsBehaviours) {
    auto actor = h.addActor(2);
    actor->behaviors = std::make_shared<BehaviorManager>();
    auto mover = std::make_shared<Mover>();
    mover->_X = 8;
    actor->behaviors->add(attached("Mover", mover));
    auto own = std::make_shared<ActorScript>(actor);
    actor->behaviors->add(attached("Own", own));

    EXPECT_EQ(own->shout("_customBlock_Where", nullptr).toFloat(), 8);
    own->setValue("Mover", "_X", 9);
    EXPECT_EQ(own->getValue("Mover", "_X").toFloat(), 9);
    // Only the script's own behaviour is switched off; the other one on the same actor stays
    // enabled.
    own->disableThisBehavior();
    EXPECT_FALSE(actor->behaviors->isBehaviorEnabled("Own"));
    EXPECT_TRUE(actor->behaviors->isBehaviorEnabled("Mover"));
    // Cycles: the actor's behaviours hold scripts that hold the actor.
    actor->behaviors->destroy();
    actor->behaviors = nullptr;
}

}  // namespace

}  // namespace script_statics_test
