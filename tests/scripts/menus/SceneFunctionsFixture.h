/*
 * Writes a whole small game as one JSON text and offers helpers that type its keys on a bench.
 * game() joins fragments from actorType, emptyScene and levelScene on its first call, and later
 * calls return the same folder. The parts refer to each other by id: scenes name actor types and
 * behaviors, and actor types name sprites. An id changed in one place must therefore change in the
 * others. The fragments are joined as plain text, so commas and brackets have to be kept right by
 * hand.
 */
#pragma once
// A small game for the level's scene functions: level scenes carrying
// "Scene Functions Behavior" and "Music Behavior", the player with both
// camera behaviours, the on-screen controls, the menu's actor types, the
// debris, a level badge, and the scenes a win leads to.
//
//   scene 4   level "1", next 16, badge, controls, HUD panels, 612
//   scene 16  level "2"
//   scene 7   level "10", "Boss Next", next 25
//   scene 20  "Camera Mode" 1; scene 21 "Camera Mode" 2, level "12", badge
//   scene 22  a badge and no scene functions; scene 23 level "abc"
//   scene 24  scene functions, nothing else (no menu actor types needed)
//   25, 26, 28, 43, 58, 76, 108: empty targets

#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <string>

namespace menustest {

// game() writes this id as digits inside its JSON, so a change here must be made there as well.
inline constexpr int BADGE = 2767;
// All six have an actor type in game(), but scene 4 places just 486 and 1087.
inline constexpr int CONTROLS[] = {486, 488, 490, 1083, 1085, 1087};
// These are defined as actor types and placed in no scene here, so one that shows up during a test
// was created while the scene ran.
inline constexpr int MENU_TYPES[] = {614, 616, 618, 620, 622, 1093, 1095, 1166};

// The keyboard's key of a control, as the fixture's configuration maps it.
inline int keyOf(const std::string& control) {
    // Has to agree with the "keys" in the config of game(): "Enter" is RETURN to SDL and ENTER in
    // the config. A control added to one needs its entry in the other.
    const struct {
        const char* control;
        int sym;
    } keys[] = {{"Left", SDLK_LEFT},    {"Right", SDLK_RIGHT},       {"Up", SDLK_UP}, {"Down", SDLK_DOWN},
                {"Space", SDLK_SPACE},  {"Enter", SDLK_RETURN},      {"Esc", SDLK_ESCAPE},
                {"Fullscreen", SDLK_f}, {"Mute", SDLK_m},            {"Mute2", SDLK_n}};
    for (const auto& k : keys)
        if (control == k.control) return k.sym;
    // An unknown or misspelt control gives a key that the config binds to nothing.
    return SDLK_UNKNOWN;
}

// A key of the keyboard down in one step and up in the next, as a player
// types it (a simulated release would reach the handlers at once as well).
inline void tap(testsupport::ScriptBench& bench, const std::string& control) {
    // One tap takes two steps of the bench, which matters to tests that count steps or time.
    bench.keyDown(keyOf(control));
    bench.step();
    bench.keyUp(keyOf(control));
    bench.step();
}

// The default sprite 2 is the plain 16 by 16 box. actorType(612) gives a type named "T612" in
// group 1, while the player is in group 0.
inline std::string actorType(int id, int sprite = 2) {
    return R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(sprite) +
           R"(, "groupID": 1})";
}

inline std::string emptyScene(int id) {
    return R"({"id": )" + std::to_string(id) + R"(, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front"}]})";
}

