/*
 * Builds, as one JSON text, the small game that the hub and final boss tests run on. Actor types,
 * sprites and script behaviors are gathered in three strings by two helpers, then joined with the
 * scenes in the final return, so every type has to be added before it. Scenes 73 and 76 carry
 * actors, regions and scripts, while 62, 75 and 77 are bare places to switch to or from. The tests
 * rely on the ids, positions and box sizes written here, so a change to one of them has to be made
 * in both places.
 */
#include "HubGame.h"

#include <initializer_list>

namespace hubtest {

// The ids in without lose their actor type and sprite. Of the placed actors, 700 alone is also
// taken out of its scene; another placed type would still be named there.
std::string hubGameJson(const std::set<int>& without) {
    std::string types, sprites, behaviors;
    // Adds a type and the sprite it points to, with the sprite id at 100000 + id, so 473 uses
    // 100473. The attached text goes into the JSON as it stands and must be a valid behavior
    // entry.
    auto add = [&](int id, int group, int w, int h, std::initializer_list<const char*> animations, const std::string& attached = "",
                   bool gravity = false) {
        if (without.count(id)) return;
        std::string anims;
        int n = 0;
        for (const char* a : animations) {
            if (!anims.empty()) anims += ", ";
            // Animation ids follow the order of the names from 0, so "Shock R" of type 603 has id
            // 4. Inserting a name shifts those after it.
            anims += R"({"id": )" + std::to_string(n++) + R"(, "name": ")" + a + R"(", "frameWidth": )" + std::to_string(w) +
                     R"(, "frameHeight": )" + std::to_string(h) + "}";
        }
        if (!types.empty()) types += ",\n";
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(100000 + id) +
                 R"(, "groupID": )" + std::to_string(group) + R"(, "bodyType": 2, "fixedRotation": true, "ignoreGravity": )" +
                 (gravity ? "false" : "true") + (attached.empty() ? std::string() : R"(, "behaviors": [)" + attached + "]") + "}";
        if (!sprites.empty()) sprites += ",\n";
        sprites += R"({"id": )" + std::to_string(100000 + id) + R"(, "name": "S)" + std::to_string(id) + R"(", "animations": [)" + anims + "]}";
    };
    // Does two things: registers the behavior for the type's script under 20000 + id, and returns
    // the entry that attaches it. It runs as an argument of add, so the behavior is registered
    // even when add then skips the type.
    auto scripted = [&](int id) {
        // The leading comma is right because the final text already lists fixed behaviors before
        // this string.
        behaviors += R"(, {"id": )" + std::to_string(20000 + id) + R"(, "name": "ActorEvents_)" + std::to_string(id) +
                     R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) + R"(", "type": "actor"})";
        return R"({"id": )" + std::to_string(20000 + id) + R"(, "enabled": true})";
    };
    add(473, 0, 16, 32, {"Idle R", "Idle L", "Run R", "Run L"}, R"({"id": 30175, "enabled": true})");
    // Same size and first four animations as the player type 473, in whose place it stands during
    // the door and exit sequences.
    add(603, 11, 16, 32, {"Idle R", "Idle L", "Run R", "Run L", "Shock R", "Talk"});
    add(997, 8, 32, 48, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    add(1006, 6, 16, 16, {"1"});
    add(1314, 6, 16, 180, {"1"}, scripted(1314));
    add(663, 10, 322, 10, {"1"}, scripted(663));
    add(598, 10, 24, 16, {"1", "2"}, scripted(598));
    add(600, 10, 32, 16, {"1", "2"}, scripted(600));
    add(1053, 11, 160, 60, {"1"}, scripted(1053));
    add(1055, 11, 160, 60, {"1"}, scripted(1055));
    add(1020, 6, 320, 180, {"1"});
    add(497, 6, 8, 8, {"0", "1"});
    for (int trophy : {646, 665, 667, 669}) add(trophy, 8, 16, 16, {"1", "2"});
    for (int control : {612, 486, 488, 490, 1083, 1085, 1087}) add(control, 10, 16, 16, {"1"});
    add(1048, 6, 16, 16, {"1"});
    add(700, 3, 16, 16, {"1"});

    // The seven controls get aids 30 to 36 and stand 20 apart: 30 * 20 - 500 = 100 up to 36 * 20 -
    // 500 = 220. Each entry starts with a comma, so the list must follow another actor.
    auto controls = [] {
        std::string list;
        int aid = 30;
        for (int control : {612, 486, 488, 490, 1083, 1085, 1087}) {
            list += R"(, {"aid": )" + std::to_string(aid) + R"(, "type": )" + std::to_string(control) + R"(, "x": )" +
                    std::to_string(aid * 20 - 500) + R"(, "y": 150, "layer": 0})";
            ++aid;
        }
        return list;
    };
    const std::string layers = R"("layers": [{"id": 2, "name": "Back", "order": 2}, {"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}])";
    auto empty = [&layers](int id) { return R"({"id": )" + std::to_string(id) + R"(, "width": 320, "height": 180, )" + layers + "}"; };
    // The trigger boxes the tests walk into: x 0 to 48, 720 to 752 and 976 to 1024.
    const std::string hub = R"({"id": 73, "width": 1024, "height": 192, )" + layers +
                            R"(, "behaviors": [{"id": 650}], "eventSnippetID": 10073,
        "actors": [{"aid": 11, "type": 997, "x": 848, "y": 96, "layer": 0})" + controls() + R"(],
        "regions": [{"id": 0, "name": "Left Exit", "x": 0, "y": 0, "box": [48, 192]},
                    {"id": 1, "name": "Door Opening", "x": 720, "y": 96, "box": [32, 48]},
                    {"id": 2, "name": "Right Exit", "x": 976, "y": 0, "box": [48, 192]}]})";
    // The entry of actor 2 carries its own trailing comma, so the list stays valid JSON when type
    // 700 is left out.
    const std::string boss = R"({"id": 76, "width": 640, "height": 192, )" + layers +
                             R"(, "behaviors": [{"id": 650}], "eventSnippetID": 10076,
        "actors": [{"aid": 10, "type": 473, "x": 32, "y": 120, "layer": 0}, )" + (without.count(700) ? std::string() : R"({"aid": 2, "type": 700, "x": 300, "y": 100, "layer": 0},)") + R"(
                   {"aid": 11, "type": 997, "x": 560, "y": 96, "layer": 0}],
        "regions": [{"id": 0, "name": "Goal", "x": 592, "y": 0, "box": [48, 192]}]})";
    // The attributes start as empty lists and false, the state of a new game; a test passes its
    // own marks over them.
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 62,
        "keys": {"Esc": ["ESCAPE"], "Enter": ["ENTER"], "Space": ["SPACE"], "Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"]}},
      "groups": [{"id": 6, "name": "Effects"}, {"id": 8, "name": "Pickups"}, {"id": 10, "name": "Menu"}, {"id": 11, "name": "Story"}],
      "attributes": {"Levels Completed List": [], "Achievements List": [], "Steamworks On": false, "Hide Controls": false},
      "sounds": [{"id": 547, "name": "Click", "tone": {"wave": "sine", "frequency": 660, "seconds": 0.05}},
                 {"id": 548, "name": "Door", "tone": {"wave": "sine", "frequency": 220, "seconds": 0.05}},
                 {"id": 597, "name": "Title", "loop": true, "tone": {"wave": "sine", "frequency": 330, "seconds": 0.2}},
                 {"id": 992, "name": "Hall", "loop": true, "tone": {"wave": "sine", "frequency": 440, "seconds": 0.2}}],
      "behaviors": [{"id": 10073, "name": "SceneEvents_73", "classname": "scripts.SceneEvents_73", "type": "scene"},
                    {"id": 10076, "name": "SceneEvents_76", "classname": "scripts.SceneEvents_76", "type": "scene"},
                    {"id": 650, "name": "Scene Functions Behavior", "classname": "scripts.Design_416_416_SecretLevel2Behavior", "type": "scene"},
                    {"id": 30175, "name": "Camera Follow Player", "classname": "scripts.ActorEvents_1039", "type": "actor"})" +
           behaviors + R"(],
      "sprites": [)" + sprites + R"(],
      "actorTypes": [)" + types + R"(],
      "scenes": [)" + hub + ",\n" + boss + ",\n" + empty(62) + ",\n" + empty(75) + ",\n" + empty(77) + "]}";
}

}  // namespace hubtest
