/*
 * Builds the JSON text of a small game from scene strings and hands it to a ContentFolder for the
 * bench to load. The scene builders return one JSON object each; menuGame takes them as a
 * comma-separated list and adds the sounds, behaviours, sprite and actor types around them. A
 * scene refers to behaviour 661 or 666 by id, so those ids must stay the same in the scene
 * builders and in menuGame. The finished folders live in function statics. tap presses keys by the
 * control names in the config's key table, so keyOf and that table have to be extended together.
 */
#pragma once
// A small game for the title's and the options' keyboard menus:
//
//   scene 2    the title menu, its four labels placed
//   scene 3    the same menu with "Select Number" 7 from the content
//   scene 88   the options menu, in a scene larger than the screen
//   20, 21, 22, 112: empty targets
//
// and a sparse one holding only the title menu (scene 5) and the options
// menu (scene 88), so that every other target is missing.

#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <string>

namespace menukeystest {

inline constexpr int CURSOR = 1182;
inline constexpr int LABELS[] = {1174, 1176, 1178, 1180};
inline constexpr const char* TITLE_KEYS = "Title Keys";
inline constexpr const char* OPTIONS_KEYS = "Options Keys";

// A linear search by exact, case-sensitive name. An unknown name does not fail but gives
// SDLK_UNKNOWN, so a misspelt control in a test shows up as a key that has no effect.
inline int keyOf(const std::string& control) {
    const struct {
        const char* control;
        int sym;
    } keys[] = {{"Left", SDLK_LEFT},   {"Right", SDLK_RIGHT},  {"Up", SDLK_UP},        {"Down", SDLK_DOWN},
                {"Space", SDLK_SPACE}, {"Enter", SDLK_RETURN}, {"Esc", SDLK_ESCAPE},   {"0", SDLK_0}};
    for (const auto& k : keys)
        if (control == k.control) return k.sym;
    return SDLK_UNKNOWN;
}

// A key down in one step and up in the next, as a player types it.
inline void tap(testsupport::ScriptBench& bench, const std::string& control) {
    bench.keyDown(keyOf(control));
    // The step between down and up gives the press a step of its own; without it both changes
    // would reach the menu together.
    bench.step();
    bench.keyUp(keyOf(control));
    bench.step();
}

inline std::string emptyScene(int id) {
    return R"({"id": )" + std::to_string(id) + R"(, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front"}]})";
}

// `values` is pasted in as raw JSON and must be a whole object, keyed by the attribute's full name
// as in {"Select Number": 7}. With `labels` false the "actors" key is left out altogether, which a
// game without the label types needs.
inline std::string titleScene(int id, const std::string& values = "{}", bool labels = true) {
    return R"({"id": )" + std::to_string(id) + R"(, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front"}],
        "behaviors": [{"id": 661, "values": )" +
           values + "}]" +
           (labels ? R"(, "actors": [
          {"aid": 1, "type": 1174, "layer": 0, "x": 140, "y": 116}, {"aid": 2, "type": 1176, "layer": 0, "x": 150, "y": 130},
          {"aid": 3, "type": 1178, "layer": 0, "x": 150, "y": 144}, {"aid": 4, "type": 1180, "layer": 0, "x": 125, "y": 158}])"
                   : "") +
           "}";
}

// Against the 320 by 180 stage this leaves 2080 by 1220 pixels to scroll, enough for a test to
// move the view well away from the corner.
inline std::string optionsScene() {
    return R"({"id": 88, "width": 2400, "height": 1400, "layers": [{"id": 0, "name": "Front"}], "behaviors": [{"id": 666}]})";
}

// `actors`: the label and cursor types are in the game.
inline std::string menuGame(const std::string& scenes, bool actors = true) {
    std::string sounds;
    for (int id : {1168, 547, 607, 597}) {
        // The comma goes before each element but the first. The std::string around the conditional
        // is needed because its result and the literal after it are both plain character pointers,
        // which cannot be added.
        sounds += std::string(sounds.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) + R"(, "name": "S)" + std::to_string(id) +
                  R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.05}})";
    }
    std::string types;
    for (int id : {1174, 1176, 1178, 1180, 1182}) {
        // Leaving on the first pass keeps `types` empty, so the content gets an empty actorTypes
        // list rather than none.
        if (!actors) break;
        types += std::string(types.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) +
                 R"(", "sprite": 2, "groupID": 1})";
    }
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180,
                 "keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"], "Down": ["DOWN"], "Space": ["SPACE"],
                          "Enter": ["ENTER"], "Esc": ["ESCAPE"], "0": ["NUMBER_0"]}},
      "attributes": {"Levels Completed List": [], "Mute Music": false, "Mute Sounds": false, "Fullscreen": false},
      "sounds": [)" +
           sounds + R"(],
      "behaviors": [
        {"id": 661, "name": "Title Keys", "classname": "scripts.Design_661_661_TitleScreenKeyboardControls", "type": "scene",
         "attributes": [
           {"id": 1, "name": "_SelectNumber", "fullname": "Select Number", "type": "number", "defaultValue": 0},
           {"id": 2, "name": "_CanMove", "fullname": "Can Move?", "type": "boolean", "defaultValue": true}]},
        {"id": 666, "name": "Options Keys", "classname": "scripts.Design_666_666_OptionsDesktopKeyboardControls", "type": "scene",
         "attributes": [{"id": 1, "name": "_SelectNumber", "fullname": "Select Number", "type": "number", "defaultValue": 0}]}],
      "sprites": [{"id": 2, "name": "Entry", "animations": [{"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16},
                                                            {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [)" +
           types + R"(],
      "scenes": [)" +
           scenes + "]}";
}

// Built on the first call and shared by every later caller in the process, so a test should treat
// it as read-only.
inline testsupport::ContentFolder& game() {
    static testsupport::ContentFolder folder(menuGame(titleScene(2) + "," + titleScene(3, R"({"Select Number": 7})") + "," +
                                                      optionsScene() + "," + emptyScene(20) + "," + emptyScene(21) + "," +
                                                      emptyScene(22) + "," + emptyScene(112)),
                                             true);
    return folder;
}

// The labels are switched off together with the actor types; label actors placed here would refer
// to types this game does not define. The cursor type is absent too.
inline testsupport::ContentFolder& sparseGame() {
    static testsupport::ContentFolder folder(menuGame(titleScene(5, "{}", false) + "," + optionsScene(), false), true);
    return folder;
}

}  // namespace menukeystest
