/*
 * Composes the JSON description of a small test game and serves it as content folders that are
 * built once and then shared. The text is streamed in a fixed order: behaviours, sprites, actor
 * types, then scenes. Ids hold the parts together: a type names its behaviours through the enum
 * below, and a scene names its types through the header's constants. One type id can be left out,
 * and it then disappears from the type list and from the placements alike, so a scene never places
 * a type the game lacks.
 */
#include "scripts/player/PlayerGame.h"

#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace playertest {

namespace {

// Behaviour ids.
enum { SMOOTH = 1, FOLLOW_ONE, FOLLOW_TWO, KILLED, PIT_FALL, DOOR_EXIT, SAND_B, WATER_B, BURN_B, LAVA_B, ELEC_B };

// One row of the actor type list. The sprite must be an id from the sprites written into the same
// description.
struct Type {
    int id;
    int sprite;
    int group;
    // Pasted unchanged between the brackets of "behaviors", so it must be a comma-separated run of
    // JSON objects; empty text gives an empty array.
    std::string behaviours;  // attachments, JSON
};

// Wraps one behaviour id and its starting values as a JSON object. PIT_FALL with a Fade Time of
// 0.5 becomes {"id": 5, "enabled": true, "values": {"Fade Time": 0.5}}. The values go in
// unescaped, so they must already be valid JSON.
std::string attachment(int id, const std::string& values = "{}") {
    return R"({"id": )" + std::to_string(id) + R"(, "enabled": true, "values": )" + values + "}";
}

}  // namespace

