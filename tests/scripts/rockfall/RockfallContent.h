/*
 * Puts a whole game description together as JSON text and serves it as a content folder.
 * gameJson() joins the scenes, built by scene() with the same layers in each, to fixed lists of
 * behaviours, sprites and actor types. The tests refer to scenes, placed actors and types by
 * number, so an id changed here must be changed in them too. game() builds the folder once for all
 * its callers, while a test that needs different content edits the text from gameJson() and makes
 * a folder of its own.
 */
#pragma once
// One small game for the rockfall tests: the rock scenes, the Sand run
// (as the content gives it, with "Spawn Rocks 1" off, and without regions
// 2 and 4), and scenes holding a dropper, a shooter and the blocks.

#include "support/ContentFolder.h"

#include <string>

namespace rockfall_test {

// The two variants have scene ids of their own but run the same behaviour, 10108, as scene 108.
constexpr int NO_SPAWN_RUN = 208;
constexpr int BARE_RUN = 209;
// These three scenes have no scene behaviour, so what happens in them comes from the actors' own
// scripts and from the test.
constexpr int DROPPER_SCENE = 5;
constexpr int SHOOTER_SCENE = 6;
constexpr int BLOCKS_SCENE = 7;

inline std::string layers() {
    return R"("layers": [{"id": 0, "name": "Front", "order": 0}, {"id": 1, "name": "Middle", "order": 1},
                         {"id": 2, "name": "Back", "order": 2}])";
}

// `rest` is raw JSON, one or more members without outer braces, and may not be empty because a
// comma is written before it. Behaviour 0 leaves out the "behaviors" member, and `values` with it.
// So scene(5, 0, 400, 300, actors) gives id, width, height, gravityY, layers and actors. With
// gravity 0 an actor gains no vertical speed of its own, which the exact speed checks rely on.
inline std::string scene(int id, int behaviour, int width, int height, const std::string& rest, const std::string& values = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "gravityY": 0, )" +
           (behaviour == 0 ? std::string()
                           : R"("behaviors": [{"id": )" + std::to_string(behaviour) + (values.empty() ? "" : R"(, "values": )" + values) + "}], ") +
           layers() + ", " + rest + "}";
}

// The list is left open until the return, so that the two optional regions can be added at its
// end. Their text starts with a comma, which is valid because three regions always come first. The
// ids are written out, so leaving out 2 and 4 does not renumber region 3.
inline std::string runRegions(bool all) {
    std::string r = R"("regions": [{"id": 0, "name": "Treasure", "x": 2150, "y": 0, "box": [48, 192]},
        {"id": 1, "name": "Stop", "x": 300, "y": 100, "box": [40, 40]},
        {"id": 3, "name": "Catch", "x": 1200, "y": 150, "box": [40, 20]})";
    if (all)
        r += R"(, {"id": 2, "name": "Second", "x": 500, "y": 100, "box": [40, 40]},
                  {"id": 4, "name": "Clear", "x": 700, "y": 100, "box": [40, 40]})";
    return r + "]";
}

// Shared by the three run scenes, so they differ in their regions and in one attribute value but
// not in their actors. The "aid" numbers must be unique within a scene, as actors are looked up by
// them; types may repeat, as 473 does under 1 and 52.
constexpr const char* kRunActors = R"("actors": [{"aid": 1, "type": 473, "layer": 0, "x": 20, "y": 20},
        {"aid": 40, "type": 1208, "layer": 0, "x": 980, "y": 100},
        {"aid": 41, "type": 1208, "layer": 0, "x": 1000, "y": 100},
        {"aid": 42, "type": 1204, "layer": 0, "x": 980, "y": 140},
        {"aid": 43, "type": 1204, "layer": 0, "x": 1400, "y": 140},
        {"aid": 50, "type": 1293, "layer": 1, "x": 40, "y": 150},
        {"aid": 51, "type": 1293, "layer": 1, "x": 80, "y": 150},
        {"aid": 52, "type": 473, "layer": 0, "x": 20, "y": 60}])";

