/*
 * Builds, as one JSON text, a small game around a single story scene, so that a scene script can
 * run without the full content. The setup chooses the scene, its heroes and placed actors, whether
 * its behaviour is enabled and which sound is left out. Actor types are gathered first, each
 * adding its sprite and, if scripted, its behaviour to running lists. The scene, the scenes it may
 * leave to and the sounds are then written as further lists, and the closing text joins them all.
 */
#include "DialogueGame.h"

#include <initializer_list>

namespace storytest {

namespace {

// Three lists that grow together. The first two put commas only between entries, while each
// behaviour brings a leading comma, so that list must follow an entry that is already written.
struct Types {
    std::string types, sprites, behaviors;
    // Sprite and behaviour ids are derived from the type id: type 663 gets sprite 100663 and
    // behaviour 20663 with the class scripts.ActorEvents_663. The offsets keep these behaviours
    // clear of the scene's own, which has id 10000.
    void add(int id, std::initializer_list<const char*> animations, bool scripted, bool pausable = true, int bodyType = 0) {
        std::string anims;
        int n = 0;
        for (const char* a : animations) {
            if (!anims.empty()) anims += ", ";
            // Animations are numbered from 0 in the order given, so reordering a list changes
            // their ids. Names are pasted in unescaped and must not contain quotes.
            anims += R"({"id": )" + std::to_string(n++) + R"(, "name": ")" + a + R"(", "frameWidth": 16, "frameHeight": 16})";
        }
        if (!types.empty()) types += ",\n";
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(100000 + id) +
                 R"(, "physicsMode": 0, "bodyType": )" + std::to_string(bodyType) + R"(, "ignoreGravity": true, "pausable": )" +
                 (pausable ? "true" : "false") + (scripted ? R"(, "behaviors": [{"id": )" + std::to_string(20000 + id) + "}]" : std::string()) + "}";
        if (!sprites.empty()) sprites += ",\n";
        sprites += R"({"id": )" + std::to_string(100000 + id) + R"(, "name": "S)" + std::to_string(id) + R"(", "animations": [)" + anims + "]}";
        if (scripted)
            behaviors += R"(, {"id": )" + std::to_string(20000 + id) + R"(, "name": "ActorEvents_)" + std::to_string(id) +
                         R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) + R"(", "type": "actor"})";
    }
};

// Each entry is actor id, type, x and y. Scene 42 needs the ids 7, 8 and 9, the same ones the
// content test looks for in the real scene. A scene not listed gets no placed actors.
std::vector<Placed> usualPlaced(int scene) {
    switch (scene) {
        case 25: return {{20, 626, 88, 0}};
        case 42: return {{7, 700, 100, 0}, {8, 700, 80, 0}, {9, 700, 238, 0}};
        case 57: return {{20, 886, 150, 100}};
        case 107: return {{20, 1293, 150, 100}};
        case 105: return {{20, 1280, 150, 120}};
        default: return {};
    }
}

}  // namespace

