/*
 * Builds the JSON text of a small game and hands it to a content folder that the tests load like a
 * real one. The text is put together from string pieces: placed() gives one actor, treasureScene()
 * one scene, and gameJson() joins types, sounds, behaviours and scenes under their keys. The ids
 * must agree across these tables, since scenes name actor types and behaviours by number. game()
 * and gameWithoutResults() wrap the two variants, each built on its first call and shared by later
 * callers in the same process.
 */
#pragma once
// A small game for the treasures:
//
//   scenes 26, 43, 58   the treasure scenes: region 0 at (200, 100) 40 x 40,
//                       the player at (20, 100), a walker (701) at (20, 40),
//                       the on-screen controls, and their hazards: 26 two
//                       626, 43 a 755 and a 759, 58 an 886, an 839 and an 837
//   scene 108           region 0 alone and the player (its script is the
//                       rock run's; a test stands in for it)
//   scene 911           the player at (20, 100), a secret treasure of each
//                       kind (10 to 13, x 100 to 400) and a world treasure 632
//                       (14, x 500), each 20 x 20 at y 50; layers Front,
//                       Middle, Back
//   targets             empty scenes
// No scene has "Time Count": what it is told is read from the log.

#include "support/ContentFolder.h"

#include <initializer_list>
#include <string>

namespace treasurestest {

// The actor is put on layer 0. The text has no comma around it, so the caller joins the entries.
inline std::string placed(int aid, int typeID, int x, int y) {
    return R"({"aid": )" + std::to_string(aid) + R"(, "type": )" + std::to_string(typeID) + R"(, "layer": 0, "x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + "}";
}

// Both text arguments are raw JSON without brackets, and both may be empty. Actor ids 1 to 9 are
// used up here, 1 for the player, 2 for the walker and 3 to 9 for the controls, so hazards need
// ids from 10 up.
inline std::string treasureScene(int id, const std::string& behaviours, const std::string& hazards) {
    std::string actors = placed(1, 473, 20, 100) + "," + placed(2, 701, 20, 40);
    int aid = 3;
    for (int type : {612, 486, 488, 490, 1083, 1085, 1087}) {
        // The id also spreads the controls out: ids 3 to 9 stand at x 60 to 180, all at y 300 and
        // well below the region.
        actors += "," + placed(aid, type, 20 * aid, 300);
        ++aid;
    }
    // The comma comes only with a hazard, because a trailing one would make the JSON invalid, as
    // in scene 108.
    if (!hazards.empty()) actors += "," + hazards;
    return R"({"id": )" + std::to_string(id) + R"(, "width": 640, "height": 360, "layers": [{"id": 0, "name": "Front"}, {"id": 1, "name": "Back"}],
        "behaviors": [)" + behaviours + R"(], "actors": [)" + actors + R"(],
        "regions": [{"id": 0, "name": "Treasure", "x": 200, "y": 100, "box": [40, 40]}]})";
}

