/*
 * Builds one small game as a JSON text and serves it to the tests as a content folder. The helpers
 * each return a JSON fragment, and game() joins those fragments into the lists of actor types,
 * scenes, sounds and attributes before wrapping them in the fixed part of the document. Nothing
 * checks the pieces as they are joined, so each list depends on its fragments agreeing about who
 * writes the commas. The ids tie the lists together: a placed actor names a type, a type names a
 * sprite, and a scene's behaviour names an entry under "behaviors". The folder is built on the
 * first call and shared by later callers; keyOf() stands apart and turns the control names of the
 * config into SDL key codes.
 */
#pragma once
// A small game for the time trials:
//
//   scenes 1, 2, 3   levels with "Time Count" as the game configures it
//                    (counting up, carried in "Time Counter", font 5) and
//                    the scene functions (next 2, then 3)
//   scene 10         "Time Count" alone, standing still, saving only on
//                    its trigger "Finish"
//   scenes 111..117  the time-trial menu of temples 1..7 (Back to 30),
//                    with Back (565) at (40, 100), Start (1128) at (200, 100)
//                    and a runner (603)
//   scene 118        the menu of temple 1 with no "Scene to go to"
//   scene 40         a best-times badge (type 6001) at (0, 0)
//   scene 76         the boss: scene functions, "Time Count", the player at
//                    (100, 80), two controls and the hide button
//   4, 26, 29, 43, 45, 58, 63, 98, 108, 30, 77, 84, 86: empty targets

#include "support/ContentFolder.h"

#include <SDL2/SDL_keycode.h>

#include <string>

namespace trialstest {

// Both lists are pasted unchanged between square brackets, so each must be empty or hold whole
// JSON objects with commas between them and none at the end. The scene has the single layer 0, the
// one placed() puts its actors on.
inline std::string sceneWith(int id, const std::string& behaviours, const std::string& actors, int width = 640) {
    return R"({"id": )" + std::to_string(id) + R"(, "width": )" + std::to_string(width) +
           R"(, "height": 360, "layers": [{"id": 0, "name": "Front"}], "behaviors": [)" + behaviours + R"(], "actors": [)" + actors + "]}";
}

// Types made here share sprite 2 (the 16 by 16 "Box") and group 1 unless told otherwise, and take
// their name from the id, so type(486) is called "T486". The behaviours follow the same comma rule
// as in sceneWith().
inline std::string type(int id, int sprite = 2, const std::string& behaviours = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(sprite) +
           R"(, "groupID": 1, "behaviors": [)" + behaviours + "]}";
}

// The aid is the actor's own number within its scene and typeID the kind of actor; the scenes
// below count their aids from 1 again.
inline std::string placed(int aid, int typeID, int x, int y) {
    return R"({"aid": )" + std::to_string(aid) + R"(, "type": )" + std::to_string(typeID) + R"(, "layer": 0, "x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + "}";
}

// One complete behaviour object with no comma after it, so a caller can add another behaviour by
// appending ", {...}". The keys under "values" are the full names declared for behaviour 620 in
// game(), and font 5 is the "Hud" font listed there.
inline constexpr const char* LEVEL_TIMER = R"({"id": 620, "values": {"Time Up?": true, "Save Options": "Single Time",
    "Save Game Attribute": "Time Counter", "Load?": true, "Replace Options": "Always Replace", "Font to Use": 5}})";

