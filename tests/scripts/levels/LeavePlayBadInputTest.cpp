// Content that lacks what the ways out of play name: a create of a missing
// type is traced, the steps on the missing actor are skipped naming the
// script, and the rest goes on; a missing region is traced when the level
// registers it.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>

namespace leave_play_bad_input_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// No pose (603), sparkle (497) or flash (910) type; scene 67 has its exit
// but no kill regions; scene 37 has no actor 65.
ContentFolder& bare() {
    // Kept for the whole process and shared by the tests. Scenes 28 and 72 are empty: they are
    // there as places for the exits of scenes 9 and 67 to lead to. Type 907 is present and carries
    // its script through "eventSnippetID", so the script can run and meet the missing type itself.
    static ContentFolder game(R"({
      "behaviors": [
        {"id": 10, "name": "Scene 9", "classname": "scripts.SceneEvents_9", "type": "scene"},
        {"id": 11, "name": "Scene 67", "classname": "scripts.SceneEvents_67", "type": "scene"},
        {"id": 12, "name": "Scene 37", "classname": "scripts.SceneEvents_37", "type": "scene"},
        {"id": 20907, "name": "ActorEvents_907", "classname": "scripts.ActorEvents_907", "type": "actor"}],
      "sprites": [{"id": 2, "name": "Figure", "animations": [{"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0, "bodyType": 2, "fixedRotation": true},
        {"id": 701, "name": "Walker", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true},
        {"id": 743, "name": "Platform", "sprite": 2, "groupID": 1},
        {"id": 907, "name": "Electrocuted", "sprite": 2, "groupID": 1, "eventSnippetID": 20907}],
      "scenes": [
        {"id": 9, "width": 640, "height": 480, "behaviors": [{"id": 10}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10}],
         "regions": [{"id": 0, "name": "Exit", "x": 90, "y": 190, "box": [60, 40]}]},
        {"id": 67, "width": 640, "height": 480, "behaviors": [{"id": 11}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10}],
         "regions": [{"id": 0, "name": "Exit", "x": 90, "y": 190, "box": [60, 40]}]},
        {"id": 37, "width": 640, "height": 480, "behaviors": [{"id": 12}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},
                    {"aid": 2, "type": 701, "layer": 0, "x": 300, "y": 10},
                    {"aid": 3, "type": 743, "layer": 0, "x": 400, "y": 300}],
         "regions": [{"id": 0, "name": "Drop", "x": 300, "y": 190, "box": [60, 40]},
                     {"id": 1, "name": "Exit", "x": 90, "y": 190, "box": [60, 40]}]},
        {"id": 28, "width": 320, "height": 240, "layers": [{"id": 0, "name": "Front"}]},
        {"id": 72, "width": 320, "height": 240, "layers": [{"id": 0, "name": "Front"}]}]
    })");
    return game;
}

// Counts records, not occurrences: a trace holding the text twice adds one. A trace's text is in
// the record's `name`.
int tracesWith(ScriptBench& bench, const std::string& text) {
    int n = 0;
    for (const auto& r : bench.log().all({.kind = "trace"})) n += r.name.find(text) != std::string::npos;
    return n;
}

// `id` is the "aid" a scene gives its actor. The tests use the result unchecked, so pass only IDs
// that the bench's scene lists.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

TEST(LeavePlayBadInput, AMissingTypeIsTracedAndTheScriptGoesOn) {
    struct Case {
        const char* what;
        int scene;
        const char* script;
    };
    // `script` is the name the traces must mention, which ties the failed create to the script
    // that asked for it.
    const Case cases[] = {{"pose", 9, "SceneEvents_9"}, {"sparkle", 67, "Sparkles"}, {"flash", 9, "ActorEvents_907"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bench for each case, so the counts below see only this case's log.
        ScriptBench bench({.game = &bare(), .scene = c.scene});
        bench.step();
        if (std::string(c.what) == "pose") {
            // Inside the Exit region, which starts at 90,190 and is 60 by 40. The actor is moved
            // only after a first step, when the level is already running.
            placed(1)->setXY(100, 200, true);
            bench.step(2);
            EXPECT_EQ(bench.log().all({.kind = "switch", .id = 28}).size(), 1u) << "the exit goes on";
        } else if (std::string(c.what) == "sparkle") {
            // Nothing is moved or created here: the scene's own script tries the create while time
            // passes.
            bench.run(900);
        } else {
            // This create succeeds, as type 907 exists; the one that fails is made later by the
            // new actor's script.
            auto death = ScriptActors::createRecycledActor(ScriptActors::getActorType(907), 10, 10, Script::BACK);
            ASSERT_TRUE(death);
            bench.run(700);
            // No scene ID is asked for, so any scene change counts, a reload too: exactly one must
            // come after the failed create.
            EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << "the death goes on";
        }
        // At least one rather than an exact count, as a script may try its create again and again.
        // The whole log is printed on failure to show what was traced instead.
        EXPECT_GE(tracesWith(bench, "Tried to create actor with null or invalid type."), 1) << bench.log().text(true);
        EXPECT_GE(tracesWith(bench, c.script), 1) << bench.log().text(true);
    }
}

TEST(LeavePlayBadInput, MissingRegionsAreTracedAtRegistrationAndTheExitStillWorks) {
    ScriptBench bench({.game = &bare(), .scene = 67});
    bench.step();
    // "egion" matches both "Region" and "region", wherever the word stands in the trace.
    EXPECT_GE(tracesWith(bench, "egion"), 3) << bench.log().text(true);
    // The one region this scene does have must still work after the failed registrations; 100,200
    // lies inside it, and the switch to scene 72 shows that it was entered.
    placed(1)->setXY(100, 200, true);
    bench.step(2);
    EXPECT_EQ(bench.log().all({.kind = "switch", .id = 72}).size(), 1u);
}

TEST(LeavePlayBadInput, WithoutActor65NothingDropsThePlatforms) {
    ScriptBench bench({.game = &bare(), .scene = 37});
    bench.step();
    // Actor 2, the Walker, is put inside region 0, "Drop", which starts at 300,190 and is 60 by
    // 40. The player stays at 10,10, away from the Exit.
    placed(2)->setXY(310, 200, true);
    bench.step(2);
    // Region 0 must still be registered after the Walker has stood in it for two steps.
    EXPECT_NE(ScriptActors::getRegion(0), nullptr);
    // Neither a way out nor a reload: both would be logged as a "switch".
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 0u);
}

}  // namespace

}  // namespace leave_play_bad_input_test
