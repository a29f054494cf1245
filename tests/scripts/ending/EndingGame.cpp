/*
 * Puts together, as one JSON text, the small game that the ending tests play. Small helpers append
 * actor types, sprites, behaviors, scenes and sounds to separate strings, and the last statement
 * joins these under the game's configuration. The parts refer to each other by derived ids: a
 * sprite is 100000 plus the type's id, an actor behavior 20000 plus it, a scene behavior 10000
 * plus the scene's id. Commas are placed by hand, so the order in which the strings are joined
 * matters.
 */
#include "EndingGame.h"

#include <initializer_list>

namespace endingtest {

namespace {

// Every type shows every name the scenes ask for.
std::string animations(int w, int h) {
    std::string out;
    int n = 0;
    for (const char* name : {"1", "2", "3", "4", "5", "Left", "Left2", "Right2", "Run R", "Run L", "Idle L", "Idle R", "Idle R2", "Idle L2", "Jump L",
                             "Fall L", "Win", "Blink L", "Down L", "Shock L", "Shock R", "Talk", "Talk2"}) {
        // The counter doubles as the separator test: it is 0 only for the first entry, which gets
        // no comma before it.
        if (n) out += ", ";
        // Ids follow the order of the names from 0, so "1" has id 0 and "Left" id 5. A name put in
        // the middle shifts the ids after it.
        out += R"({"id": )" + std::to_string(n++) + R"(, "name": ")" + name + R"(", "frameWidth": )" + std::to_string(w) + R"(, "frameHeight": )" +
               std::to_string(h) + "}";
    }
    return out;
}

}  // namespace

// Without the region, scene 79 loads with no region at all. With simpleDebris the four debris
// types get physics mode 1 in place of 0, and nothing else changes.
std::string endingGameJson(bool withRegion, bool simpleDebris) {
    std::string types, sprites, behaviors;
    // Adds a type together with its own sprite, and a behavior if it is scripted. For example 1028
    // gets sprite 101028 and behavior 21028, whose class is scripts.ActorEvents_1028. The offsets
    // keep the ids apart as long as type ids stay below 10000.
    auto add = [&](int id, int w, int h, bool scripted, int physicsMode = 0, int bodyType = 0) {
        if (!types.empty()) types += ",\n";
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(100000 + id) +
                 R"(, "physicsMode": )" + std::to_string(physicsMode) + R"(, "bodyType": )" + std::to_string(bodyType) +
                 R"(, "ignoreGravity": true)" + (scripted ? R"(, "behaviors": [{"id": )" + std::to_string(20000 + id) + "}]" : std::string()) + "}";
        if (!sprites.empty()) sprites += ",\n";
        sprites += R"({"id": )" + std::to_string(100000 + id) + R"(, "name": "S)" + std::to_string(id) +
                   R"(", "animations": [)" + animations(w, h) + "]}";
        // The comma comes first in each entry because this string is joined on after the scene
        // behaviors, which are never empty.
        if (scripted)
            behaviors += R"(, {"id": )" + std::to_string(20000 + id) + R"(, "name": "ActorEvents_)" + std::to_string(id) +
                         R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) + R"(", "type": "actor"})";
    };
    for (int id : {1028, 1030, 1046, 1048}) add(id, 12, 12, true, simpleDebris ? 1 : 0, 2);
    add(1044, 16, 16, true);
    add(1039, 16, 16, true, 0, 2);
    add(598, 24, 16, true);
    // Two pixels wider than the stage of 320, so the strip spans its full width.
    add(663, 322, 10, false);
    add(1314, 16, 180, false);
    add(1020, 320, 180, false);
    // Has no script and ignores gravity, so when one of these moves or disappears, the scene or
    // the test did it.
    add(700, 16, 16, false, 0, 2);
    // The runs to the next world.
    add(603, 16, 24, false, 0, 2);
    add(1008, 32, 32, true);
    add(899, 320, 180, true);
    for (int id : {632, 764, 880, 1062, 1064, 1308, 1310, 1291, 626, 476, 759, 892, 894, 896, 886, 815, 774, 901, 1301, 1303, 1305}) add(id, 16, 16, false, 0, 2);

    // All scenes share the stage's size and the same three layers. Empty actors or regions leave
    // the whole key out, so the loader meets no empty list.
    auto scene = [](int id, const std::string& actors, const std::string& regions = "") {
        // The ids listed in this expression get a scene behavior; others, such as 2 and 500, run
        // without a script. A scripted scene must stand here and in the list of scene behaviors
        // further down, or its reference points at nothing.
        return R"({"id": )" + std::to_string(id) + R"(, "name": "Scene )" + std::to_string(id) +
               R"(", "width": 320, "height": 180, "layers": [{"id": 2, "name": "Back", "order": 2}, {"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}])" +
               (id == 77 || id == 79 || id == 87 || id == 24 || id == 27 || id == 44 || id == 59 || id == 109 || id == 110 || id == 78 ? R"(, "behaviors": [{"id": )" + std::to_string(10000 + id) + "}]" : std::string()) +
               (actors.empty() ? std::string() : R"(, "actors": [)" + actors + "]") +
               (regions.empty() ? std::string() : R"(, "regions": [)" + regions + "]") + "}";
    };
    // The tests and scripts look actors up by "aid", so these numbers must stay. In 79 both actors
    // of type 700 start at y 20, outside the region, and have to be moved in. Scenes 1100 and 440
    // are written out in full because they borrow the behaviors of 110 and 44 with other actors:
    // two objects in the one, only actor 10 in the other.
    const std::string scenes =
        scene(77, "") + ",\n" + scene(78, R"({"aid": 10, "type": 603, "x": 150, "y": 112, "layer": 0}, {"aid": 3, "type": 700, "x": 100, "y": 112, "layer": 0})") + ",\n" +
        scene(79,
              R"({"aid": 2, "type": 700, "x": 100, "y": 20, "layer": 0}, {"aid": 3, "type": 700, "x": 200, "y": 20, "layer": 0},
                 {"aid": 4, "type": 1039, "x": 40, "y": 0, "layer": 0}, {"aid": 5, "type": 1039, "x": 60, "y": 0, "layer": 0})",
              withRegion ? R"({"id": 0, "name": "Goal", "x": 90, "y": 100, "box": [140, 40]})" : "") +
        ",\n" + scene(87, R"({"aid": 1, "type": 700, "x": 20, "y": 100, "layer": 0})") + ",\n" + scene(24, "") + ",\n" + scene(2, "") + ",\n" +
        scene(500, "") + ",\n" +
        scene(27, R"({"aid": 10, "type": 603, "x": 20, "y": 120, "layer": 0}, {"aid": 11, "type": 626, "x": 200, "y": 20, "layer": 0})") + ",\n" +
        scene(44, R"({"aid": 10, "type": 603, "x": 20, "y": 120, "layer": 0}, {"aid": 7, "type": 700, "x": 40, "y": 120, "layer": 0},
                     {"aid": 8, "type": 700, "x": 60, "y": 120, "layer": 0}, {"aid": 9, "type": 700, "x": 80, "y": 120, "layer": 0},
                     {"aid": 11, "type": 700, "x": 100, "y": 0, "layer": 0}, {"aid": 12, "type": 759, "x": 0, "y": 0, "layer": 0})") + ",\n" +
        scene(59, R"({"aid": 10, "type": 603, "x": 20, "y": 120, "layer": 0}, {"aid": 9, "type": 700, "x": 80, "y": 120, "layer": 0},
                     {"aid": 11, "type": 700, "x": 100, "y": 120, "layer": 0}, {"aid": 12, "type": 896, "x": 0, "y": 0, "layer": 0},
                     {"aid": 13, "type": 886, "x": 0, "y": 0, "layer": 0}, {"aid": 14, "type": 815, "x": 0, "y": 0, "layer": 0},
                     {"aid": 15, "type": 774, "x": 0, "y": 0, "layer": 0})") + ",\n" +
        scene(109, R"({"aid": 10, "type": 603, "x": 20, "y": 120, "layer": 0}, {"aid": 20, "type": 700, "x": 100, "y": 120, "layer": 0},
                      {"aid": 12, "type": 1305, "x": 0, "y": 0, "layer": 0})") + ",\n" +
        scene(29, "") + ",\n" + scene(45, "") + ",\n" + scene(63, "") + ",\n" + scene(110, R"({"aid": 30, "type": 1308, "x": 150, "y": 110, "layer": 0})") + ",\n" + scene(95, "") + ",\n" +
        R"({"id": 1100, "name": "Two objects", "width": 320, "height": 180, "layers": [{"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}],
            "behaviors": [{"id": 10110}], "actors": [{"aid": 30, "type": 1308, "x": 150, "y": 110, "layer": 0}, {"aid": 31, "type": 1308, "x": 60, "y": 110, "layer": 0}]})" + ",\n" +
        R"({"id": 440, "name": "Bare 44", "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}], "behaviors": [{"id": 10044}],
            "actors": [{"aid": 10, "type": 603, "x": 20, "y": 120, "layer": 0}]})";
    // A generated tone of 0.2 seconds spares the tests any sound files. All sound alike, as the
    // tests tell them apart by id.
    auto tone = [](int id, bool loop) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": "Sound )" + std::to_string(id) + R"(", "loop": )" + (loop ? "true" : "false") +
               R"(, "tone": {"wave": "sine", "frequency": 440, "seconds": 0.2}})";
    };
    std::string sounds;
    for (int id : {1061, 496, 1050, 1066, 1144, 548, 1145, 514, 643, 898, 261, 1307}) sounds += tone(id, false) + ", ";
    for (int id : {655, 771, 904}) sounds += tone(id, true) + ", ";
    // Added last and without a comma, which closes the list properly. New sounds belong in the
    // loops above.
    sounds += tone(597, true);
    std::string sceneBehaviors;
    for (int id : {77, 78, 79, 87, 24, 27, 44, 59, 109, 110})
        sceneBehaviors += R"({"id": )" + std::to_string(10000 + id) + R"(, "name": "Scene )" + std::to_string(id) + R"(", "classname": "scripts.SceneEvents_)" +
                          std::to_string(id) + R"(", "type": "scene"}, )";
    // Cuts the two characters of the last ", ". The actor behaviors bring their own leading comma,
    // and two in a row would not parse.
    sceneBehaviors.resize(sceneBehaviors.size() - 2);
    // Starts in scene 500, which has no script and no actors, unless a bench names another. The
    // progress list is empty by default and the Esc action is bound here to the key the tests
    // press.
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 500,
        "keys": {"Esc": ["ESCAPE"], "Enter": ["ENTER"], "Restart": ["R"]}},
      "attributes": {"Levels Completed List": []},
      "sounds": [)" + sounds + R"(],
      "behaviors": [)" + sceneBehaviors + behaviors + R"(],
      "sprites": [)" + sprites + R"(],
      "actorTypes": [)" + types + R"(],
      "scenes": [)" + scenes + "]}";
}

}  // namespace endingtest
