/*
 * Builds the JSON text of one small game and keeps the content folder made from it for its
 * callers. Helpers turn ids into JSON for a scene, or for an actor type with its sprite; a lambda
 * run once joins these pieces into lists and sets them between config, attributes and sounds.
 * Links between entries rest on fixed offsets: a scene's script has the scene's id plus 10000, a
 * type's sprite the type's id plus 100000. The text is joined by hand, so its commas depend on the
 * order in which pieces are added.
 */
#pragma once
// A small game holding the front end's scenes with their scene scripts
// attached, the actor types they create or clear, their sounds and the
// controls they name. Menu scenes are the screen's size.

#include "support/ContentFolder.h"

#include <initializer_list>
#include <string>

namespace fronttest {

// Gives the scene its script by id: scene 23 names behavior 10023, which must also be in the
// game's behavior list. The "actors" key is left out altogether when no actors are given.
inline std::string sceneJson(int id, int width = 320, int height = 180, const std::string& actors = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "behaviors": [{"id": )" + std::to_string(10000 + id) +
           R"(}], "layers": [{"id": 2, "name": "Back", "order": 2}, {"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}])" +
           (actors.empty() ? std::string() : R"(, "actors": [)" + actors + "]") + "}";
}

// Returns two objects in one string, the actor type and then its sprite, with a bar between them
// for the caller to split at. Animation ids count up from 0 in the order given, so {"1", "2"}
// makes "1" id 0 and "2" id 1.
inline std::string typeJson(int id, std::initializer_list<const char*> animations) {
    std::string anims;
    int n = 0;
    for (const char* a : animations) {
        if (!anims.empty()) anims += ", ";
        anims += R"({"id": )" + std::to_string(n++) + R"(, "name": ")" + a + R"(", "frameWidth": 16, "frameHeight": 16})";
    }
    return R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(100000 + id) +
           "}|" + R"({"id": )" + std::to_string(100000 + id) + R"(, "name": "S)" + std::to_string(id) + R"(", "animations": [)" + anims + "]}";
}

// Scene 2 places one actor of each type its script clears, and one 1174.
inline testsupport::ContentFolder& frontGame() {
    static testsupport::ContentFolder game([] {
        // Scene 2 isn't in this list because it needs placed actors; it is added by itself after
        // the loop.
        const int scenes[] = {12, 13, 14, 20, 95, 23, 30, 46, 62, 96, 81, 82, 83, 84, 85, 86, 104, 106, 0, 1};
        std::string sceneList, behaviors;
        auto addBehavior = [&](int id) {
            if (!behaviors.empty()) behaviors += ",\n";
            behaviors += R"({"id": )" + std::to_string(10000 + id) + R"(, "name": "Scene )" + std::to_string(id) +
                         R"(", "classname": "scripts.SceneEvents_)" + std::to_string(id) + R"(", "type": "scene"})";
        };
        for (int id : scenes) {
            // In scene 0 the replacement covers exactly the 15 characters of the behavior list
            // that sceneJson wrote, so a change to its spacing or to the offset must be made here
            // too.
            std::string scene = sceneJson(id);
            // Scene 0 hears its controls through a watcher attached ahead of its script.
            if (id == 0) scene.replace(scene.find(R"([{"id": 10000}])"), 15, R"([{"id": 19999}, {"id": 10000}])");
            // Each scene here ends with a comma. That is only valid because scene 2 is appended
            // last, without one.
            sceneList += scene + ",\n";
            addBehavior(id);
        }
        // Carries its own leading comma, so it must come after the loop has put at least one
        // behavior in the list.
        behaviors += R"(, {"id": 19999, "name": "Key Watch", "classname": "fronttest.KeyWatch", "type": "scene"})";
        addBehavior(2);
        sceneList += sceneJson(2, 320, 180,
                               R"({"aid": 1, "type": 492, "x": 10, "y": 10, "layer": 0}, {"aid": 2, "type": 561, "x": 30, "y": 10, "layer": 0},
                                  {"aid": 3, "type": 1089, "x": 50, "y": 10, "layer": 0}, {"aid": 4, "type": 557, "x": 70, "y": 10, "layer": 0},
                                  {"aid": 5, "type": 555, "x": 90, "y": 10, "layer": 0}, {"aid": 6, "type": 1174, "x": 110, "y": 10, "layer": 0})");
        std::string types, sprites;
        // Splits at the first bar, which is the separator, since the type's half holds only
        // numbers and fixed names. The halves go to two lists that the game needs apart.
        auto addType = [&](int id, std::initializer_list<const char*> animations) {
            const std::string both = typeJson(id, animations);
            const auto bar = both.find('|');
            types += (types.empty() ? "" : ",\n") + both.substr(0, bar);
            sprites += (sprites.empty() ? "" : ",\n") + both.substr(bar + 1);
        };
        for (int id : {632, 764, 880, 1057, 1291, 492, 561, 1089, 557, 555, 553, 1174, 515, 1109}) addType(id, {"1", "2"});
        for (int id : {646, 665, 667, 669}) addType(id, {"1", "2"});
        addType(497, {"0", "1"});
        return std::string(R"({
          "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 12,
            "keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"], "Down": ["DOWN"], "Space": ["SPACE"], "Enter": ["ENTER"],
                     "Esc": ["ESCAPE"], "Fullscreen": ["F"], "Left Analog": ["A"], "Right Analog": ["D"], "Up Analog": ["W"],
                     "Down Analog": ["S"]}},
          "attributes": {"Levels Completed List": [], "Steamworks On": false, "Fullscreen": false, "iPhoneX X Adjustment": 0,
                         "iPhoneX Y Adjustment": 0, "Time Trial Mode": 0, "Time Counter": 0, "Death Counter": 0, "Ad Counter": 0},
          "sounds": [{"id": 597, "name": "Title", "loop": true, "tone": {"wave": "sine", "frequency": 330, "seconds": 0.2}},
                     {"id": 608, "name": "Back", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.1}},
                     {"id": 536, "name": "Card", "loop": true, "tone": {"wave": "sine", "frequency": 220, "seconds": 0.2}}],
          "behaviors": [)") + behaviors + R"(],
          "sprites": [)" + sprites + R"(],
          "actorTypes": [)" + types + R"(],
          "scenes": [)" + sceneList + "]}";
    }(), true);
    return game;
}

}  // namespace fronttest
