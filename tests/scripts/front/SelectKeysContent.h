/*
 * Puts together the JSON of a game for the select menus and keeps the standard one loaded in a
 * shared folder. selectsJson builds the behaviours, scenes, actor types with their sprites, and
 * sounds as separate comma-joined texts and pastes them into one document at the end. The parts
 * refer to each other by id, so a behaviour, actor type or scene has to be changed in each text
 * that names it. The key helpers drive a bench through the same control names as the config's key
 * table.
 */
#pragma once
// A small game for the keyboard menus of the world and level selects: the
// five level-select scenes and the two temple screens, each carrying only
// its menu behaviour, the entry actors the temple screens follow, every
// scene a choice can lead to, the menu sounds and the worlds' music.
// Scenes are larger than the bench's screen so the view can be moved; the temple screens place
// each entry actor once, with `extra` placing more.

#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <string>
#include <vector>

namespace selecttest {

// The scenes in the order of behaviours 645, 646, 647, 648 and 720, which selectsJson attaches to
// them one by one.
inline constexpr int LEVEL_SELECTS[] = {23, 30, 46, 62, 96};

// Keys through the window, as a player presses them: the menus hear a
// press in exactly one step.
inline int keyOf(const std::string& control) {
    // An unlisted name falls through to SDLK_UNKNOWN instead of failing, so a new control needs an
    // entry here as well as in the config's keys.
    const struct {
        const char* control;
        int sym;
    } keys[] = {{"Left", SDLK_LEFT},   {"Right", SDLK_RIGHT},  {"Up", SDLK_UP}, {"Down", SDLK_DOWN},
                {"Space", SDLK_SPACE}, {"Enter", SDLK_RETURN}, {"Esc", SDLK_ESCAPE}};
    for (const auto& k : keys)
        if (control == k.control) return k.sym;
    return SDLK_UNKNOWN;
}
// Press and release are separate so that a test can hold a key over several steps; neither call
// advances the bench by itself.
inline void keyDown(testsupport::ScriptBench& bench, const std::string& control) { bench.keyDown(keyOf(control)); }
inline void keyUp(testsupport::ScriptBench& bench, const std::string& control) { bench.keyUp(keyOf(control)); }
inline void tap(testsupport::ScriptBench& bench, const std::string& control) {
    keyDown(bench, control);
    // One step for the press and one after the release, so a following tap of the same key counts
    // as a new press.
    bench.step();
    keyUp(bench, control);
    bench.step();
}

// An actor type with its place in the scene. The coordinates go through std::to_string, so 20 is
// written as 20.000000, still a valid JSON number.
struct Placed {
    int type;
    double x, y;
};

// The temple screens' entry actors where the test game places them.
inline const std::vector<Placed>& templeOneActors() {
    // The order matters: actor ids are given by position, so type 565 becomes actor 1 and type
    // 1134 actor 7.
    static const std::vector<Placed> placed = {{565, 20, 20},  {567, 40, 100}, {569, 90, 100}, {571, 140, 100},
                                               {573, 190, 100}, {1228, 260, 60}, {1134, 280, 140}};
    return placed;
}
inline const std::vector<Placed>& templeTwoActors() {
    static const std::vector<Placed> placed = {{565, 20, 20}, {1230, 120, 90}};
    return placed;
}

// A non-empty `templeOneActorsJson` replaces the standard placements of scene 20 and is not added
// to them, so a caller who wants more actors must list the standard ones too. With `withTargets`
// false only the seven menu scenes exist, which leaves the choices without a scene to lead to.
inline std::string selectsJson(bool withTargets = true, const std::string& templeOneActorsJson = "") {
    // The id is kept as text because it is pasted three times: as the behaviour's id and twice in
    // the class name, as in scripts.Design_645_645_LevelSelectArrowKeys1.
    const char* levelClasses[][2] = {{"645", "LevelSelectArrowKeys1"}, {"646", "LevelSelectArrowKeys2"}, {"647", "LevelSelectArrowKeys3"},
                                     {"648", "LevelSelectArrowKeys4"}, {"720", "LevelSelectArrowKeys5Sand"}};
    // `value` goes in without quotes, so "1" becomes a number and "false" a boolean. A text
    // default would have to bring its own quotes.
    auto attr = [](int id, const char* field, const char* full, const char* type, const char* value) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + field + R"(", "fullname": ")" + full + R"(", "type": ")" + type +
               R"(", "defaultValue": )" + value + "}";
    };
    std::string behaviors;
    for (auto& c : levelClasses) {
        if (!behaviors.empty()) behaviors += ",\n";
        // All five behaviours share one display name, so a test can address the menu by the same
        // name in each level-select scene. This works because a scene carries only one of them.
        behaviors += R"({"id": )" + std::string(c[0]) + R"(, "name": "Level Select", "classname": "scripts.Design_)" + c[0] + "_" + c[0] + "_" +
                     c[1] + R"(", "type": "scene", "attributes": [)" + attr(1, "_SelectNumber", "Select Number", "number", "1") + ", " +
                     attr(2, "_Transitioning", "Transitioning", "boolean", "false") + "]}";
    }
    // The temple menus share a name in the same way. Their `_SelectNumber` has the full name
    // "Position", unlike the "Select Number" of the level selects.
    behaviors += R"(,
      {"id": 722, "name": "Temple Menu", "classname": "scripts.Design_722_722_TempleScreen1Keyboard", "type": "scene", "attributes": [)" +
                 attr(1, "_SelectNumber", "Position", "number", "1") + ", " + attr(2, "_Transitioning", "Transitioning", "boolean", "false") +
                 R"(]},
      {"id": 723, "name": "Temple Menu", "classname": "scripts.Design_723_723_TempleScreen2Keyboard", "type": "scene", "attributes": [)" +
                 attr(1, "_SelectNumber", "Position", "number", "1") + ", " + attr(2, "_Transitioning", "Transitioning", "boolean", "false") +
                 "]}";

    auto placements = [](const std::vector<Placed>& placed) {
        std::string out;
        // Numbering starts at 1 on each call, so actor ids are unique within a scene but repeat
        // between scenes.
        int aid = 1;
        for (const Placed& p : placed) {
            if (!out.empty()) out += ", ";
            out += R"({"aid": )" + std::to_string(aid++) + R"(, "type": )" + std::to_string(p.type) + R"(, "x": )" + std::to_string(p.x) +
                   R"(, "y": )" + std::to_string(p.y) + R"(, "layer": 0})";
        }
        return out;
    };
    // A `behavior` of 0 stands for none, and an empty `actors` text leaves that key out, so the
    // target scenes come out as bare rooms with one layer.
    auto scene = [](int id, int behavior, const std::string& actors) {
        return R"({"id": )" + std::to_string(id) + R"(, "width": 2000, "height": 1200, "layers": [{"id": 0, "name": "Front", "order": 0}])" +
               (behavior ? R"(, "behaviors": [{"id": )" + std::to_string(behavior) + "}]" : std::string()) +
               (actors.empty() ? std::string() : R"(, "actors": [)" + actors + "]") + "}";
    };
    std::string scenes;
    auto add = [&](const std::string& s) { scenes += (scenes.empty() ? "" : ",\n") + s; };
    add(scene(23, 645, ""));
    add(scene(30, 646, ""));
    add(scene(46, 647, ""));
    add(scene(62, 648, ""));
    add(scene(96, 720, ""));
    add(scene(20, 722, templeOneActorsJson.empty() ? placements(templeOneActors()) : templeOneActorsJson));
    add(scene(95, 723, placements(templeTwoActors())));
    if (withTargets) {
        // The menu scenes themselves, 20 and 95 among them, are not in this list because they were
        // added above; listing one here would define its id twice.
        const int targets[] = {2,  85, 105, 81, 21, 4,  16, 5,  6,  8,   9,   10,  11,  18,  7,  25, 28, 82, 29, 31, 32, 39,
                               34, 38, 36,  37, 33, 40, 42, 41, 83, 45,  47,  48,  49,  50,  51, 52, 53, 54, 56, 57, 55, 84,
                               63, 60, 61,  65, 71, 67, 68, 70, 69, 64,  73,  72,  104, 98,  97, 93, 92, 94, 91, 99, 101, 100, 103, 107};
        for (int id : targets) add(scene(id, 0, ""));
    }

    std::string types, sprites;
    // Each type gets a sprite of its own with id 100000 plus the type's, so type 565 uses sprite
    // 100565. Type 1166 is defined but placed in no scene here.
    for (int id : {1166, 565, 567, 569, 571, 573, 1228, 1134, 1230}) {
        // Both texts grow together in this loop, so testing one of them is enough to place the
        // comma in both.
        if (!types.empty()) {
            types += ",\n";
            sprites += ",\n";
        }
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(100000 + id) + "}";
        sprites += R"({"id": )" + std::to_string(100000 + id) + R"(, "name": "S)" + std::to_string(id) +
                   R"(", "animations": [{"id": 0, "name": "1", "frameWidth": 32, "frameHeight": 16}, {"id": 1, "name": "2", "frameWidth": 32, "frameHeight": 16}]})";
    }
    std::string sounds;
    for (int id : {1168, 547, 608}) {
        sounds += (sounds.empty() ? "" : ", ") + std::string(R"({"id": )") + std::to_string(id) + R"(, "name": "Menu )" + std::to_string(id) +
                  R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.05}})";
    }
    // These entries can always start with a comma because the loop above has already added three
    // sounds. They loop, unlike the short menu tones.
    for (int id : {607, 536, 648, 655, 768, 771, 874, 904, 990, 1191}) {
        sounds += R"(, {"id": )" + std::to_string(id) + R"(, "name": "Music )" + std::to_string(id) +
                  R"(", "loop": true, "tone": {"wave": "sine", "frequency": 220, "seconds": 0.1}})";
    }
    return std::string(R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 23, "physicsMode": "SIMPLE_PHYSICS",
        "keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"], "Down": ["DOWN"], "Space": ["SPACE"], "Enter": ["ENTER"],
                 "Esc": ["ESCAPE"]}},
      "attributes": {"Levels Completed List": [], "Death Counter": 0},
      "sounds": [)") + sounds + R"(],
      "behaviors": [)" + behaviors + R"(],
      "sprites": [)" + sprites + R"(],
      "actorTypes": [)" + types + R"(],
      "scenes": [)" + scenes + "]}";
}

inline testsupport::ContentFolder& selectsGame() {
    // Loaded on first use with all targets and the standard placements, then shared by every test
    // in the process. A test that needs another variant has to build its own folder from
    // selectsJson.
    static testsupport::ContentFolder game(selectsJson(), true);
    return game;
}

}  // namespace selecttest