// `withResults`: whether the content has the results screen 1109.
inline std::string gameJson(bool withResults) {
    std::string types = R"({"id": 473, "name": "Player", "sprite": 2, "groupID": 0, "ignoreGravity": true},
        {"id": 603, "name": "Pose", "sprite": 2, "groupID": 1, "ignoreGravity": true},
        {"id": 701, "name": "Walker", "sprite": 2, "groupID": 1, "ignoreGravity": true})";
    // Each entry starts with a comma, so this works only while `types` already holds the three
    // written out above.
    auto plain = [&types](int id, const std::string& behaviours = "", int sprite = 2) {
        types += R"(, {"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(sprite) +
                 R"(, "groupID": 1, "ignoreGravity": true, "behaviors": [)" + behaviours + "]}";
    };
    for (int id : {612, 486, 488, 490, 1083, 1085, 1087, 626, 755, 759, 886, 839, 837, 497, 958, 1012}) plain(id);
    if (withResults) plain(1109);
    // Behaviour ids are the type id plus 20000, so type 646 uses behaviour 20646. The loop over
    // the same six ids below must define each of them.
    for (int id : {646, 665, 667, 669, 632, 652}) plain(id, R"({"id": )" + std::to_string(20000 + id) + R"(, "enabled": true})", 3);
    std::string behaviours;
    for (int id : {26, 43, 58})
        behaviours += std::string(behaviours.empty() ? "" : ", ") + R"({"id": )" + std::to_string(10000 + id) + R"(, "name": "Scene )" + std::to_string(id) +
                      R"(", "classname": "scripts.SceneEvents_)" + std::to_string(id) + R"(", "type": "scene"})";
    // These entries lead with a comma and rely on the scene behaviours before them. Those have ids
    // from 10000, as 10026 for scene 26, and so cannot meet the actor ones.
    for (int id : {646, 665, 667, 669, 632, 652})
        behaviours += R"(, {"id": )" + std::to_string(20000 + id) + R"(, "name": "Treasure )" + std::to_string(id) +
                      R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) + R"(", "type": "actor"})";
    std::string scenes = treasureScene(26, R"({"id": 10026})", placed(20, 626, 300, 200) + "," + placed(21, 626, 340, 200)) + "," +
                         treasureScene(43, R"({"id": 10043})", placed(20, 755, 300, 200) + "," + placed(21, 759, 340, 200)) + "," +
                         treasureScene(58, R"({"id": 10058})",
                                       placed(20, 886, 300, 200) + "," + placed(21, 839, 340, 200) + "," + placed(22, 837, 380, 200)) +
                         "," + treasureScene(108, "", "");
    scenes += R"(, {"id": 911, "width": 640, "height": 360,
        "layers": [{"id": 0, "name": "Front", "order": 0}, {"id": 1, "name": "Middle", "order": 1}, {"id": 2, "name": "Back", "order": 2}],
        "behaviors": [], "actors": [)" +
              placed(1, 473, 20, 100) + "," + placed(2, 612, 20, 300) + "," + placed(3, 1087, 60, 300) + "," + placed(10, 646, 100, 50) + "," +
              placed(11, 665, 200, 50) + "," + placed(12, 667, 300, 50) + "," + placed(13, 669, 400, 50) + "," + placed(14, 632, 500, 50) + "]}";
    // These have one layer and no actors, so an actor found after a switch was made by the script
    // under test.
    for (int id : {27, 29, 44, 45, 59, 63, 81, 82, 83, 104, 109, 41, 55, 72, 76, 23, 30, 20})
        scenes += R"(, {"id": )" + std::to_string(id) + R"(, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front"}]})";
    std::string sounds;
    for (int id : {655, 771, 904, 597, 1121, 649, 769, 875, 991, 768, 874, 990, 1038, 496}) {
        sounds += std::string(sounds.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) + R"(, "name": "S)" + std::to_string(id) +
                  R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.05}})";
    }
    // These attribute values hold unless a test's setup names its own. A test that leaves out the
    // mode or the deaths thus runs with 0.
    return R"({
      "attributes": {"Levels Completed List": [], "Achievements List": [], "Time Trial Mode": 0, "Death Counter": 0, "Ad Counter": 0,
                     "Steamworks On": false},
      "sounds": [)" +
           sounds + R"(],
      "behaviors": [)" +
           behaviours + R"(],
      "sprites": [
        {"id": 2, "name": "Figure", "animations": [{"id": 0, "name": "Idle", "frameWidth": 16, "frameHeight": 16},
          {"id": 1, "name": "Run R", "frameWidth": 16, "frameHeight": 16}, {"id": 2, "name": "Win", "frameWidth": 16, "frameHeight": 16},
          {"id": 3, "name": "1", "frameWidth": 8, "frameHeight": 8}, {"id": 4, "name": "2", "frameWidth": 16, "frameHeight": 16}]},
        {"id": 3, "name": "Treasure", "animations": [{"id": 0, "name": "1", "frameWidth": 20, "frameHeight": 20},
          {"id": 1, "name": "2", "frameWidth": 20, "frameHeight": 20}]}],
      "actorTypes": [)" +
           types + R"(],
      "scenes": [)" +
           scenes + "]}";
}

inline testsupport::ContentFolder& game() {
    static testsupport::ContentFolder folder(gameJson(true), true);
    return folder;
}

// This needs a folder of its own, since the list of types is fixed once a folder is built.
inline testsupport::ContentFolder& gameWithoutResults() {
    static testsupport::ContentFolder folder(gameJson(false), true);
    return folder;
}

}  // namespace treasurestest