// The values must be a complete JSON object, and the actors a list of entries without the
// brackets; an empty text gives an empty list. The keys in values are the attributes' full names,
// such as "Next Level", and not "_NextLevel". With music false the scene goes without behavior
// 265.
inline std::string levelScene(int id, const std::string& values, const std::string& actors, bool music = true) {
    return R"({"id": )" + std::to_string(id) + R"(, "width": 640, "height": 360, "layers": [{"id": 0, "name": "Front"}],
        "behaviors": [{"id": 650, "values": )" +
           values + "}" + (music ? R"(, {"id": 265})" : "") + R"(], "actors": [)" + actors + "]}";
}

inline testsupport::ContentFolder& game() {
    // The static is filled by a lambda that runs once, on the first call. Its content is shared by
    // every bench that uses it, so a test should set its own values through the bench and not
    // here.
    static testsupport::ContentFolder folder([] {
        std::string types = R"({"id": 473, "name": "Player", "sprite": 2, "groupID": 0,
            "behaviors": [{"id": 1, "enabled": true}, {"id": 2, "enabled": true}]},
            {"id": 2767, "name": "Badge", "sprite": 3, "groupID": 1, "behaviors": [{"id": 767, "enabled": true}]})";
        // The text already holds the player and the badge, so each further type can simply put a
        // comma in front of itself.
        for (int id : {486, 488, 490, 1083, 1085, 1087, 612, 614, 616, 618, 620, 622, 1093, 1095, 1166, 1124, 1126, 1028, 1030, 1046, 1048})
            types += "," + actorType(id);
        const std::string badgeAt = R"({"aid": 9, "type": 2767, "layer": 0, "x": 8, "y": 8})";
        const std::string levelActors = R"({"aid": 1, "type": 473, "layer": 0, "x": 40, "y": 40},
            {"aid": 2, "type": 486, "layer": 0, "x": 0, "y": 150}, {"aid": 3, "type": 1087, "layer": 0, "x": 30, "y": 150},
            {"aid": 4, "type": 612, "layer": 0, "x": 60, "y": 150}, {"aid": 5, "type": 1124, "layer": 0, "x": 0, "y": 0},
            {"aid": 6, "type": 1126, "layer": 0, "x": 50, "y": 0}, )" +
                                        badgeAt;
        // Attributes left out take the behavior's defaults: scene 16 has no next level, so it gets
        // null, and scene 4 gets camera mode 0.
        std::string scenes = levelScene(4, R"({"Level Number Text": "1", "Next Level": 16})", levelActors) + "," +
                             levelScene(16, R"({"Level Number Text": "2"})", "") + "," +
                             levelScene(7, R"({"Level Number Text": "10", "Boss Next": true, "Next Level": 25})", "") + "," +
                             levelScene(20, R"({"Level Number Text": "3", "Camera Mode": 1})",
                                        R"({"aid": 1, "type": 473, "layer": 0, "x": 40, "y": 40})") +
                             "," +
                             levelScene(21, R"({"Level Number Text": "12", "Camera Mode": 2})",
                                        R"({"aid": 1, "type": 473, "layer": 0, "x": 40, "y": 40}, )" + badgeAt) +
                             "," + R"({"id": 22, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front"}], "actors": [)" +
                             badgeAt + "]}," + levelScene(23, R"({"Level Number Text": "abc"})", "", false) + "," +
                             levelScene(24, R"({"Level Number Text": "5", "Next Level": 16})", "", false);
        for (int id : {25, 26, 28, 43, 58, 76, 108}) scenes += "," + emptyScene(id);
        std::string sounds;
        for (int id : {1168, 531, 637, 648, 1038}) {
            // Unlike the types and scenes, this list starts empty, so the comma is left out before
            // the first entry. The tones last 0.05 seconds.
            sounds += std::string(sounds.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) + R"(, "name": "S)" + std::to_string(id) +
                      R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.05}})";
        }
        // Behaviors 1 and 2 share one class under two names, and the player carries both. The
        // badge sprite has animations named after level texts, among them "1" and "12", which
        // scenes 4 and 21 use with a badge; there is none for "10" or "abc".
        return R"({
          "config": {"keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"], "Down": ["DOWN"], "Space": ["SPACE"],
                              "Enter": ["ENTER"], "Esc": ["ESCAPE"], "Fullscreen": ["F"], "Mute": ["M"], "Mute2": ["N"]}},
          "attributes": {"Levels Completed List": [], "Time Trial Mode": 0, "Ad Counter": 0, "Hide Controls": false,
                         "Mute Music": false, "Mute Sounds": false},
          "sounds": [)" +
               sounds + R"(],
          "behaviors": [
            {"id": 1, "name": "Camera Follow Player", "classname": "scripts.ActorEvents_995", "type": "actor"},
            {"id": 2, "name": "Camera Follow Player2", "classname": "scripts.ActorEvents_995", "type": "actor"},
            {"id": 767, "name": "Level Badge", "classname": "scripts.Design_767_767_LevelBadgeBehavior", "type": "actor"},
            {"id": 265, "name": "Music Behavior", "classname": "scripts.Design_265_265_MusicBehavior", "type": "scene"},
            {"id": 650, "name": "Scene Functions Behavior", "classname": "scripts.Design_650_650_SceneFunctionsBehavior", "type": "scene",
             "attributes": [
               {"id": 1, "name": "_CameraMode", "fullname": "Camera Mode", "type": "number", "defaultValue": 0},
               {"id": 2, "name": "_NextLevel", "fullname": "Next Level", "type": "scene", "defaultValue": null},
               {"id": 3, "name": "_BossNext", "fullname": "Boss Next", "type": "boolean", "defaultValue": false},
               {"id": 4, "name": "_LevelNumberText", "fullname": "Level Number Text", "type": "text", "defaultValue": ""}]}],
          "sprites": [
            {"id": 2, "name": "Box", "animations": [{"id": 0, "name": "Idle", "frameWidth": 16, "frameHeight": 16}]},
            {"id": 3, "name": "Badge", "animations": [{"id": 0, "name": "Start", "frameWidth": 16, "frameHeight": 16},
              {"id": 1, "name": "1", "frameWidth": 16, "frameHeight": 16}, {"id": 2, "name": "2", "frameWidth": 16, "frameHeight": 16},
              {"id": 3, "name": "12", "frameWidth": 16, "frameHeight": 16}, {"id": 4, "name": "2.5", "frameWidth": 16, "frameHeight": 16}]}],
          "actorTypes": [)" +
               types + R"(],
          "scenes": [)" +
               scenes + "]}";
    }(), true);
    // Returned by reference, since the static keeps ownership until the program ends.
    return folder;
}

}  // namespace menustest
