// Content that lacks what the mechanisms make or drive: each missing piece
// is traced and the rest of the routine runs.

#include "MechanismsFixture.h"

#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

namespace mechanisms_bad_input_test {

namespace {

using mechanisms_test::count;
using mechanisms_test::placed;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// No sparkle, flash, shot or dust type, and none of the driven or swept ones.
ContentFolder& bare() {
    // Uses the same type ids and script classes as the full game in MechanismsContent.h, so the
    // same routines run with their targets gone. A behaviour's id is 20000 plus the type's, as in
    // 20492 for type 492, and eventSnippetID must name it. Sounds 496 and 530 and the animations
    // "1", "2" and "R" stay in, because the checks below read them.
    static ContentFolder game(R"({
      "config": {"stageWidth": 320, "stageHeight": 180},
      "sounds": [{"id": 496, "name": "Chime", "tone": {"wave": "sine", "frequency": 900, "seconds": 0.05}},
                 {"id": 530, "name": "Switch", "tone": {"wave": "square", "frequency": 600, "seconds": 0.05}}],
      "behaviors": [
        {"id": 20492, "name": "ActorEvents_492", "classname": "scripts.ActorEvents_492", "type": "actor"},
        {"id": 20528, "name": "ActorEvents_528", "classname": "scripts.ActorEvents_528", "type": "actor"},
        {"id": 21234, "name": "ActorEvents_1234", "classname": "scripts.ActorEvents_1234", "type": "actor"},
        {"id": 21204, "name": "ActorEvents_1204", "classname": "scripts.ActorEvents_1204", "type": "actor"}],
      "sprites": [{"id": 2, "name": "Figure", "animations": [
          {"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16},
          {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 16},
          {"id": 2, "name": "R", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0},
        {"id": 492, "name": "Gem", "sprite": 2, "groupID": 1, "eventSnippetID": 20492},
        {"id": 528, "name": "Switch", "sprite": 2, "groupID": 1, "eventSnippetID": 20528},
        {"id": 1234, "name": "Rock", "sprite": 2, "groupID": 1, "eventSnippetID": 21234},
        {"id": 1204, "name": "Shooter", "sprite": 2, "groupID": 1, "eventSnippetID": 21204}],
      "scenes": [
        {"id": 1, "width": 320, "height": 180, "gravityY": 0, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},
                    {"aid": 2, "type": 492, "layer": 0, "x": 100, "y": 50},
                    {"aid": 3, "type": 528, "layer": 0, "x": 200, "y": 50},
                    {"aid": 4, "type": 1234, "layer": 0, "x": 150, "y": 100},
                    {"aid": 5, "type": 1204, "layer": 0, "x": 250, "y": 100}]}]
    })");
    return game;
}

// All four machines share one scene and one run, so a routine that broke off at a missing type
// would fail its own check below.
TEST(MechanismsBadInput, MissingTypesAreTracedAndTheRoutinesGoOn) {
    ScriptBench bench({.game = &bare(), .scene = 1, .physicsMode = 1});
    bench.step();
    // Taken before the contacts and held to the end, so the gem can still be read after it has
    // been recycled.
    auto gem = placed(2);
    auto sw = placed(3);
    bench.collide(gem, placed(1), {.top = true});
    bench.collide(sw, placed(1), {.top = true});
    // The rock is set off by tiles beneath it and not by the player. The shooter, actor 5, gets no
    // contact at all and has to fire by itself during the run.
    mechanisms_test::touchTiles(placed(4), {.bottom = true});
    bench.run(2000);
    EXPECT_EQ(ScriptBench::view(sw).animation, "2");
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 530, .channel = 3}));
    // Exactly one chime: the missing pieces neither suppress the pickup's sound nor make it
    // repeat.
    EXPECT_EQ(count(bench, {.kind = "sound", .action = "play", .id = 496, .channel = 2}), 1);
    EXPECT_TRUE(gem->recycled) << "the burst ran to its end";
    EXPECT_EQ(ScriptBench::view(placed(4)).animation, "R") << "the rock rolls without its dust";
    EXPECT_EQ(ScriptBench::view(placed(5)).animation, "2") << "the shooter fired without a shot";
    // One trace is enough to pass; which routine went on is told by the checks above.
    EXPECT_GT(count(bench, {.kind = "trace"}), 0) << bench.log().text(true);
}

}  // namespace

}  // namespace mechanisms_bad_input_test
