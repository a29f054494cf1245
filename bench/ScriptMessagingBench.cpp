// Say and shout by method name over a manager of five generated-style
// behaviours, time and heap allocations per message after warm-up; and the
// engine's task walk over 1,000 tasks of which half end in the step, to
// catch removal that grows with the square of the list.
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/IdleInput.h"
#include "support/AllocationCount.h"
#include "engine/BenchLoopTimer.h"
#include "engine/BenchContent.h"
#include "engine/BenchDisplay.h"
#include "engine/BenchRandom.h"
#include "engine/BenchRoot.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <cstdint>
#include <benchmark/benchmark.h>

using com::tessary::Engine;
using namespace com::tessary::behavior;

namespace {

// Shaped like a generated behaviour: a dozen attribute fields, a custom
// event and a custom block.
class BenchBehavior : public ActorScript {
public:
    // Only declared here, because its body applies benchAttributes, which is defined after the
    // class.
    BenchBehavior(int, com::tessary::engine::SceneActorPtr a, const rt::Dynamic&);
    void _customEvent_Lava() { ++hits; }
    rt::Dynamic _customBlock_GetAnimation(const rt::Dynamic& facing) { return facing.toBool() ? right : left; }
    double _WalkSpeed = 0, _RunSpeed = 0, _Acceleration = 0, _Deceleration = 0, _AirControl = 0, _JumpHeight = 0;
    bool _CanRun = false, _CanJump = false, _FacingRight = false;
    std::string _LeftControl, _RightControl, _JumpControl;
    rt::Dynamic left = "Walk Left", right = "Walk Right";
    int hits = 0;
};

// Each row holds a display name, a field name and a starting value. The field names are the same
// strings under which the ClassBuilder chain below registers the members, so a renamed field has
// to change in both places.
const ScriptAttributes benchAttributes{
    {"Walk Speed", "_WalkSpeed", 3.0},     {"Run Speed", "_RunSpeed", 6.0},      {"Acceleration", "_Acceleration", 0.5},
    {"Deceleration", "_Deceleration", 0.5}, {"Air Control", "_AirControl", 0.2},  {"Jump Height", "_JumpHeight", 12.0},
    {"Can Run?", "_CanRun", true},          {"Can Jump?", "_CanJump", true},      {"Facing Right?", "_FacingRight", true},
    {"Left Control", "_LeftControl", "Left"}, {"Right Control", "_RightControl", "Right"}, {"Jump Control", "_JumpControl", "Up"}};

// Only the actor is passed on to the base; the int and the last argument are there to fit the
// registered constructor signature. The starting values are applied on every construction.
BenchBehavior::BenchBehavior(int, com::tessary::engine::SceneActorPtr a, const rt::Dynamic&) : ActorScript(std::move(a)) {
    benchAttributes.applyTo(*this);
}

// A behaviour without the handlers: shouts miss and go to forwardMessage.
class BenchQuiet : public ActorScript {
public:
    BenchQuiet(int, com::tessary::engine::SceneActorPtr a, const rt::Dynamic&) : ActorScript(std::move(a)) {}
    double _Speed = 0;
};

// Initialising this constant is what registers both classes, before any benchmark runs. The &&
// means the second class is registered only if the first done() gives true. The two class names
// must match the strings makeManager passes to Behavior.
const bool registered = rt::ClassBuilder<BenchBehavior>("bench.scripts.Design_1_1_Walking", "com.tessary.behavior.ActorScript")
                            .constructor<int, com::tessary::engine::SceneActorPtr, rt::Dynamic>()
                            .field<&BenchBehavior::_WalkSpeed>("_WalkSpeed")
                            .field<&BenchBehavior::_RunSpeed>("_RunSpeed")
                            .field<&BenchBehavior::_Acceleration>("_Acceleration")
                            .field<&BenchBehavior::_Deceleration>("_Deceleration")
                            .field<&BenchBehavior::_AirControl>("_AirControl")
                            .field<&BenchBehavior::_JumpHeight>("_JumpHeight")
                            .field<&BenchBehavior::_CanRun>("_CanRun")
                            .field<&BenchBehavior::_CanJump>("_CanJump")
                            .field<&BenchBehavior::_FacingRight>("_FacingRight")
                            .field<&BenchBehavior::_LeftControl>("_LeftControl")
                            .field<&BenchBehavior::_RightControl>("_RightControl")
                            .field<&BenchBehavior::_JumpControl>("_JumpControl")
                            .method<&BenchBehavior::_customEvent_Lava>("_customEvent_Lava")
                            .method<&BenchBehavior::_customBlock_GetAnimation>("_customBlock_GetAnimation")
                            .done() &&
                        rt::ClassBuilder<BenchQuiet>("bench.scripts.Design_2_2_Quiet", "com.tessary.behavior.ActorScript")
                            .constructor<int, com::tessary::engine::SceneActorPtr, rt::Dynamic>()
                            .field<&BenchQuiet::_Speed>("_Speed")
                            .done();

// Five behaviours, three answering: "Walking", "Animation Manager", "On
// Ground" and two quiet ones.
BehaviorManagerPtr makeManager() {
    // The manager is returned with its scripts already initialised, so the benchmarks can send
    // messages at once. Each of them calls destroy on it when finished.
    auto m = std::make_shared<BehaviorManager>();
    int id = 0;
    for (const char* name : {"Walking", "Quiet One", "Animation Manager", "Quiet Two", "On Ground"}) {
        // rfind with position 0 can match only at the start, so this is a prefix test: "Quiet One"
        // passes and "On Ground" does not. The three others all share the Walking class and differ
        // only in name and id.
        const bool quiet = std::string(name).rfind("Quiet", 0) == 0;
        auto b = std::make_shared<Behavior>(nullptr, nullptr, ++id, name, quiet ? "bench.scripts.Design_2_2_Quiet" : "bench.scripts.Design_1_1_Walking",
                                            true, false, nullptr, "actor", false);
        // The class is resolved from the behaviour's own classname and stored before initScript is
        // called, and the behaviour joins the manager only after that call returns.
        b->cls = rt::ClassRegistry::instance().resolveClass(b->classname);
        b->initScript();
        m->add(b);
    }
    return m;
}

// Takes the messages sent in one iteration, not in the whole run, since both counters bring in the
// iteration count themselves. Call it straight after the timed loop and before destroy, or the
// teardown's allocations would be counted too.
void reportPerMessage(benchmark::State& state, std::uint64_t before, double messages) {
    // kAvgIterations divides by the iterations. With 5 iterations of 1,000 messages and 10,000
    // allocations, 10,000 / 1,000 gives 10, and 10 / 5 reports 2 per message.
    state.counters["allocs/msg"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / messages, benchmark::Counter::kAvgIterations);
    // The per-iteration count is multiplied by the iterations and divided by the time, then
    // inverted, which yields seconds per message.
    state.counters["msg"] = benchmark::Counter(messages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SayCustomBlock(benchmark::State& state) {
    auto m = makeManager();
    const std::string behavior = "Animation Manager";
    const std::string msg = "_customBlock_GetAnimation";
    // One array serves all the calls, so building arguments is not part of the cost. Its true
    // makes _customBlock_GetAnimation return "Walk Right".
    auto args = rt::Array::of({true});
    constexpr int messages = 1000;
    // The 100 untimed calls let anything set up on first use happen before the allocation count is
    // read on the next line.
    for (int i = 0; i < 100; ++i) m->call2(behavior, msg, args);
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state)
        for (int i = 0; i < messages; ++i) benchmark::DoNotOptimize(m->call2(behavior, msg, args));
    reportPerMessage(state, before, messages);
    m->destroy();
}

void ShoutCustomEvent(benchmark::State& state) {
    auto m = makeManager();
    const std::string msg = "_customEvent_Lava";
    constexpr int messages = 1000;
    // Same warm-up as for the say benchmark. The call names no behaviour, so the message goes to
    // the manager as a whole, where three of the five scripts have the handler.
    for (int i = 0; i < 100; ++i) m->call(msg, nullptr);
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state)
        for (int i = 0; i < messages; ++i) benchmark::DoNotOptimize(m->call(msg, nullptr));
    reportPerMessage(state, before, messages);
    m->destroy();
}

// Engine statics are cleared before the new engine is created, so nothing left there by an earlier
// benchmark carries over into this one.
std::shared_ptr<Engine> makeEngine() {
    Engine::resetStatics();
    com::tessary::engine::EngineServices s;
    s.timer = std::make_shared<bench::BenchLoopTimer>();
    s.random = std::make_shared<bench::BenchRandom>();
    s.input = std::make_shared<com::tessary::engine::IdleInput>();
    s.display = std::make_shared<bench::BenchDisplay>();
    s.content = std::make_shared<bench::BenchContent>();
    return Engine::create(std::make_shared<bench::BenchRoot>(), s);
}

// One step over 1,000 tasks; every other task is a one-shot that ends in it.
void TaskWalkHalfEnding(benchmark::State& state) {
    auto e = makeEngine();
    // The closure does nothing and is shared by all the tasks, so the figure shows the walk and
    // the removals rather than the work of the actions.
    auto action = rt::makeClosure("t", 1, [](std::vector<rt::Dynamic>&) { return rt::Dynamic(); });
    for (auto _ : state) {
        // Building 1,000 tasks would swamp the single step being measured, so the clock is stopped
        // until the list is ready.
        state.PauseTiming();
        // Drops the long tasks that outlived the previous iteration; without this the list would
        // grow by about 500 each time.
        e->tasks.clear();
        // Even indices get an interval of exactly one step and end in the update below; odd ones
        // get 1,000,000 and stay. The ending tasks therefore alternate with survivors through the
        // list instead of forming one block.
        for (int i = 0; i < 1000; ++i)
            e->addTask(std::make_shared<TimedTask>(action, i % 2 == 0 ? Engine::STEP_SIZE : 1000000, false, nullptr));
        state.ResumeTiming();
        e->update(Engine::STEP_SIZE);
        benchmark::DoNotOptimize(e->tasks.size());
    }
    // This reference to the engine is let go first, and the statics are reset afterwards.
    e.reset();
    Engine::resetStatics();
}

}  // namespace

BENCHMARK(SayCustomBlock)->Unit(benchmark::kNanosecond);
BENCHMARK(ShoutCustomEvent)->Unit(benchmark::kNanosecond);
BENCHMARK(TaskWalkHalfEnding)->Unit(benchmark::kMicrosecond);