// Returns a fresh copy at each call, so a test may edit the text without touching what game()
// serves. The scene list is built first and goes in as the last member of the JSON object.
inline std::string gameJson() {
    const std::string player = R"("actors": [{"aid": 1, "type": 473, "layer": 0, "x": 20, "y": 20}])";
    std::string scenes = scene(91, 10091, 640, 192, player) + "," + scene(101, 10101, 640, 192, player) + "," +
                         scene(103, 10103, 640, 240, player) + "," +
                         scene(108, 10108, 2200, 192, std::string(kRunActors) + ", " + runRegions(true)) + "," +
                         scene(NO_SPAWN_RUN, 10108, 2200, 192, std::string(kRunActors) + ", " + runRegions(true),
                               R"({"Spawn Rocks 1": false})") +
                         "," + scene(BARE_RUN, 10108, 2200, 192, std::string(kRunActors) + ", " + runRegions(false)) + "," +
                         scene(DROPPER_SCENE, 0, 400, 300, R"("actors": [{"aid": 1, "type": 473, "layer": 0, "x": 300, "y": 250},
                               {"aid": 60, "type": 683, "layer": 0, "x": 100, "y": 50}])") +
                         "," +
                         scene(SHOOTER_SCENE, 0, 400, 300, R"("actors": [{"aid": 1, "type": 473, "layer": 0, "x": 300, "y": 250},
                               {"aid": 70, "type": 861, "layer": 0, "x": 100, "y": 40}])") +
                         "," +
                         scene(BLOCKS_SCENE, 0, 400, 300, R"("actors": [{"aid": 1, "type": 473, "layer": 0, "x": 300, "y": 20},
                               {"aid": 80, "type": 853, "layer": 0, "x": 40, "y": 100},
                               {"aid": 81, "type": 822, "layer": 0, "x": 120, "y": 100},
                               {"aid": 82, "type": 820, "layer": 0, "x": 120, "y": 150},
                               {"aid": 83, "type": 820, "layer": 0, "x": 200, "y": 150},
                               {"aid": 84, "type": 507, "layer": 0, "x": 250, "y": 100}])");
    // Behaviour ids follow a pattern: 10000 plus the scene's number, or 20000 plus the actor
    // type's. Type 683 thus names 20683 as its "eventSnippetID", and both places must agree. A
    // type without that member, such as the splash 687, gets no script here. The frame sizes
    // matter as well: the splash position in the tests follows from widths of 10 and 4. Keep the
    // spacing of the "id" and "name" pairs, since a test searches for them as text.
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "keys": {"Left": ["LEFT"], "Right": ["RIGHT"]}},
      "sounds": [{"id": 786, "name": "Shot", "tone": {"wave": "sine", "frequency": 700, "seconds": 0.05}}],
      "behaviors": [
        {"id": 10091, "name": "SceneEvents_91", "classname": "scripts.SceneEvents_91", "type": "scene"},
        {"id": 10101, "name": "SceneEvents_101", "classname": "scripts.SceneEvents_101", "type": "scene"},
        {"id": 10103, "name": "SceneEvents_103", "classname": "scripts.SceneEvents_103", "type": "scene",
         "attributes": [{"id": 1, "name": "_Resgion0", "fullname": "Resgion 0", "type": "number", "defaultValue": 0}]},
        {"id": 10108, "name": "SceneEvents_108", "classname": "scripts.SceneEvents_108", "type": "scene",
         "attributes": [{"id": 1, "name": "_SpawnRocks1", "fullname": "Spawn Rocks 1", "type": "boolean", "defaultValue": true}]},
        {"id": 21234, "name": "ActorEvents_1234", "classname": "scripts.ActorEvents_1234", "type": "actor"},
        {"id": 21198, "name": "ActorEvents_1198", "classname": "scripts.ActorEvents_1198", "type": "actor"},
        {"id": 21247, "name": "ActorEvents_1247", "classname": "scripts.ActorEvents_1247", "type": "actor"},
        {"id": 20683, "name": "ActorEvents_683", "classname": "scripts.ActorEvents_683", "type": "actor"},
        {"id": 20685, "name": "ActorEvents_685", "classname": "scripts.ActorEvents_685", "type": "actor"},
        {"id": 20861, "name": "ActorEvents_861", "classname": "scripts.ActorEvents_861", "type": "actor"},
        {"id": 20863, "name": "ActorEvents_863", "classname": "scripts.ActorEvents_863", "type": "actor"},
        {"id": 20853, "name": "ActorEvents_853", "classname": "scripts.ActorEvents_853", "type": "actor"},
        {"id": 20507, "name": "ActorEvents_507", "classname": "scripts.ActorEvents_507", "type": "actor"},
        {"id": 20822, "name": "ActorEvents_822", "classname": "scripts.ActorEvents_822", "type": "actor"},
        {"id": 20820, "name": "ActorEvents_820", "classname": "scripts.ActorEvents_820", "type": "actor"}],
      "sprites": [
        {"id": 2, "name": "Figure", "animations": [
          {"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16},
          {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 16},
          {"id": 2, "name": "L", "frameWidth": 16, "frameHeight": 16},
          {"id": 3, "name": "R", "frameWidth": 16, "frameHeight": 16}]},
        {"id": 3, "name": "Splash", "animations": [{"id": 0, "name": "1", "frameWidth": 10, "frameHeight": 6}]},
        {"id": 4, "name": "Drop", "animations": [{"id": 0, "name": "1", "frameWidth": 4, "frameHeight": 6}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0, "bodyType": 2, "fixedRotation": true},
        {"id": 476, "name": "Dust", "sprite": 4, "groupID": 1, "bodyType": 2},
        {"id": 1234, "name": "Rideable Rock", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 21234},
        {"id": 1198, "name": "Rolling Rock", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 21198},
        {"id": 1247, "name": "Sinking Rock", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 21247},
        {"id": 1293, "name": "Sand Wave", "sprite": 2, "groupID": 1},
        {"id": 1208, "name": "Left Shooter", "sprite": 2, "groupID": 1},
        {"id": 1204, "name": "Right Shooter", "sprite": 2, "groupID": 1},
        {"id": 683, "name": "Dropper", "sprite": 2, "groupID": 1, "eventSnippetID": 20683},
        {"id": 685, "name": "Drop", "sprite": 4, "groupID": 1, "bodyType": 2, "eventSnippetID": 20685},
        {"id": 687, "name": "Splash", "sprite": 3, "groupID": 1},
        {"id": 861, "name": "Shooter", "sprite": 2, "groupID": 1, "eventSnippetID": 20861},
        {"id": 863, "name": "Walker", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 20863},
        {"id": 853, "name": "Heavy Block", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 20853},
        {"id": 507, "name": "Block", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 20507},
        {"id": 822, "name": "Light Block", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 20822},
        {"id": 820, "name": "Floor Piece", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 20820}],
      "scenes": [)" +
           scenes + "]}";
}

// Built at the first call and kept until the program ends, so the reference stays valid in every
// test. All callers share the one object, and a change made through it would be seen by the tests
// that run later.
inline testsupport::ContentFolder& game() {
    static testsupport::ContentFolder folder(gameJson(), true);
    return folder;
}

}  // namespace rockfall_test
