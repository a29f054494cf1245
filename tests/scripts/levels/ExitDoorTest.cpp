// The door out of a level: a touching player vanishes, the controls go,
// the music fades and a second later the game switches to the story scene.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exit_door_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// The folder is built on the first call and shared by every test here, so scene changes belong to
// each bench and not to this object. Type 997 gets its script through eventSnippetID 20997, which
// matches the behavior's id. The door stands at x 1800 on a 320 wide stage, well out of view. The
// seven controls are placed in descending order of type id, the reverse of the order the first
// test expects them to be recycled in, so placement order alone would not satisfy it.
ContentFolder& level() {
    static ContentFolder game(R"({
      "config": {"stageWidth": 320, "stageHeight": 240},
      "behaviors": [
        {"id": 20997, "name": "ActorEvents_997", "classname": "scripts.ActorEvents_997", "type": "actor"}],
      "sprites": [{"id": 2, "name": "Figure", "animations": [
          {"id": 0, "name": "2", "frameWidth": 16, "frameHeight": 16},
          {"id": 1, "name": "7", "frameWidth": 16, "frameHeight": 16},
          {"id": 2, "name": "8", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0},
        {"id": 701, "name": "Walker", "sprite": 2, "groupID": 1},
        {"id": 997, "name": "Exit Door", "sprite": 2, "groupID": 1, "eventSnippetID": 20997},
        {"id": 612, "name": "Hide Button", "sprite": 2, "groupID": 1},
        {"id": 486, "name": "Left Button", "sprite": 2, "groupID": 1},
        {"id": 488, "name": "Right Button", "sprite": 2, "groupID": 1},
        {"id": 490, "name": "Jump Button", "sprite": 2, "groupID": 1},
        {"id": 1083, "name": "Pad Left", "sprite": 2, "groupID": 1},
        {"id": 1085, "name": "Pad Right", "sprite": 2, "groupID": 1},
        {"id": 1087, "name": "Pad Jump", "sprite": 2, "groupID": 1}],
      "scenes": [
        {"id": 12, "width": 2000, "height": 480, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},
                    {"aid": 2, "type": 701, "layer": 0, "x": 60, "y": 10},
                    {"aid": 3, "type": 1087, "layer": 0, "x": 100, "y": 200},
                    {"aid": 4, "type": 1085, "layer": 0, "x": 120, "y": 200},
                    {"aid": 5, "type": 1083, "layer": 0, "x": 140, "y": 200},
                    {"aid": 6, "type": 612, "layer": 0, "x": 160, "y": 200},
                    {"aid": 7, "type": 490, "layer": 0, "x": 180, "y": 200},
                    {"aid": 8, "type": 488, "layer": 0, "x": 200, "y": 200},
                    {"aid": 9, "type": 486, "layer": 0, "x": 220, "y": 200},
                    {"aid": 20, "type": 997, "layer": 0, "x": 1800, "y": 300}]},
        {"id": 75, "width": 320, "height": 240, "layers": [{"id": 0, "name": "Front"}]}]
    })");
    return game;
}

// Takes the "aid" of a placement, not a type id: 20 is the door, 997 is its type. The result is
// null when the lookup gives no Actor, and it depends on the scene of the bench that is running.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

TEST(ExitDoor, APlayerTouchingTheDoorLeavesForTheStorySceneASecondLater) {
    ScriptBench bench({.game = &level(), .scene = 12});
    bench.step();
    auto door = placed(20);
    ASSERT_TRUE(door);
    EXPECT_TRUE(door->alwaysSimulate) << "far off screen, it still reacts";
    EXPECT_EQ(ScriptBench::view(door).indexInLayer, 0);
    // Emptied here so that the recycled records read below can only come from the two collisions.
    bench.log().clear();
    bench.collide(door, placed(2), {.left = true});
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .action = "recycled"})) << "a non-player does nothing";
    // Read before the player's collision, as the switch is later measured from this moment.
    const int touched = bench.time();
    bench.collide(door, placed(1), {.left = true});

    // For recycled records the id is the actor's type id. Comparing the whole vector checks the
    // order as well as the members: the player first, then the controls, with neither the walker
    // (701) nor the door (997) among them.
    std::vector<int> recycled;
    for (const auto& r : bench.log().all({.kind = "actor", .action = "recycled"})) recycled.push_back(r.id);
    EXPECT_EQ(recycled, (std::vector<int>{473, 486, 488, 490, 612, 1083, 1085, 1087}));
    EXPECT_EQ(ScriptBench::view(door).animation, "8");
    const auto* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
    ASSERT_TRUE(fade) << bench.log().text();
    EXPECT_DOUBLE_EQ(fade->seconds, 1.8);

    // The delay is 1000 ms, so 990 ms must still show no switch and the next step must bring it.
    // Together the two checks pin the delay from both sides.
    bench.run(990);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    bench.step();
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw) << bench.log().text();
    EXPECT_EQ(sw->time, touched + 1000);
    EXPECT_EQ(sw->id, 75);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 2.0);
    EXPECT_EQ(sw->leave.colour, 0u);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
    EXPECT_EQ(sw->enter.colour, 0u);
}

// The entering fade lasts 0.8 s and the first touch comes right after the first step, well inside
// it. That touch must leave no mark on the door, so that the same player can set it off later.
TEST(ExitDoor, DuringATransitionTheDoorStaysReady) {
    ScriptBench bench({.game = &level(), .scene = 12, .enterFade = 0.8});
    bench.step();
    auto door = placed(20);
    bench.collide(door, placed(1), {.left = true});
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .action = "recycled"}));
    // "2" is the sprite's first animation; a door that has reacted shows "8".
    EXPECT_EQ(ScriptBench::view(door).animation, "2");
    // Carries the clock past the 800 ms fade, after which the same touch counts.
    bench.run(900);
    bench.collide(door, placed(1), {.left = true});
    EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 473}));
    // Covers the 1000 ms delay with 100 ms to spare. A single switch also shows that the ignored
    // touch did not start a timer of its own.
    bench.run(1100);
    EXPECT_EQ(bench.log().all({.kind = "switch", .id = 75}).size(), 1u);
}

// The pending switch depends on the door staying in play. The door is recycled 500 ms into the
// 1000 ms delay, and the further 2000 ms run far past the moment the switch would have come.
TEST(ExitDoor, RecyclingTheDoorWithinTheSecondCancelsTheSwitch) {
    ScriptBench bench({.game = &level(), .scene = 12});
    bench.step();
    auto door = placed(20);
    bench.collide(door, placed(1), {.left = true});
    bench.run(500);
    ScriptActors::recycleActor(door);
    bench.run(2000);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
}

}  // namespace

}  // namespace exit_door_test