// The lambda runs once, when the static folder is first needed. As the function is inline, the
// test files of one program that include this header share that one folder.
inline testsupport::ContentFolder& game() {
    static testsupport::ContentFolder folder([] {
        // These four are written out because they differ from what type() makes by default: the
        // player is in group 0, the runner and the cursor have sprites with two animations, and
        // the badge carries behaviour 625.
        std::string types = R"({"id": 473, "name": "Player", "sprite": 2, "groupID": 0},
            {"id": 603, "name": "Runner", "sprite": 4, "groupID": 1},
            {"id": 1182, "name": "Cursor", "sprite": 3, "groupID": 1},
            {"id": 6001, "name": "Badge", "sprite": 2, "groupID": 1, "behaviors": [{"id": 625, "enabled": true}]})";
        // The comma comes first here because the list already holds the four types above.
        for (int id : {486, 1087, 612, 614, 616, 620, 1093, 1095, 1166, 1124, 1126, 565, 1128, 1136, 1318, 1109}) types += "," + type(id);
        std::string scenes;
        // The entries are pasted without quotes, so "2" becomes the number 2 and "null" a JSON
        // null: level 1 leads to 2, level 2 to 3, and level 3 names no next level.
        const char* next[] = {"2", "3", "null"};
        // Each scene up to 40 is followed by a comma, which is valid only because scene 76 comes
        // after them. Moving a scene means moving its comma too.
        for (int i = 1; i <= 3; ++i) {
            scenes += sceneWith(i, std::string(LEVEL_TIMER) + R"(, {"id": 650, "values": {"Level Number Text": ")" + std::to_string(i) +
                                       R"(", "Next Level": )" + next[i - 1] + "}}",
                                placed(1, 473, 40, 40)) +
                      ",";
        }
        // "Load?" and "Save Options" are not given here, so this timer differs from LEVEL_TIMER in
        // more than its trigger. It also names the attribute "Stored", which the attributes below
        // do not declare.
        scenes += sceneWith(10, R"({"id": 620, "values": {"Time Up?": true, "Stop Timer": true, "Save Time Trigger": "Finish",
            "Save Only with Trigger?": true, "Save Game Attribute": "Stored"}})",
                            "") +
                  ",";
        const std::string menuActors = placed(1, 565, 40, 100) + "," + placed(2, 1128, 200, 100) + "," + placed(3, 603, 100, 50);
        // Temple 1 gives scene 111 and temple 7 gives scene 117. The menus are 320 wide instead of
        // the default 640.
        for (int temple = 1; temple <= 7; ++temple) {
            scenes += sceneWith(110 + temple,
                                R"({"id": 626, "values": {"Temple Number": )" + std::to_string(temple) + R"(, "Scene to go to": 30}})",
                                menuActors, 320) +
                      ",";
        }
        // The key is left out altogether, not set to null; the declaration of behaviour 626 gives
        // null as its default.
        scenes += sceneWith(118, R"({"id": 626, "values": {"Temple Number": 1}})", menuActors, 320) + ",";
        scenes += sceneWith(40, "", placed(1, 6001, 0, 0)) + ",";
        // No comma follows this scene, because the loop below writes one ahead of each scene it
        // adds.
        scenes += sceneWith(76, std::string(LEVEL_TIMER) + R"(, {"id": 650, "values": {"Level Number Text": "40"}})",
                            placed(1, 473, 100, 80) + "," + placed(2, 486, 0, 150) + "," + placed(3, 1087, 30, 150) + "," +
                                placed(4, 612, 60, 150));
        for (int id : {4, 26, 29, 43, 45, 58, 63, 98, 108, 30, 77, 84, 86}) scenes += "," + sceneWith(id, "", "");
        std::string sounds;
        // Each sound is a short generated tone, so the content needs no audio files. The comma is
        // written only once the list has an entry.
        for (int id : {1168, 608, 1121, 1320, 597, 536, 655, 771, 904, 1191, 531}) {
            sounds += std::string(sounds.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) + R"(, "name": "S)" + std::to_string(id) +
                      R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.05}})";
        }
        std::string worlds;
        // Each pair begins with a comma because it follows "Mute Sounds" in the attributes.
        // "Grass" adds "Best Time Grass" and "Least Deaths Grass", both 0.
        for (const char* w : {"Grass", "Water", "Fire", "Golden", "World Tour", "Sand"}) {
            worlds += std::string(R"(, "Best Time )") + w + R"(": 0, "Least Deaths )" + w + R"(": 0)";
        }
        // The raw text is broken off wherever one of the lists built above goes in. The scenes
        // give their values by "fullname", so those spellings must match the keys used above:
        // "Temple Number" is the key, while "name" has "_TemleNumber".
        return R"({
          "config": {"keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"], "Down": ["DOWN"], "Space": ["SPACE"],
                              "Enter": ["ENTER"], "Esc": ["ESCAPE"]}},
          "attributes": {"Levels Completed List": [], "Time Trial Mode": 0, "Time Counter": 0, "Death Counter": 0, "Ad Counter": 0,
                         "Achievements List": [], "Steamworks On": false, "Hide Controls": false, "Mute Music": false,
                         "Mute Sounds": false)" +
               worlds + R"(},
          "fonts": [{"id": 5, "name": "Hud"}, {"id": 1122, "name": "Badge"}],
          "sounds": [)" +
               sounds + R"(],
          "behaviors": [
            {"id": 620, "name": "Time Count", "classname": "scripts.Design_620_620_TimeCount", "type": "scene",
             "attributes": [
               {"id": 1, "name": "_SaveTimeTrigger", "fullname": "Save Time Trigger", "type": "text", "defaultValue": ""},
               {"id": 2, "name": "_SaveOnlywithTrigger", "fullname": "Save Only with Trigger?", "type": "boolean", "defaultValue": false},
               {"id": 3, "name": "TimeUp", "fullname": "Time Up?", "type": "boolean", "defaultValue": false},
               {"id": 4, "name": "StopTimer", "fullname": "Stop Timer", "type": "boolean", "defaultValue": false},
               {"id": 5, "name": "FonttoUse", "fullname": "Font to Use", "type": "font", "defaultValue": null},
               {"id": 6, "name": "Draw", "fullname": "Draw?", "type": "boolean", "defaultValue": true},
               {"id": 7, "name": "_SaveOptions", "fullname": "Save Options", "type": "text", "defaultValue": ""},
               {"id": 8, "name": "_SaveGameAttribute", "fullname": "Save Game Attribute", "type": "text", "defaultValue": ""},
               {"id": 9, "name": "_Index", "fullname": "Index", "type": "number", "defaultValue": 0},
               {"id": 10, "name": "_Load", "fullname": "Load?", "type": "boolean", "defaultValue": false},
               {"id": 11, "name": "_ReplaceOptions", "fullname": "Replace Options", "type": "text", "defaultValue": ""}]},
            {"id": 626, "name": "Time Trial Menu", "classname": "scripts.Design_626_626_TimeTrialMenuBehavior", "type": "scene",
             "attributes": [
               {"id": 1, "name": "_TemleNumber", "fullname": "Temple Number", "type": "number", "defaultValue": 1},
               {"id": 2, "name": "_Scenetogoto", "fullname": "Scene to go to", "type": "scene", "defaultValue": null}]},
            {"id": 625, "name": "Best Times Badge", "classname": "scripts.Design_625_625_BestTimesBadgeBehavior", "type": "actor",
             "attributes": [{"id": 1, "name": "_TemleNumber", "fullname": "Temple Number", "type": "number", "defaultValue": 1}]},
            {"id": 650, "name": "Scene Functions Behavior", "classname": "scripts.Design_650_650_SceneFunctionsBehavior", "type": "scene",
             "attributes": [
               {"id": 1, "name": "_NextLevel", "fullname": "Next Level", "type": "scene", "defaultValue": null},
               {"id": 2, "name": "_LevelNumberText", "fullname": "Level Number Text", "type": "text", "defaultValue": ""}]}],
          "sprites": [
            {"id": 2, "name": "Box", "animations": [{"id": 0, "name": "Idle", "frameWidth": 16, "frameHeight": 16}]},
            {"id": 3, "name": "Cursor", "animations": [{"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16},
              {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 16}]},
            {"id": 4, "name": "Runner", "animations": [{"id": 0, "name": "Run R", "frameWidth": 16, "frameHeight": 16},
              {"id": 1, "name": "Run L", "frameWidth": 16, "frameHeight": 16}]}],
          "actorTypes": [)" +
               types + R"(],
          "scenes": [)" +
               scenes + "]}";
    }(), true);
    return folder;
}

// A key down in one step and up in the next, as a player types it.
inline int keyOf(const std::string& control) {
    // The names are those of the config's "keys". "Up" and "Down" are bound there but have no row
    // here, so asking for them gives SDLK_UNKNOWN.
    const struct {
        const char* control;
        int sym;
    } keys[] = {{"Left", SDLK_LEFT}, {"Right", SDLK_RIGHT}, {"Space", SDLK_SPACE}, {"Enter", SDLK_RETURN}, {"Esc", SDLK_ESCAPE}};
    // The comparison is between a std::string and a C string, so it goes by the text and not by
    // the pointer.
    for (const auto& k : keys)
        if (control == k.control) return k.sym;
    return SDLK_UNKNOWN;
}

}  // namespace trialstest
