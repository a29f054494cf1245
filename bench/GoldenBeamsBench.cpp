// A Golden level left running with 50 beam emitters sweeping back and forth
// through its six beam switches, each carrying its beam, and both sparkle
// timers, whose sparkles fade out and end themselves. Reports the time per
// step and the sparkles kept (live and pooled) after 1, 5 and 10 minutes
// of game time (steps of 10 ms on a hand-moved clock): both should stay
// flat once the first sparkles have ended.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/engine/SceneActor.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Array.h"
#include "support/ScriptedBenchEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace com::tessary;

// Assembles the level as JSON, with the generated actors and regions spliced into the scene at the
// end. The sections refer to each other by id: actor type 950 uses sprite 100950 and behaviour
// 20950, so an id changed in one place must be changed wherever it is used.
std::string game() {
    std::string actors;
    // Column and row come from the remainder and quotient by ten: emitter 37 has aid 137 and
    // stands at x 218, y 110.
    for (int i = 0; i < 50; ++i) {
        // The comma goes before every entry but the first, as JSON allows none after the last.
        if (i) actors += ",";
        // Five rows of ten, each sweeping about 100 pixels across a switch.
        actors += R"({"aid": )" + std::to_string(100 + i) + R"(, "type": 950, "layer": 0, "x": )" + std::to_string(8 + 30 * (i % 10)) +
                  R"(, "y": )" + std::to_string(20 + 30 * (i / 10)) +
                  R"(, "behaviors": [{"id": 20950, "enabled": true}, {"id": 242, "enabled": true, "values": {"Direction": 1, "Period": 1.5, "Speed": 3}}]})";
    }
    std::string regions;
    // The switches start at x 30, 80 and so on up to 280. Each is 16 wide and as tall as the
    // scene, so it crosses all five rows of emitters.
    for (int r = 1; r <= 6; ++r) {
        if (r > 1) regions += ",";
        regions += R"({"id": )" + std::to_string(r) + R"(, "name": "Beam", "x": )" + std::to_string(50 * r - 20) + R"(, "y": 0, "box": [16, 180]})";
    }
    // Values given to a behaviour are keyed by the attribute's full name, such as "Fade Time", not
    // by "_FadeTime". The sparkle type sets a wait of 0.6 and a fade of 0.4 and leaves "Kill After
    // Fade" at its default of true, which is what lets the sparkles end.
    return R"({
  "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 71, "physicsMode": "SIMPLE_PHYSICS"},
  "groups": [{"id": 5, "name": "Hazards"}, {"id": 6, "name": "Effects"}, {"id": 9, "name": "Beam Receivers"}],
  "behaviors": [
    {"id": 10071, "name": "Golden 5", "classname": "scripts.SceneEvents_71", "type": "scene"},
    {"id": 20950, "name": "Emitter", "classname": "scripts.ActorEvents_950", "type": "actor"},
    {"id": 242, "name": "Platform Motion", "classname": "scripts.Design_242_242_PlatformMotionquillmer", "type": "actor", "attributes": [
       {"id": 1, "name": "_Direction", "fullname": "Direction", "type": "number", "defaultValue": 0},
       {"id": 3, "name": "_Period", "fullname": "Period", "type": "number", "defaultValue": 0},
       {"id": 4, "name": "_Speed", "fullname": "Speed", "type": "number", "defaultValue": 0}]},
    {"id": 225, "name": "Fade After Time", "classname": "scripts.Design_225_225_FadeAfterTime", "type": "actor", "attributes": [
       {"id": 1, "name": "_FadeTime", "fullname": "Fade Time", "type": "number", "defaultValue": 1},
       {"id": 2, "name": "_TimetoFadeAfter", "fullname": "Time to Fade After", "type": "number", "defaultValue": 1},
       {"id": 4, "name": "_KillAfterFade", "fullname": "Kill After Fade", "type": "boolean", "defaultValue": true}]}],
  "sprites": [
    {"id": 100497, "name": "Sparkle", "animations": [{"id": 0, "name": "0", "frameWidth": 4, "frameHeight": 4}, {"id": 1, "name": "1", "frameWidth": 4, "frameHeight": 4}]},
    {"id": 100950, "name": "Emitter", "animations": [{"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16}]},
    {"id": 100952, "name": "Beam", "animations": [{"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16}, {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 16}]}],
  "actorTypes": [
    {"id": 497, "name": "Sparkle", "sprite": 100497, "groupID": 6,
     "behaviors": [{"id": 225, "enabled": true, "values": {"Time to Fade After": 0.6, "Fade Time": 0.4}}]},
    {"id": 950, "name": "Emitter", "sprite": 100950, "groupID": 9, "bodyType": 1, "fixedRotation": true, "ignoreGravity": true,
     "behaviors": [{"id": 20950, "enabled": true}]},
    {"id": 952, "name": "Beam", "sprite": 100952, "groupID": 6, "bodyType": 1, "fixedRotation": true, "ignoreGravity": true}],
  "scenes": [{"id": 71, "width": 320, "height": 180, "behaviors": [{"id": 10071}],
              "layers": [{"id": 2, "name": "Back", "order": 2}, {"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}],
              "actors": [)" + actors + R"(], "regions": [)" + regions + R"(]}]
})";
}

// Takes the length of the type's list without testing whether each actor is alive, so that pooled
// sparkles count too. A null list counts as none.
int keptSparkles() {
    using behavior::ScriptActors;
    rt::ArrayPtr list = ScriptActors::getActorsOfType(ScriptActors::getActorType(497));
    return list ? list->length() : 0;
}

void GoldenBeamsAndSparkles(benchmark::State& state) {
    bench::BenchGameFolder folder{"golden-beams"};
    // The folder must be filled before the engine is started on it, and it is declared first so
    // that it outlives the engine.
    folder.build(game(), bench::BenchGameFolder::sampleContent());
    bench::ScriptedBenchEngine run{folder.folder()};
    auto& e = run.engine;
    if (!run.loaded(state, "the level did not load")) return;
    auto frame = [&] {
        run.step();
    };

    // The marks must ascend, because the level only runs forward and is not restarted between
    // them.
    constexpr int marks[] = {1, 5, 10};
    constexpr int sampleSteps = 500;
    for (auto _ : state) {
        long stepsDone = 0;
        for (int minutes : marks) {
            // The sample ends on the mark rather than starting there: for one minute, 5,500 steps
            // run untimed and the next 500 are timed, ending at step 6,000.
            const long until = static_cast<long>(minutes) * 60 * 100 - sampleSteps;
            for (; stepsDone < until; ++stepsDone) frame();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < sampleSteps; ++i) frame();
            // The timed steps count towards the total too; without this, every later mark would be
            // reached 500 or more steps late.
            stepsDone += sampleSteps;
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            const std::string at = std::to_string(minutes) + "min";
            state.counters["us/step@" + at] = took.count() / sampleSteps;
            state.counters["sparkles kept@" + at] = keptSparkles();
        }
    }
    // Since e refers to the bench engine's own pointer, this releases the engine held there,
    // before the input statics are reset.
    e = nullptr;
    Input::resetStatics();
}

}  // namespace

// A single iteration is needed for the minute labels to hold: the step count restarts with each
// iteration, but the level would carry on from its 60,000 steps.
BENCHMARK(GoldenBeamsAndSparkles)->Iterations(1)->Unit(benchmark::kSecond);
