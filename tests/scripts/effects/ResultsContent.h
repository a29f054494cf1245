/*
 * Writes a whole game as one JSON text and serves it as a content folder that benches can load.
 * description() joins fixed text with two generated lists, the attributes of each world and the
 * sounds, and game() builds the folder from it once and hands the same one to each caller. A test
 * picks a scene by number and overrides attributes on its own bench, so the shared folder need not
 * change between tests. The constants, the type ids and the behaviour ids in the text refer to one
 * another by number and have to be changed together.
 */
#pragma once
// A small game for the results panel and the level's effect actors:
//
//   scene 81   the time-trial menu (temple 1) and the results panel (1109)
//              at (80, 104)
//   scene 82   the results panel alone
//   scene 83   a confetti trigger (1130) placed behind two fillers
//   scene 50   a breakable block (543, 32 x 16) at (100, 100), a player
//              (473) and another actor (700) away from it
//   scene 51   simple physics with gravity: the player above a block,
//              a floor below
//   scene 60   two fillers, then the hazard (745); a player and another
//              actor apart

#include "support/ContentFolder.h"

#include <string>

namespace resultstest {

// These repeat the ids under "actorTypes" in the text below. A scripted type names its behaviour
// through "eventSnippetID", 20000 above its own id: 1109 uses 21109 and 543 uses 20543. PLAYER,
// OTHER and FLOOR have no such entry, so no actor script runs on them and they only serve as
// things to touch, stand on or be ordered against.
constexpr int PANEL = 1109, TRIGGER = 1130, CONFETTI = 1318, BLOCK = 543, PIECE = 545, BURST = 549, HAZARD = 745, PLAYER = 473,
              OTHER = 700, FLOOR = 701;

// `withSounds` false: no sounds 547, 548 and 1320 in the content.
inline std::string description(bool withSounds = true) {
            // Each world adds two attributes, twelve in all, starting at 0, which the panel takes
            // as no run so far. Each piece begins with a comma because the text is put straight
            // after the last fixed attribute. The names are looked up letter for letter by the
            // tests, as in "Best Time World Tour", so a world renamed here must be renamed there
            // too.
            std::string worlds;
            for (const char* w : {"Grass", "Water", "Fire", "Golden", "World Tour", "Sand"})
                worlds += std::string(R"(, "Best Time )") + w + R"(": 0, "Least Deaths )" + w + R"(": 0)";
            // This list opens its JSON array, so the comma comes only before the second and later
            // entries. Left empty, it gives "sounds": [], which is still valid. Each sound is
            // described as a short tone of 0.05 seconds, so the entries name no sound file.
            std::string sounds;
            if (withSounds)
                for (int id : {547, 548, 1320})
                    sounds += std::string(sounds.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) + R"(, "name": "S)" +
                          std::to_string(id) + R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.05}})";
            // The raw text breaks off where the two lists go in, and a bracket followed by a quote
            // inside it would end it early. The collision pairs let the player (group 0) meet
            // blocks (4) and hazards (5), while group 3, the pieces and the other actor, is paired
            // with blocks only. The block's animations are named "0", "2" and "3" but have ids 0,
            // 1 and 2, so name and id must not be mixed up. In scene 51 the 24 px player starts at
            // 70, its feet at 94, 6 px above the block's top at 100.
            return R"({
      "config": {"stageWidth": 320, "stageHeight": 180},
      "attributes": {"Time Trial Mode": 0, "Time Counter": 0, "Death Counter": 0, "Achievements List": [],
                     "Steamworks On": false)" +
                   worlds + R"(},
      "groups": [{"id": 4, "name": "Blocks"}, {"id": 5, "name": "Hazards"}],
      "collisions": [[0, 4], [0, 5], [3, 4]],
      "fonts": [{"id": 1122, "name": "Results"}],
      "sounds": [)" +
                   sounds + R"(],
      "behaviors": [
        {"id": 21109, "name": "ActorEvents_1109", "classname": "scripts.ActorEvents_1109", "type": "actor", "attributes": [
          {"id": 1, "name": "_TemleNumber", "fullname": "Temple Number", "type": "number", "defaultValue": 1},
          {"id": 2, "name": "_FinalTime", "fullname": "Final Time", "type": "number", "defaultValue": 0}]},
        {"id": 21130, "name": "ActorEvents_1130", "classname": "scripts.ActorEvents_1130", "type": "actor", "attributes": []},
        {"id": 21318, "name": "ActorEvents_1318", "classname": "scripts.ActorEvents_1318", "type": "actor", "attributes": [
          {"id": 1, "name": "_Animation", "fullname": "Animation", "type": "number", "defaultValue": 0}]},
        {"id": 20543, "name": "ActorEvents_543", "classname": "scripts.ActorEvents_543", "type": "actor", "attributes": [
          {"id": 1, "name": "_Collided", "fullname": "Collided", "type": "boolean", "defaultValue": false}]},
        {"id": 20545, "name": "ActorEvents_545", "classname": "scripts.ActorEvents_545", "type": "actor", "attributes": [
          {"id": 1, "name": "_SpriteNumber", "fullname": "Sprite Number", "type": "number", "defaultValue": 0}]},
        {"id": 20549, "name": "ActorEvents_549", "classname": "scripts.ActorEvents_549", "type": "actor", "attributes": []},
        {"id": 20745, "name": "ActorEvents_745", "classname": "scripts.ActorEvents_745", "type": "actor", "attributes": []},
        {"id": 626, "name": "Time Trial Menu", "classname": "scripts.Design_626_626_TimeTrialMenuBehavior", "type": "scene",
         "attributes": [
           {"id": 1, "name": "_TemleNumber", "fullname": "Temple Number", "type": "number", "defaultValue": 1},
           {"id": 2, "name": "_Scenetogoto", "fullname": "Scene to go to", "type": "scene", "defaultValue": null}]}],
      "sprites": [
        {"id": 1, "name": "Panel", "animations": [{"id": 0, "name": "0", "frameWidth": 120, "frameHeight": 40}]},
        {"id": 2, "name": "Looks", "animations": [
          {"id": 0, "name": "0", "frameWidth": 8, "frameHeight": 8},
          {"id": 1, "name": "1", "frameWidth": 8, "frameHeight": 8},
          {"id": 2, "name": "2", "frameWidth": 8, "frameHeight": 8},
          {"id": 3, "name": "3", "frameWidth": 8, "frameHeight": 8}]},
        {"id": 3, "name": "Block", "animations": [
          {"id": 0, "name": "0", "frameWidth": 32, "frameHeight": 16},
          {"id": 1, "name": "2", "frameWidth": 32, "frameHeight": 16},
          {"id": 2, "name": "3", "frameWidth": 32, "frameHeight": 16}]},
        {"id": 4, "name": "Burst", "animations": [{"id": 0, "name": "0", "frameWidth": 12, "frameHeight": 6}]},
        {"id": 5, "name": "Player", "animations": [{"id": 0, "name": "Idle", "frameWidth": 16, "frameHeight": 24}]},
        {"id": 6, "name": "Floor", "animations": [{"id": 0, "name": "0", "frameWidth": 320, "frameHeight": 16}]}],
      "actorTypes": [
        {"id": 1109, "name": "Results", "sprite": 1, "ignoreGravity": true, "eventSnippetID": 21109},
        {"id": 1130, "name": "Confetti Trigger", "sprite": 2, "ignoreGravity": true, "eventSnippetID": 21130},
        {"id": 1318, "name": "Confetti", "sprite": 2, "ignoreGravity": true, "eventSnippetID": 21318},
        {"id": 543, "name": "Breakable", "sprite": 3, "groupID": 4, "ignoreGravity": true, "bodyType": 0, "eventSnippetID": 20543},
        {"id": 545, "name": "Piece", "sprite": 2, "groupID": 3, "ignoreGravity": true, "eventSnippetID": 20545},
        {"id": 549, "name": "Burst", "sprite": 4, "ignoreGravity": true, "eventSnippetID": 20549},
        {"id": 745, "name": "Hazard", "sprite": 2, "groupID": 5, "ignoreGravity": true, "eventSnippetID": 20745},
        {"id": 473, "name": "Player", "sprite": 5, "groupID": 0},
        {"id": 700, "name": "Other", "sprite": 2, "groupID": 3, "ignoreGravity": true},
        {"id": 701, "name": "Floor", "sprite": 6, "groupID": 4, "ignoreGravity": true, "bodyType": 0}],
      "scenes": [
        {"id": 81, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "behaviors": [{"id": 626, "values": {"Temple Number": 1}}],
         "actors": [{"aid": 1, "type": 1109, "layer": 0, "x": 80, "y": 104}]},
        {"id": 82, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "actors": [{"aid": 1, "type": 1109, "layer": 0, "x": 80, "y": 104}]},
        {"id": 83, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "actors": [{"aid": 1, "type": 1130, "layer": 0, "x": 10, "y": 10}, {"aid": 2, "type": 700, "layer": 0, "x": 20, "y": 10},
                    {"aid": 3, "type": 700, "layer": 0, "x": 30, "y": 10}]},
        {"id": 50, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "actors": [{"aid": 1, "type": 543, "layer": 0, "x": 100, "y": 100}, {"aid": 2, "type": 473, "layer": 0, "x": 20, "y": 20},
                    {"aid": 3, "type": 700, "layer": 0, "x": 200, "y": 20}]},
        {"id": 51, "width": 320, "height": 180, "gravityY": 20, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "actors": [{"aid": 1, "type": 543, "layer": 0, "x": 100, "y": 100}, {"aid": 2, "type": 473, "layer": 0, "x": 108, "y": 70},
                    {"aid": 3, "type": 701, "layer": 0, "x": 0, "y": 160}]},
        {"id": 60, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "actors": [{"aid": 1, "type": 700, "layer": 0, "x": 10, "y": 10}, {"aid": 2, "type": 700, "layer": 0, "x": 20, "y": 10},
                    {"aid": 3, "type": 745, "layer": 0, "x": 100, "y": 100}, {"aid": 4, "type": 473, "layer": 0, "x": 20, "y": 60},
                    {"aid": 5, "type": 700, "layer": 0, "x": 200, "y": 60}]}]})";
}

// The function is inline, so its static folder is one object even when several test files of a
// program include this header. It is built on the first call and lives until the program ends,
// which keeps the addresses held by the benches valid. It has the sounds in it; content without
// them needs a separate folder made from description(false).
inline testsupport::ContentFolder& game() {
    static testsupport::ContentFolder folder(description(), true);
    return folder;
}

}  // namespace resultstest
