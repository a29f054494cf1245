/*
 * Builds a small game as JSON text for the platform tests and keeps it in one content folder that
 * they share. Behaviour definitions and the attachments of the player, one-way and golden
 * platforms are read from the game's content packs, while sprites, groups, types and scenes are
 * put together here. The moving platform cases form a table whose index, through motionType and
 * motionScene, gives the ids used when the game is written, so a test that computes an id the same
 * way finds its scene. Everything is built on the first call of platformGame, and a missing pack
 * or attachment throws at that point.
 */
#include "PlatformGame.h"

#include <fstream>
#include <memory>
#include <stdexcept>

namespace platformtest {

using nlohmann::json;

namespace {

// The path starts at BK_SOURCE_DIR, fixed when compiling, so the working directory does not
// matter. A missing file throws with its name, and malformed JSON throws from the parser.
json readPack(const std::string& relative) {
    std::ifstream in(std::string(BK_SOURCE_DIR) + "/content/game/" + relative);
    if (!in) throw std::runtime_error("cannot read content/game/" + relative);
    return json::parse(in);
}

// Keeps a pack actor's attachments down to these behaviours. A platform behaviour whose id is
// missing here is silently left out of the test game.
bool isPlatformBehaviour(int id) {
    for (int b : {242, 243, 244, 352, 537, 724})
        if (id == b) return true;
    return false;
}

json box(int id, const std::string& name, int w, int h, bool solid = true) {
    json a = {{"id", id}, {"name", name}, {"frameWidth", w}, {"frameHeight", h}, {"durations", {100}}};
    // The shape covers the whole frame. With solid false the list is empty, so the animation is
    // drawn but has nothing to collide with; "Pass Through" depends on that.
    a["shapes"] = solid ? json::array({{{"id", 0}, {"box", {0, 0, w, h}}}}) : json::array();
    return a;
}

// The default is json::array() because the behaviours must be written as an empty list, where a
// bare {} would become null.
json type(int id, const std::string& name, int sprite, int group, int body, json behaviours = json::array()) {
    json t = {{"id", id}, {"name", name}, {"sprite", sprite}, {"groupID", group}, {"physicsMode", 0}, {"bodyType", body},
              {"fixedRotation", true}, {"behaviors", behaviours}};
    // Platforms, blocks and rocks float; the player falls.
    if (id != PLAYER) t["ignoreGravity"] = true;
    return t;
}

// Wraps a single behaviour in the list form that a type's "behaviors" takes, the same form
// packAttachments returns, so either can be passed to type().
json motionAttachment(int behaviour, const json& values) { return json::array({{{"id", behaviour}, {"enabled", true}, {"values", values}}}); }

// The aid has to be unique within its scene only; each scene below counts from 1 again. All actors
// go on layer 0, the only layer scene() makes.
json place(int aid, int typeID, double x, double y) { return {{"aid", aid}, {"type", typeID}, {"layer", 0}, {"x", x}, {"y", y}}; }

// Without gravity an actor stays where it was placed unless something moves it, which suits the
// scenes that test the platform alone.
json scene(int id, bool gravity, json actors) {
    return {{"id", id},
            {"name", "Scene " + std::to_string(id)},
            {"width", 640},
            {"height", 480},
            {"tileWidth", 16},
            {"tileHeight", 16},
            {"gravityY", gravity ? 20 : 0},
            {"layers", {{{"id", 0}, {"name", "Front"}, {"order", 0}}}},
            {"actors", actors}};
}

// Sprites.
constexpr int PLAYER_SPRITE = 1, SLAB_SPRITE = 2, ONE_WAY_SPRITE = 3, GOLDEN_SPRITE = 4, BLOCK_SPRITE = 5, ROCK_SPRITE = 6,
              FLOOR_SPRITE = 7;

// Types and scenes are collected first and joined into one object at the end. A type placed in a
// scene needs its entry in types, and that entry a sprite from the list further down.
std::string describe() {
    json behaviours = readPack("behaviours/platforms.json")["behaviors"];
    json types = json::array();
    json scenes = json::array();

    // Moving platform cases.
    for (std::size_t i = 0; i < motionCases().size(); ++i) {
        // Every case is made once for each behaviour in MOTION_CLASSES, as its own type in its own
        // scene, so the same values can be tried on both. The block stands 200 pixels away on both
        // axes, clear of the platform at the start.
        for (int b : MOTION_CLASSES) {
            const int t = motionType(static_cast<int>(i), b);
            types.push_back(type(t, std::string(motionCases()[i].name) + " " + std::to_string(b), SLAB_SPRITE, PLATFORMS_GROUP, 1,
                                 motionAttachment(b, motionCases()[i].values)));
            scenes.push_back(scene(motionScene(static_cast<int>(i), b), false, {place(1, t, 100, 100), place(2, BLOCK, 300, 300)}));
        }
    }

    json player = type(PLAYER, "Player", PLAYER_SPRITE, 0, 2, packAttachments("actors/player.json", PLAYER));
    types.push_back(player);
    types.push_back(type(BLOCK, "Block", BLOCK_SPRITE, BLOCKS_GROUP, 2));
    types.push_back(type(ROCK, "Rolling Rock", ROCK_SPRITE, 5, 2));
    types.push_back(type(FLOOR, "Floor", FLOOR_SPRITE, BLOCKS_GROUP, 0));
    // Shared by the next two types, which differ in their group and not in their motion. A
    // difference between their scenes therefore comes from the group.
    const json upAndRight = {{"Direction", 3}, {"Period", 100}, {"Speed", -5}, {"Reverse Starting Direction?", true}};
    types.push_back(type(RIDE_PLATFORM, "Ride Platform", SLAB_SPRITE, PLATFORMS_GROUP, 1, motionAttachment(242, upAndRight)));
    types.push_back(type(OTHER_GROUP_PLATFORM, "Other Platform", SLAB_SPRITE, BLOCKS_GROUP, 1, motionAttachment(242, upAndRight)));
    types.push_back(type(RESTING_PLATFORM, "Resting Platform", SLAB_SPRITE, PLATFORMS_GROUP, 1,
                         motionAttachment(242, {{"Direction", 1}, {"Period", 100}, {"Speed", 0}})));
    types.push_back(type(ONE_WAY, "One Way Platform", ONE_WAY_SPRITE, PLATFORMS_GROUP, 1, packAttachments("actors/platforms-and-mechanisms.json", ONE_WAY)));
    json badOneWay = packAttachments("actors/platforms-and-mechanisms.json", ONE_WAY);
    // Index 0 exists because packAttachments throws rather than return an empty list. The change
    // is made on a copy, so the ordinary one-way type keeps its player type.
    badOneWay[0]["values"]["Player Actor Type"] = 9999;
    types.push_back(type(ONE_WAY_NO_TYPE, "One Way Without Player", ONE_WAY_SPRITE, PLATFORMS_GROUP, 1, badOneWay));
    types.push_back(type(GOLDEN, "Golden Platform", GOLDEN_SPRITE, PLATFORMS_GROUP, 1, packAttachments("actors/platforms-and-mechanisms.json", GOLDEN)));
    json still = packAttachments("actors/platforms-and-mechanisms.json", GOLDEN);
    still[0]["values"]["X-Speed"] = 0;
    types.push_back(type(SLOW_GOLDEN, "Still Golden Platform", GOLDEN_SPRITE, PLATFORMS_GROUP, 1, still));

    // The player starts standing on the platform: 120 + 24 = 144 is the platform's top, and x 80
    // to 96 lies within its 64 to 160. The next two scenes use the same places with another
    // platform type.
    scenes.push_back(scene(RIDE, true, {place(1, RIDE_PLATFORM, 64, 144), place(2, PLAYER, 80, 120)}));
    scenes.push_back(scene(RIDE_OTHER, true, {place(1, OTHER_GROUP_PLATFORM, 64, 144), place(2, PLAYER, 80, 120)}));
    scenes.push_back(scene(RIDE_REST, true, {place(1, RESTING_PLATFORM, 64, 144), place(2, PLAYER, 80, 120)}));
    // No gravity and wide gaps, so none of the four actors touches another at the start.
    scenes.push_back(scene(RIDE_APART, false,
                           {place(1, PLAYER, 40, 40), place(2, RIDE_PLATFORM, 200, 40), place(3, ROCK, 40, 200), place(4, BLOCK, 200, 200)}));
    // The feet begin on the floor, 140 + 24 = 164. The platform's underside is at 108, which
    // leaves 56 pixels below it for a player 24 high.
    scenes.push_back(scene(ONE_WAY_JUMP, true, {place(1, ONE_WAY, 64, 100), place(2, FLOOR, 0, 164), place(3, PLAYER, 80, 140)}));
    scenes.push_back(scene(ONE_WAY_BLOCK, true,
                           {place(1, ONE_WAY, 64, 100), place(2, BLOCK, 80, 84), place(3, FLOOR, 0, 300), place(4, PLAYER, 8, 276)}));
    scenes.push_back(scene(ONE_WAY_ALONE, false, {place(1, ONE_WAY, 64, 100)}));
    // One player's feet are at 44, above the top at 100, and the other's at 224, below it. Both
    // stand at x 200, beside the platform that ends at 128, so neither touches it by chance.
    scenes.push_back(scene(ONE_WAY_TWO, false, {place(1, ONE_WAY, 64, 100), place(2, PLAYER, 200, 20), place(3, PLAYER, 200, 200)}));
    scenes.push_back(scene(ONE_WAY_BAD, false, {place(1, ONE_WAY_NO_TYPE, 64, 100), place(2, PLAYER, 200, 200)}));
    scenes.push_back(scene(GOLDEN_SCENE, false, {place(1, GOLDEN, 100, 100)}));
    scenes.push_back(scene(GOLDEN_STILL, false, {place(1, SLOW_GOLDEN, 100, 100)}));

    // The names must match the ones the behaviour switches to. Both boxes have the same size, so
    // switching changes only whether there is a shape.
    json oneWayAnimations = json::array({box(0, "Solid", 64, 8), box(1, "Pass Through", 64, 8, false)});
    json goldenAnimations = json::array({box(0, "1", 48, 16), box(1, "2", 48, 16), box(2, "3", 48, 16)});
    json sprites = {{{"id", PLAYER_SPRITE}, {"name", "Player"}, {"animations", {box(0, "Idle R", 16, 24)}}},
                    {{"id", SLAB_SPRITE}, {"name", "Slab"}, {"animations", {box(0, "1", 96, 16)}}},
                    {{"id", ONE_WAY_SPRITE}, {"name", "One Way"}, {"animations", oneWayAnimations}},
                    {{"id", GOLDEN_SPRITE}, {"name", "Golden"}, {"animations", goldenAnimations}},
                    {{"id", BLOCK_SPRITE}, {"name", "Block"}, {"animations", {box(0, "1", 16, 16)}}},
                    {{"id", ROCK_SPRITE}, {"name", "Rock"}, {"animations", {box(0, "1", 24, 24)}}},
                    {{"id", FLOOR_SPRITE}, {"name", "Floor"}, {"animations", {box(0, "1", 640, 16)}}}};
    // Each collision entry is a pair of group ids. Group 5, the rock's, is paired only with the
    // player's group 0, so rocks pass through platforms and blocks.
    json game = {{"config", {{"keys", {{"Left", {"LEFT"}}, {"Right", {"RIGHT"}}, {"Up", {"UP"}}}}}},
                 {"groups", {{{"id", 4}, {"name", "Platforms"}}, {{"id", 5}, {"name", "Hazards"}}, {{"id", 7}, {"name", "Pushable Blocks"}}}},
                 {"collisions", {{0, 4}, {0, 5}, {0, 7}, {7, 4}, {7, 7}}},
                 {"behaviors", behaviours},
                 {"sprites", sprites},
                 {"actorTypes", types},
                 {"scenes", scenes}};
    return game.dump();
}

}  // namespace

// The position in this list is the case's index and so part of its ids: inserting a row shifts the
// ids of all later rows. The list is built once, on the first call, and the reference stays valid
// until the program ends.
const std::vector<MotionCase>& motionCases() {
    static const std::vector<MotionCase> cases = {
        {"Horizontal", {{"Direction", 1}, {"Period", 2}, {"Speed", 5}}},
        {"Reversed start", {{"Direction", 1}, {"Period", 2}, {"Speed", 5}, {"Reverse Starting Direction?", true}}},
        {"Smooth 300", {{"Direction", 1}, {"Period", 3}, {"Speed", 5}, {"Apply Smoothing?", true}}},
        {"Smooth 150", {{"Direction", 1}, {"Period", 1.5}, {"Speed", 5}, {"Apply Smoothing?", true}}},
        {"Smooth 75", {{"Direction", 1}, {"Period", 0.75}, {"Speed", 5}, {"Apply Smoothing?", true}}},
        {"Period 0", {{"Direction", 1}, {"Period", 0}, {"Speed", 5}}},
        {"Speed 0", {{"Direction", 2}, {"Period", 0.5}, {"Speed", 0}, {"Apply Smoothing?", true}}},
        {"Direction 3", {{"Direction", 3}, {"Period", 2}, {"Speed", 5}}},
        {"Direction 2.5", {{"Direction", 2.5}, {"Period", 2}, {"Speed", 5}}},
        {"Direction -1", {{"Direction", -1}, {"Period", 2}, {"Speed", 5}}},
        {"Direction 2", {{"Direction", 2}, {"Period", 2}, {"Speed", 5}}},
        {"Vertical", {{"Direction", 0}, {"Period", 2}, {"Speed", 5}}},
        {"Waiting", {{"Direction", 0}, {"Period", 2}, {"Speed", 5}, {"Start Moving When On Top?", true}}},
    };
    return cases;
}

// Two ids per case, even for one behaviour and odd for 352: index 3 gives 106 and 107. A third
// behaviour would share the even id and clash.
int motionScene(int index, int behaviour) { return 100 + index * 2 + (behaviour == 352 ? 1 : 0); }
// The same scheme from 2000: the 13 cases take 2000 to 2025. Ids of other types must stay out of
// that range.
int motionType(int index, int behaviour) { return 2000 + index * 2 + (behaviour == 352 ? 1 : 0); }

// Takes the attachments with the values the pack gives them, so the tests run on the game's real
// settings and not on copies that could drift apart.
json packAttachments(const std::string& file, int typeID) {
    json out = json::array();
    const json pack = readPack(file);
    for (const auto& t : pack["actorTypes"]) {
        if (t["id"] != typeID) continue;
        // value() supplies an empty list for a type without "behaviors", where indexing a const
        // object for a missing key would not be allowed.
        for (const auto& b : t.value("behaviors", json::array()))
            if (isPlatformBehaviour(b["id"])) out.push_back(b);
    }
    // Covers an unknown type id as well as a type that has none of the listed behaviours, so a
    // change in the pack shows here and not as a platform that never moves.
    if (out.empty()) throw std::runtime_error("the pack gives type " + std::to_string(typeID) + " no platform behaviour");
    return out;
}

testsupport::ContentFolder& platformGame() {
    // Built on the first call and kept until the program ends, so all tests share one folder. If
    // describe() throws, the static stays uninitialised and the next call tries again.
    static std::unique_ptr<testsupport::ContentFolder> game = std::make_unique<testsupport::ContentFolder>(describe());
    return *game;
}

}  // namespace platformtest