std::string dialogueGameJson(const DialogueSetup& setup) {
    Types t;
    // The hero moves by its speed, with no floor to stand on.
    t.add(603, {"Idle R", "Run R", "Run L", "Idle R2", "Idle L2", "Talk", "Shock R", "Shock L", "Jump R", "Fall R"}, false, true, 2);
    t.add(663, {"1"}, true);
    t.add(1314, {"1"}, true);
    t.add(598, {"1", "2"}, true, false);
    t.add(600, {"1", "2"}, true);
    for (int panel : {628, 757, 882, 884, 888, 1282, 1295, 1299}) t.add(panel, {"1"}, true);
    for (int placed : {626, 886, 1293, 1280}) t.add(placed, {"1", "2"}, false);
    t.add(700, {"1", "Left"}, false);
    for (int made : {549, 761, 890, 1297}) t.add(made, {"1"}, false);
    // The dust moves by its speed.
    t.add(476, {"1", "2"}, false, true, 1);

    std::vector<Placed> placed = setup.placed;
    // Actors given by the setup win over the usual ones. Clearing defaultPlaced and giving none
    // leaves the scene with heroes only.
    if (setup.defaultPlaced && placed.empty()) placed = usualPlaced(setup.scene);
    std::string actors;
    for (int i = 0; i < setup.heroes; ++i) {
        if (!actors.empty()) actors += ", ";
        // Heroes start left of the stage, 20 pixels apart: the first has id 10 at x -20, the
        // second id 11 at x -40. More than ten would run into id 20, used by the usual placed
        // actors.
        actors += R"({"aid": )" + std::to_string(10 + i) + R"(, "type": 603, "x": )" + std::to_string(-20 - 20 * i) + R"(, "y": 120, "layer": 0})";
    }
    for (const Placed& p : placed) {
        if (!actors.empty()) actors += ", ";
        actors += R"({"aid": )" + std::to_string(p.aid) + R"(, "type": )" + std::to_string(p.type) + R"(, "x": )" + std::to_string(p.x) +
                  R"(, "y": )" + std::to_string(p.y) + R"(, "layer": 0})";
    }
    const std::string layers = R"("layers": [{"id": 2, "name": "Back", "order": 2}, {"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}])";
    // Only these two scenes take the lava setting. The same flag guards both the value written in
    // the scene and the attribute declared on the behaviour, so the two appear together.
    const bool lava = setup.scene == 57 || setup.scene == 107;
    std::string scenes = R"({"id": )" + std::to_string(setup.scene) + R"(, "name": "Story", "width": 320, "height": 180, )" + layers +
                         R"(, "behaviors": [{"id": 10000, "enabled": )" + (setup.behaviourEnabled ? "true" : "false") +
                         (lava ? std::string(R"(, "values": {"Spawn Lava": )") + (setup.spawnLava ? "true" : "false") + "}" : std::string()) +
                         R"(}], "actors": [)" + actors + "]}";
    // The scenes a story may leave to are bare, with layers but no actors or behaviours. The
    // story's own scene id must not be among them, or it would be defined twice.
    for (int target : {26, 43, 58, 108, 74})
        scenes += R"(, {"id": )" + std::to_string(target) + R"(, "name": "Next )" + std::to_string(target) + R"(", "width": 320, "height": 180, )" + layers + "}";

    std::string sounds;
    for (int id : {634, 635, 636, 637, 548, 514, 660, 763, 261}) {
        if (id == setup.missingSound) continue;
        // The test looks at the text so far and not at the position in the list, so leaving out
        // the first sound does not produce a stray comma.
        if (!sounds.empty()) sounds += ", ";
        sounds += R"({"id": )" + std::to_string(id) + R"(, "name": "Sound )" + std::to_string(id) + R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.05}})";
    }
    const std::string attributes =
        lava ? R"(, "attributes": [{"id": 1, "name": "_SpawnLava", "fullname": "Spawn Lava", "type": "boolean", "defaultValue": true}])" : "";
    // The scene's behaviour is written first and the actors' behaviours are appended right after
    // it, as their leading commas require. The class follows the scene id, so scene 42 runs
    // scripts.SceneEvents_42.
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": )" +
           std::to_string(setup.scene) + R"(,
        "keys": {"Esc": ["ESCAPE"], "Enter": ["ENTER"], "Space": ["SPACE"], "Left": ["LEFT"], "Right": ["RIGHT"], "Restart": ["R"]}},
      "attributes": {"Levels Completed List": []},
      "sounds": [)" +
           sounds + R"(],
      "behaviors": [{"id": 10000, "name": "Story Events", "classname": "scripts.SceneEvents_)" +
           std::to_string(setup.scene) + R"(", "type": "scene")" + attributes + "}" + t.behaviors + R"(],
      "sprites": [)" + t.sprites + R"(],
      "actorTypes": [)" + t.types + R"(],
      "scenes": [)" + scenes + "]}";
}

}  // namespace storytest