// A missingType that matches no row, such as 0, yields the full game.
std::string playerGameDescription(int missingType) {
    std::ostringstream o;
    // The behaviour ids 1 to 6 are typed by hand here and must stay equal to SMOOTH to DOOR_EXIT
    // in the enum. Attachments key their values by "fullname", as in "Fade Time", not by
    // "_FadeTime". The text ends with the behaviours array still open, for the loop below to
    // extend.
    o << R"({
  "config": {"stageWidth": 320, "stageHeight": 180},
  "groups": [{"id": 4, "name": "Enemies"}, {"id": 5, "name": "Hazards"}, {"id": 6, "name": "Effects"}, {"id": 7, "name": "Blocks"}],
  "collisions": [[0, 5], [3, 5], [4, 5], [7, 5]],
  "sounds": [{"id": 514, "name": "Fall", "tone": {"wave": "square", "frequency": 440, "seconds": 0.05}}],
  "behaviors": [
    {"id": 1, "name": "Smooth Camera", "classname": "scripts.Design_578_578_SmoothCamera", "type": "actor", "attributes": [
      {"id": 1, "name": "_auxX", "fullname": "auxX", "type": "number", "defaultValue": 0},
      {"id": 2, "name": "_auxY", "fullname": "auxY", "type": "number", "defaultValue": 0},
      {"id": 3, "name": "_Delay", "fullname": "Delay", "type": "number", "defaultValue": 15}]},
    {"id": 2, "name": "Camera Follow Player", "classname": "scripts.Design_175_175_CameraFollowPlayer", "type": "actor", "attributes": [
      {"id": 1, "name": "_XOffset", "fullname": "X Offset", "type": "number", "defaultValue": 0},
      {"id": 2, "name": "_YOffset", "fullname": "Y Offset", "type": "number", "defaultValue": 0}]},
    {"id": 3, "name": "Camera Follow Player2", "classname": "scripts.Design_260_260_CameraFollowPlayer2", "type": "actor", "attributes": [
      {"id": 1, "name": "_XOffset", "fullname": "X Offset", "type": "number", "defaultValue": 0},
      {"id": 2, "name": "_YOffset", "fullname": "Y Offset", "type": "number", "defaultValue": 0}]},
    {"id": 4, "name": "Player Killed", "classname": "scripts.Design_538_538_PlayerKilled", "type": "actor", "attributes": [
      {"id": 1, "name": "_Dead", "fullname": "Dead?", "type": "boolean", "defaultValue": false}]},
    {"id": 5, "name": "Die in Pit", "classname": "scripts.Design_202_202_DieinPit", "type": "actor", "attributes": [
      {"id": 1, "name": "_FadeTime", "fullname": "Fade Time", "type": "number", "defaultValue": 0},
      {"id": 2, "name": "_TimeBeforeReload", "fullname": "Time Before Reload", "type": "number", "defaultValue": 0},
      {"id": 3, "name": "_CanDie", "fullname": "Can Die?", "type": "boolean", "defaultValue": false}]},
    {"id": 6, "name": "Door", "classname": "scripts.Design_531_531_DoorBehavior", "type": "actor", "attributes": [
      {"id": 1, "name": "_CanHit", "fullname": "Can Hit?", "type": "boolean", "defaultValue": true},
      {"id": 2, "name": "_Offset", "fullname": "Offset", "type": "number", "defaultValue": 0},
      {"id": 3, "name": "_Direction", "fullname": "Direction", "type": "number", "defaultValue": 0}]})";
    // The order must follow the enum from SAND_B to ELEC_B, because the id is computed from the
    // row: Lava is row 3, so it gets 7 + 3 = 10, which is LAVA_B. Swapping two rows would attach
    // the wrong script to a surface.
    const char* hazards[][2] = {{"Sand", "Design_687_687_SandBehavior"},   {"Water", "Design_446_446_WaterBehavior"},
                                {"Burn", "Design_446_446_BurnBehavior"},   {"Lava", "Design_426_426_LavaBehavior"},
                                {"Elec", "Design_500_500_ElectrifyBehavior"}};
    // Each entry brings its own leading comma, since the Door entry before it ends without one.
    // The bound must grow with the table.
    for (int i = 0; i < 5; ++i)
        o << R"(,
    {"id": )" << SAND_B + i
          << R"(, "name": ")" << hazards[i][0] << R"(", "classname": "scripts.)" << hazards[i][1] << R"(", "type": "actor", "attributes": [
      {"id": 1, "name": "_Hit", "fullname": "Hit", "type": "boolean", "defaultValue": false}]})";
    // Body needs three differently named animations because the death tests tell the player's
    // facing from the name: "1" for right, "2" or "3" for left.
    o << R"(],
  "sprites": [
    {"id": 1, "name": "Person", "animations": [{"id": 0, "name": "Idle", "frameWidth": 16, "frameHeight": 24}]},
    {"id": 2, "name": "Surface", "animations": [{"id": 0, "name": "Idle", "frameWidth": 32, "frameHeight": 16}]},
    {"id": 3, "name": "Body", "animations": [{"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16},
      {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 16}, {"id": 2, "name": "3", "frameWidth": 16, "frameHeight": 16}]},
    {"id": 4, "name": "Small", "animations": [{"id": 0, "name": "1", "frameWidth": 8, "frameHeight": 6}]},
    {"id": 5, "name": "Door", "animations": [{"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 32},
      {"id": 1, "name": "3", "frameWidth": 16, "frameHeight": 32}]},
    {"id": 6, "name": "Flash", "animations": [{"id": 0, "name": "1", "frameWidth": 40, "frameHeight": 30}]}],
  "actorTypes": [)";
    // The five camera types take the ids 630 to 634 by offset from CAMERA_MAN, and the camera
    // tests use the same offsets. SPENT_LAVA differs from LAVA only in starting with Hit set.
    std::vector<Type> types = {
        {PLAYER, 1, 0, attachment(KILLED) + ", " + attachment(PIT_FALL, R"({"Fade Time": 0.5})")},
        {DEATH_BODY, 3, 3, ""},
        {MARKER, 4, 6, ""},
        {LASER, 4, 6, ""},
        {SAND, 2, 5, attachment(SAND_B)},
        {WATER, 2, 5, attachment(WATER_B)},
        {FIRE, 2, 5, attachment(BURN_B)},
        {LAVA, 2, 5, attachment(LAVA_B)},
        {ELECTRIC, 2, 5, attachment(ELEC_B)},
        {SPENT_LAVA, 2, 5, attachment(LAVA_B, R"({"Hit": true})")},
        {ENEMY, 1, 4, ""},
        {BLOCK, 2, 7, ""},
        {CAMERA_MAN, 1, 6, attachment(SMOOTH)},
        {CAMERA_MAN + 1, 1, 6, attachment(SMOOTH, R"({"Delay": 0})")},
        {CAMERA_MAN + 2, 1, 6, attachment(SMOOTH, R"({"Delay": -3})")},
        {CAMERA_MAN + 3, 1, 6, attachment(FOLLOW_ONE, R"({"X Offset": 0, "Y Offset": -40})")},
        {CAMERA_MAN + 4, 1, 6, attachment(FOLLOW_TWO, R"({"X Offset": 0, "Y Offset": 30})")},
        {PIT_BODY, 1, 6, attachment(PIT_FALL, R"({"Fade Time": 0})")},
        {DOOR_TYPE, 5, 6, attachment(DOOR_EXIT)},
        {CLOSED_DOOR, 5, 6, attachment(DOOR_EXIT, R"({"Can Hit?": false})")},
        {OFFSET_DOOR, 5, 6, attachment(DOOR_EXIT, R"({"Offset": 10, "Direction": 90})")},
        {PIECE, 4, 6, ""},
        {FLASH, 6, 6, ""},
    };
    // The death actors of the five surfaces, with the same sprite and group as DEATH_BODY.
    for (int id : {817, 658, 907, 784, 1222}) types.push_back({id, 3, 3, ""});
    // These need no behaviours; the DOOR scene places each of them, and 1087 twice.
    for (int id : {486, 488, 490, 612, 1083, 1085, 1087}) types.push_back({id, 4, 6, ""});
    bool first = true;
    for (const Type& t : types) {
        if (t.id == missingType) continue;
        // The separator depends on what has been written, not on the row's index, so leaving out
        // the first row, PLAYER, does not put a comma at the head of the array.
        o << (first ? "\n    " : ",\n    ") << R"({"id": )" << t.id << R"(, "name": "Type )" << t.id << R"(", "sprite": )" << t.sprite
          << R"(, "groupID": )" << t.group << R"(, "bodyType": 1, "ignoreGravity": true, "fixedRotation": true, "behaviors": [)"
          << t.behaviours << "]}";
        first = false;
    }
    // Placements: (type, x, y) per scene; scenes 320 x 180 unless tall.
    struct Scene {
        int id;
        int height;
        // Each inner list must hold type, x and y, since the writer reads a[0] to a[2].
        std::vector<std::vector<int>> actors;
    };
    // The camera scenes are 1280 tall, so their middle height is 640. The actor starts at (1200,
    // 600), far enough from the edges for the 320 x 180 view to centre on it without meeting a
    // limit.
    const std::vector<Scene> scenes = {
        {SMOOTH_15, 1280, {{CAMERA_MAN, 1200, 600}}},
        {SMOOTH_0, 1280, {{CAMERA_MAN + 1, 1200, 600}}},
        {SMOOTH_MINUS_3, 1280, {{CAMERA_MAN + 2, 1200, 600}}},
        {FOLLOW, 1280, {{CAMERA_MAN + 3, 1200, 600}}},
        {FOLLOW_2, 1280, {{CAMERA_MAN + 4, 1200, 600}}},
        {HAZARDS,
         180,
         {{PLAYER, 20, 20}, {SAND, 60, 100}, {WATER, 100, 100}, {FIRE, 140, 100}, {LAVA, 180, 100}, {ELECTRIC, 220, 100}, {SPENT_LAVA, 260, 100},
          {ENEMY, 20, 140}, {BLOCK, 60, 140}}},
        {PIT, 180, {{PLAYER, 100, 40}}},
        {PIT_TWO, 180, {{PIT_BODY, 100, 40}, {PIT_BODY, 200, 40}}},
        {DOOR, 180, {{PLAYER, 20, 20}, {DOOR_TYPE, 100, 60}, {CLOSED_DOOR, 160, 60}, {OFFSET_DOOR, 220, 60}, {486, 0, 0}, {488, 10, 0},
                     {490, 20, 0}, {612, 30, 0}, {1083, 40, 0}, {1085, 50, 0}, {1087, 60, 0}, {1087, 70, 0}, {BLOCK, 280, 140}}},
        {TWO_PLAYERS, 180, {{PLAYER, 20, 20}, {PLAYER, 60, 20}, {DOOR_TYPE, 100, 60}}},
    };
    o << R"(],
  "scenes": [)";
    first = true;
    for (const Scene& s : scenes) {
        // The width is 4000 for each scene; only the height comes from the table.
        o << (first ? "\n    " : ",\n    ") << R"({"id": )" << s.id << R"(, "name": "Scene )" << s.id << R"(", "width": 4000, "height": )" << s.height
          << R"(, "layers": [{"id": 0, "name": "Back", "order": 0}, {"id": 1, "name": "Front", "order": 1}], "actors": [)";
        // Numbering restarts in each scene and counts only placements that are written, so 1 also
        // marks the first entry, which takes no comma. Without LAVA, for example, ELECTRIC in
        // HAZARDS moves from 6 to 5.
        int aid = 1;
        for (const auto& a : s.actors) {
            if (a[0] == missingType) continue;
            o << (aid == 1 ? "" : ", ") << R"({"aid": )" << aid << R"(, "type": )" << a[0] << R"(, "layer": 1, "x": )" << a[1] << R"(, "y": )"
              << a[2] << "}";
            ++aid;
        }
        o << "]}";
        first = false;
    }
    o << "]\n}";
    return o.str();
}

// The folder is made on the first call and lives until the program ends, so benches can keep the
// reference and all share one folder.
testsupport::ContentFolder& playerGame() {
    static testsupport::ContentFolder game(playerGameDescription(0), true);
    return game;
}

// Keeps one folder per missing id. References handed out earlier stay valid when another id is
// added, because each folder is a heap object of its own.
testsupport::ContentFolder& playerGameWithout(int typeID) {
    static std::map<int, std::unique_ptr<testsupport::ContentFolder>> games;
    // The lookup inserts an empty pointer for a new id. If building the folder throws, the slot
    // stays empty and the next call tries again.
    auto& slot = games[typeID];
    if (!slot) slot = std::make_unique<testsupport::ContentFolder>(playerGameDescription(typeID), false);
    return *slot;
}

}  // namespace playertest
