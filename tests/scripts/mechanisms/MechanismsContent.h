/*
 * Supplies the made-up game that mechanism tests load their scenes from. A test hands its address
 * and a scene number to a ScriptBench, then fetches the placed actors by their aid through the
 * fixture's placed(). Inside the data each link is a number: a placed actor names its type, the
 * type names its sprite and, through eventSnippetID, a behaviour, and the behaviour names the
 * script class. Tests rely on these numbers directly, so changing an aid, a sound id or an
 * animation name here means changing the tests that quote it.
 */
#pragma once
// One small game for the mechanisms' tests: every machine, pickup,
// shooter and rock type with its class, the parts they drive, and a few
// scenes that place them apart so only the contacts a test makes count.

#include "support/ContentFolder.h"

namespace mechanisms_test {

// Being inline, this can be included by several test sources of one program without clashing
// definitions, and they all share the one static folder inside. It is built at the first call, so
// a program that never asks for it does not pay for it. To add a scripted type, give it an entry
// in actorTypes, a behaviour whose id is 20000 plus the type's id, such as 20528 for 528 or 21245
// for 1245, and a place in a scene. Types without eventSnippetID, such as 537 or 960, have no
// script of their own and serve as parts or partners in contacts.
inline testsupport::ContentFolder& game() {
    // Aids go by group: 1 is the player in every scene, 10 to 15 the switch and its parts, 20 to
    // 24 plates, their gate and blocks, 30 to 32 the sinking set, 40 and 41 shooters, 50 to 54
    // pickups and doors. In scene 1 the closest neighbours are 50 apart with frames 16 wide, which
    // leaves 34 clear, and gravityY is 0 so nothing falls into a contact. Scene 2 repeats the
    // switch without parts, and scene 5 has the player alone. The raw string ends at the first
    // closing parenthesis followed by a quote, so no name may end in a parenthesis.
    static testsupport::ContentFolder folder(R"({
      "config": {"stageWidth": 320, "stageHeight": 180,
                 "keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"], "Space": ["SPACE"]}},
      "sounds": [
        {"id": 530, "name": "Switch", "tone": {"wave": "square", "frequency": 600, "seconds": 0.05}},
        {"id": 525, "name": "Plate", "tone": {"wave": "square", "frequency": 500, "seconds": 0.05}},
        {"id": 1244, "name": "Rumble", "tone": {"wave": "sine", "frequency": 100, "seconds": 0.05}},
        {"id": 496, "name": "Chime", "tone": {"wave": "sine", "frequency": 900, "seconds": 0.05}}],
      "behaviors": [
        {"id": 20528, "name": "ActorEvents_528", "classname": "scripts.ActorEvents_528", "type": "actor"},
        {"id": 20526, "name": "ActorEvents_526", "classname": "scripts.ActorEvents_526", "type": "actor"},
        {"id": 20523, "name": "ActorEvents_523", "classname": "scripts.ActorEvents_523", "type": "actor"},
        {"id": 20509, "name": "ActorEvents_509", "classname": "scripts.ActorEvents_509", "type": "actor"},
        {"id": 20507, "name": "ActorEvents_507", "classname": "scripts.ActorEvents_507", "type": "actor"},
        {"id": 20853, "name": "ActorEvents_853", "classname": "scripts.ActorEvents_853", "type": "actor"},
        {"id": 21245, "name": "ActorEvents_1245", "classname": "scripts.ActorEvents_1245", "type": "actor"},
        {"id": 21240, "name": "ActorEvents_1240", "classname": "scripts.ActorEvents_1240", "type": "actor"},
        {"id": 21234, "name": "ActorEvents_1234", "classname": "scripts.ActorEvents_1234", "type": "actor"},
        {"id": 21198, "name": "ActorEvents_1198", "classname": "scripts.ActorEvents_1198", "type": "actor"},
        {"id": 21247, "name": "ActorEvents_1247", "classname": "scripts.ActorEvents_1247", "type": "actor"},
        {"id": 20492, "name": "ActorEvents_492", "classname": "scripts.ActorEvents_492", "type": "actor"},
        {"id": 21057, "name": "ActorEvents_1057", "classname": "scripts.ActorEvents_1057", "type": "actor"},
        {"id": 21081, "name": "ActorEvents_1081", "classname": "scripts.ActorEvents_1081", "type": "actor"},
        {"id": 20494, "name": "ActorEvents_494", "classname": "scripts.ActorEvents_494", "type": "actor"},
        {"id": 21208, "name": "ActorEvents_1208", "classname": "scripts.ActorEvents_1208", "type": "actor"},
        {"id": 21204, "name": "ActorEvents_1204", "classname": "scripts.ActorEvents_1204", "type": "actor"},
        {"id": 21206, "name": "ActorEvents_1206", "classname": "scripts.ActorEvents_1206", "type": "actor"}],
      "sprites": [
        {"id": 2, "name": "Figure", "animations": [
          {"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16},
          {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 16},
          {"id": 2, "name": "L", "frameWidth": 16, "frameHeight": 16},
          {"id": 3, "name": "R", "frameWidth": 16, "frameHeight": 16},
          {"id": 4, "name": "3", "frameWidth": 16, "frameHeight": 16},
          {"id": 5, "name": "Run R", "frameWidth": 16, "frameHeight": 16},
          {"id": 6, "name": "Run L", "frameWidth": 16, "frameHeight": 16}]},
        {"id": 3, "name": "Pickup", "animations": [
          {"id": 0, "name": "1", "frameWidth": 20, "frameHeight": 10},
          {"id": 1, "name": "2", "frameWidth": 20, "frameHeight": 10}]},
        {"id": 4, "name": "Piece", "animations": [
          {"id": 0, "name": "1", "frameWidth": 4, "frameHeight": 4}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0, "bodyType": 2, "fixedRotation": true},
        {"id": 701, "name": "Walker", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true},
        {"id": 511, "name": "Body", "sprite": 2, "groupID": 1},
        {"id": 1222, "name": "Sand Body", "sprite": 2, "groupID": 1},
        {"id": 528, "name": "Switch", "sprite": 2, "groupID": 1, "eventSnippetID": 20528},
        {"id": 526, "name": "Gate", "sprite": 2, "groupID": 1, "eventSnippetID": 20526},
        {"id": 537, "name": "Other Gate", "sprite": 2, "groupID": 1},
        {"id": 539, "name": "Moving Trap", "sprite": 2, "groupID": 1},
        {"id": 960, "name": "Golden Platform", "sprite": 2, "groupID": 1},
        {"id": 509, "name": "Plate", "sprite": 2, "groupID": 1, "eventSnippetID": 20509},
        {"id": 523, "name": "Plate Gate", "sprite": 2, "groupID": 1, "eventSnippetID": 20523},
        {"id": 507, "name": "Block", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 20507},
        {"id": 853, "name": "Other Block", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 20853},
        {"id": 1245, "name": "Sink Trigger", "sprite": 2, "groupID": 1, "eventSnippetID": 21245},
        {"id": 1240, "name": "Sinking Platform", "sprite": 2, "groupID": 1, "eventSnippetID": 21240},
        {"id": 1234, "name": "Rock", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 21234},
        {"id": 1198, "name": "Killer Rock", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 21198},
        {"id": 1247, "name": "Sinking Rock", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true, "eventSnippetID": 21247},
        {"id": 476, "name": "Dust", "sprite": 4, "groupID": 1, "bodyType": 2},
        {"id": 492, "name": "Gem", "sprite": 3, "groupID": 1, "eventSnippetID": 20492},
        {"id": 1057, "name": "Treasure", "sprite": 3, "groupID": 1, "eventSnippetID": 21057},
        {"id": 1081, "name": "Still Treasure", "sprite": 3, "groupID": 1, "eventSnippetID": 21081},
        {"id": 494, "name": "Door", "sprite": 2, "groupID": 1, "eventSnippetID": 20494},
        {"id": 497, "name": "Sparkle", "sprite": 4, "groupID": 1, "bodyType": 2},
        {"id": 958, "name": "Flash", "sprite": 3, "groupID": 1},
        {"id": 1208, "name": "Left Shooter", "sprite": 2, "groupID": 1, "eventSnippetID": 21208},
        {"id": 1204, "name": "Right Shooter", "sprite": 2, "groupID": 1, "eventSnippetID": 21204},
        {"id": 1206, "name": "Shot", "sprite": 2, "groupID": 1, "bodyType": 2, "eventSnippetID": 21206}],
      "scenes": [
        {"id": 1, "width": 2000, "height": 2000, "gravityY": 0, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 1000, "y": 1000},
                    {"aid": 2, "type": 701, "layer": 0, "x": 1500, "y": 1500},
                    {"aid": 10, "type": 528, "layer": 0, "x": 100, "y": 100},
                    {"aid": 11, "type": 526, "layer": 0, "x": 200, "y": 100},
                    {"aid": 12, "type": 526, "layer": 0, "x": 250, "y": 100},
                    {"aid": 13, "type": 537, "layer": 0, "x": 300, "y": 100},
                    {"aid": 14, "type": 539, "layer": 0, "x": 350, "y": 100},
                    {"aid": 15, "type": 960, "layer": 0, "x": 400, "y": 100},
                    {"aid": 20, "type": 509, "layer": 0, "x": 100, "y": 400},
                    {"aid": 21, "type": 509, "layer": 0, "x": 200, "y": 400},
                    {"aid": 22, "type": 523, "layer": 0, "x": 300, "y": 400},
                    {"aid": 23, "type": 507, "layer": 0, "x": 600, "y": 400},
                    {"aid": 24, "type": 853, "layer": 0, "x": 700, "y": 400},
                    {"aid": 30, "type": 1245, "layer": 0, "x": 100, "y": 800},
                    {"aid": 31, "type": 1240, "layer": 0, "x": 200, "y": 800},
                    {"aid": 32, "type": 1240, "layer": 0, "x": 300, "y": 800}]},
        {"id": 2, "width": 2000, "height": 2000, "gravityY": 0, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 1000, "y": 1000},
                    {"aid": 10, "type": 528, "layer": 0, "x": 100, "y": 100}]},
        {"id": 3, "width": 400, "height": 300, "gravityY": 0, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 20, "y": 20},
                    {"aid": 40, "type": 1208, "layer": 0, "x": 200, "y": 120},
                    {"aid": 41, "type": 1204, "layer": 0, "x": 200, "y": 160}]},
        {"id": 4, "width": 2000, "height": 2000, "gravityY": 0, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 1000, "y": 1000},
                    {"aid": 50, "type": 492, "layer": 0, "x": 100, "y": 50},
                    {"aid": 51, "type": 1057, "layer": 0, "x": 100, "y": 250},
                    {"aid": 52, "type": 1081, "layer": 0, "x": 100, "y": 450},
                    {"aid": 53, "type": 494, "layer": 0, "x": 600, "y": 50},
                    {"aid": 54, "type": 494, "layer": 0, "x": 700, "y": 50}]},
        {"id": 5, "width": 400, "height": 300, "gravityY": 0, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 20, "y": 20}]}]
    })");
    // Every call gives the same object, which lives until the program ends, so a bench may keep
    // the pointer it is given. For the same reason a change made through this reference would
    // carry over into each later test; content that has to differ belongs in a folder of its own,
    // as the bad input tests do with theirs.
    return folder;
}

}  // namespace mechanisms_test
