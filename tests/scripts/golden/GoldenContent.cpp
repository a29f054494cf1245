/*
 * Writes the JSON description of the test game as one string and opens a content folder on it. The
 * type table is walked once, each row adding to the behaviours, sprites and actor types together,
 * so the ids that tie the three agree. The scene table is walked next and adds its behaviours to
 * the same list, then each scene's actors and regions. What the caller names as missing is skipped
 * on the way.
 */
#include "GoldenContent.h"

#include <vector>

namespace goldentest {

namespace {

const int SCENES[] = {60, 61, 63, 64, 65, 68, 69, 70, 71, 72, 98, 97, 94};
// The row gives the actor its aid and its x in the scene, so the order matters: the tests take aid
// 10 as a 987 and read its "Events 987".
const int EMITTERS[] = {987, 979, 950, 946, 835, 833};

// Only whether script is null counts; the behaviour's name and class are built from id.
struct Type {
    int id;
    int group;
    int width;
    const char* script;  // null: none
};
const Type TYPES[] = {
    {473, 0, 16, nullptr}, {5, 1, 16, nullptr},  {497, 6, 8, nullptr},  {964, 6, 16, nullptr}, {1234, 5, 16, nullptr},
    {987, 9, 16, "987"},   {979, 9, 16, "979"},  {950, 9, 24, "950"},   {946, 9, 16, "946"},   {835, 5, 16, "835"},
    {833, 5, 16, "833"},   {985, 5, 16, "985"},  {983, 5, 16, "983"},   {952, 5, 16, "952"},   {948, 5, 16, "948"},
    {837, 5, 16, "837"},   {839, 5, 16, "839"},  {977, 5, 8, "977"},    {972, 9, 16, "972"},   {970, 9, 16, "970"},
    {968, 9, 16, "968"},   {966, 9, 16, "966"},
};

// Every sprite gets the same six animations, with ids by position: "Idle" is 0 and the one named
// "0" is 2, so name and id differ.
std::string animations(int width) {
    std::string out;
    const char* names[] = {"Idle", "Idle L", "0", "1", "2", "Wide"};
    int id = 0;
    for (const char* n : names) {
        if (id) out += ",";
        out += R"({"id": )" + std::to_string(id++) + R"(, "name": ")" + n + R"(", "frameWidth": )" + std::to_string(std::string(n) == "Wide" ? 40 : width) +
               R"(, "frameHeight": 16})";
    }
    return out;
}

}  // namespace

std::string goldenDescription(const GoldenGame& game) {
    std::string behaviors, sprites, types, scenes;
    for (const Type& t : TYPES) {
        // A type left out takes its behaviour and sprite with it.
        if (game.missingTypes.count(t.id)) continue;
        const std::string id = std::to_string(t.id);
        if (t.script) {
            if (!behaviors.empty()) behaviors += ",";
            // The offsets keep the behaviour ids apart: type 987 gets 20987 while scene 60 gets
            // 10060.
            behaviors += R"({"id": )" + std::to_string(20000 + t.id) + R"(, "name": "Events )" + id +
                         R"(", "classname": "scripts.ActorEvents_)" + id + R"(", "type": "actor"})";
        }
        if (!sprites.empty()) sprites += ",";
        sprites += R"({"id": )" + std::to_string(100000 + t.id) + R"(, "name": "S)" + id + R"(", "animations": [)" + animations(t.width) + "]}";
        if (!types.empty()) types += ",";
        types += R"({"id": )" + id + R"(, "name": "T)" + id + R"(", "sprite": )" + std::to_string(100000 + t.id) + R"(, "groupID": )" +
                 std::to_string(t.group) + R"(, "bodyType": 1, "fixedRotation": true, "ignoreGravity": true)" +
                 (t.script ? R"(, "behaviors": [{"id": )" + std::to_string(20000 + t.id) + R"(, "enabled": true}])" : std::string()) + "}";
    }
    for (int s : SCENES) {
        const std::string id = std::to_string(s);
        // The comma comes first without a check, which holds as long as a type with a script was
        // written before the scenes.
        behaviors += R"(,{"id": )" + std::to_string(10000 + s) + R"(, "name": "Scene )" + id + R"(", "classname": "scripts.SceneEvents_)" + id +
                     R"(", "type": "scene"})";
        std::string regions;
        for (int r = 0; r <= 7; ++r) {
            if (game.missingRegions.count({s, r})) continue;
            if (!regions.empty()) regions += ",";
            regions += R"({"id": )" + std::to_string(r) + R"(, "name": "R)" + std::to_string(r) + R"(", "x": )" + std::to_string(300 + 100 * r) +
                       R"(, "y": 300, "box": [40, 40]})";
        }
        // Actors 1 and 2 are written whatever missingTypes holds, so 473 and 5 have to stay in the
        // content.
        std::string actors = R"({"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},{"aid": 2, "type": 5, "layer": 0, "x": 40, "y": 10})";
        for (int row = 0; row < 6; ++row) {
            // Skipping a row does not shift the others: without 979, aid 11 is unused and 950
            // keeps aid 12 at x 160.
            if (game.missingTypes.count(EMITTERS[row])) continue;
            actors += R"(,{"aid": )" + std::to_string(EMITTER_BASE + row) + R"(, "type": )" + std::to_string(EMITTERS[row]) +
                      R"(, "layer": 1, "x": )" + std::to_string(100 + 30 * row) + R"(, "y": 150})";
        }
        if (!game.missingTypes.count(972)) actors += R"(,{"aid": 20, "type": 972, "layer": 0, "x": 250, "y": 150})";
        if (!scenes.empty()) scenes += ",";
        scenes += R"({"id": )" + id + R"(, "width": 2000, "height": 1200, "behaviors": [{"id": )" + std::to_string(10000 + s) +
                  R"(}], "layers": [{"id": 0, "name": "Front", "order": 0}, {"id": 1, "name": "Middle", "order": 1}, {"id": 2, "name": "Back", "order": 2}],
                  "actors": [)" + actors + R"(], "regions": [)" + regions + "]}";
    }
    return R"({"config": {"stageWidth": 320, "stageHeight": 240},
        "groups": [{"id": 5, "name": "Hazards"}, {"id": 6, "name": "Effects"}, {"id": 9, "name": "Beam Receivers"}],
        "behaviors": [)" + behaviors + R"(], "sprites": [)" + sprites +
           R"(], "actorTypes": [)" + types + R"(], "scenes": [)" + scenes + "]}";
}

// Built on the first call and shared by later callers, with nothing left out; a test that needs
// gaps makes its own folder.
testsupport::ContentFolder& golden() {
    static testsupport::ContentFolder game(goldenDescription({}));
    return game;
}

}  // namespace goldentest
