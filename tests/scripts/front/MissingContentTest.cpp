// A sound or an actor type the content lacks: the front end's scripts trace
// it once, leave that action out and go on.

#include "FrontContent.h"

#include "com/tessary/Engine.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>

namespace missing_content_test {

namespace {

using testsupport::ScriptBench;

// The scenes alone: no sounds, no actor types.
testsupport::ContentFolder& bareGame() {
    // The lambda is called on the spot as the static's initialiser, so the JSON is put together
    // once, on first use.
    static testsupport::ContentFolder game([] {
        std::string scenes, behaviors;
        // Each scene gets a behaviour of its own with id 10000 plus the scene's: scene 13 has
        // behaviour 10013, class scripts.SceneEvents_13.
        for (int id : {13, 14, 20, 62, 106, 1}) {
            scenes += (scenes.empty() ? "" : ", ") + fronttest::sceneJson(id);
            behaviors += std::string(behaviors.empty() ? "" : ", ") + R"({"id": )" + std::to_string(10000 + id) +
                         R"(, "name": "Scene )" + std::to_string(id) + R"(", "classname": "scripts.SceneEvents_)" + std::to_string(id) +
                         R"(", "type": "scene"})";
        }
        return R"({"config": {"stageWidth": 320, "stageHeight": 180, "keys": {"Esc": ["ESCAPE"], "Fullscreen": ["F"]}},
                   "attributes": {"Levels Completed List": []}, "behaviors": [)" +
               behaviors + R"(], "scenes": [)" + scenes + "]}";
    }());
    return game;
}

std::size_t traces(const ScriptBench& bench, const std::string& text) {
    // The cast only lets a const bench reach log(); counting the records changes nothing.
    return const_cast<ScriptBench&>(bench).log().all({.kind = "trace", .name = text}).size();
}

TEST(MissingContent, AMissingSoundIsTracedAndTheChainGoesOn) {
    ScriptBench bench({.game = &bareGame(), .scene = 13, .slot = "mySave"});
    // Checked before any step, so the scene must have looked for the sound while the bench was
    // being built.
    EXPECT_EQ(traces(bench, "No sound 597 for the title music; it is left out"), 1u) << bench.log().text(true);
    EXPECT_EQ(bench.engine().getGameAttribute("iPhoneX Y Adjustment").toInt(), 4);
    bench.run(2600);
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 14}));
}

TEST(MissingContent, AMissingTreasureOrSparkleTypeShowsNothingAndTheSceneGoesOn) {
    {
        // The levels list is passed with the bench's options because the scene asks for both types
        // while it starts; setting it afterwards would be too late for these checks.
        ScriptBench bench({.game = &bareGame(), .scene = 20, .attributes = {{"Levels Completed List", rt::Dynamic(rt::Array::of({201, 101}))}}});
        EXPECT_EQ(traces(bench, "No actor type 632 in the content; it is not shown"), 1u) << bench.log().text(true);
        EXPECT_EQ(traces(bench, "No actor type 646 in the content; it is not shown"), 1u);
        EXPECT_TRUE(bench.log().hasNone({.kind = "actor"}));
        EXPECT_EQ(bench.engine().getGameAttribute("Time Trial Mode").toInt(), 0);
    }
    {
        // The blocks end the first bench before this one is built. Here the type is asked for only
        // as time passes, hence the run before the check.
        ScriptBench bench({.game = &bareGame(), .scene = 62});
        bench.run(1300);
        EXPECT_EQ(traces(bench, "No actor type 497 in the content; it is not shown"), 1u) << bench.log().text(true);
    }
}

TEST(MissingContent, TheTitleCardWithoutItsCardOrMusicStillLeadsToTheFirstLevel) {
    ScriptBench bench({.game = &bareGame(), .scene = 106});
    bench.run(5600);
    EXPECT_EQ(traces(bench, "No sound 536 for the title card; it is left out"), 1u) << bench.log().text(true);
    EXPECT_EQ(traces(bench, "No actor type 515 in the content; it is not shown"), 1u);
    // The missing card has a second effect: the later fade finds no actor, which is traced once as
    // well and does not stop the switch below.
    EXPECT_EQ(traces(bench, "No actor to fade out"), 1u);
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 1}));
}

}  // namespace

}  // namespace missing_content_test
