/*
 * Builds a small one-scene game around the real movement behaviours from the content pack and
 * gives the tests a handle on its player. A setup is turned by build() into game JSON, with
 * definitions and default attachments read from the pack, while sprites, types, floor and sounds
 * are made here. KitBench writes that to a content folder, starts a script bench on it and looks
 * up the player. From then on values, messages and attributes go straight to that actor, and
 * animation requests are read back from the bench's log. The folder must exist before the bench,
 * which works from a plain pointer to it.
 */
#include "KitGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "runtime/Array.h"

#include <fstream>
#include <stdexcept>

namespace kit {

using nlohmann::json;

namespace {

// Reads from the source tree, whose root is compiled in. A file that cannot be opened throws with
// its path, and malformed JSON throws from the parser.
json readPack(const std::string& relative) {
    std::ifstream in(std::string(BK_SOURCE_DIR) + "/content/game/" + relative);
    if (!in) throw std::runtime_error("cannot read content/game/" + relative);
    return json::parse(in);
}

// Four behaviours make up the short kit. The other seven join only when the whole kit is asked
// for.
bool isKit(int id, bool wholeKit) {
    if (id == 107 || id == 163 || id == 169 || id == 178) return true;
    return wholeKit && (id == 108 || id == 110 || id == 112 || id == 114 || id == 181 || id == 224 || id == 264);
}

// The box reaches from y 2 to 24, the bottom of the frame, so a player standing on a floor at 144
// has y 120. "loop" is written only when it is false.
json animation(int id, const std::string& name, bool loop = true) {
    json a = {{"id", id}, {"name", name}, {"frameWidth", 16}, {"frameHeight", 24}, {"durations", {40, 40}},
              {"shapes", {{{"id", 0}, {"box", {3, 2, 10, 22}}}}}};
    if (!loop) a["loop"] = false;
    return a;
}

// The top at 144 is level with the tile floor, which starts at row 9 of 16 pixel tiles. Standing
// height is therefore the same on both.
json slab(int aid, int type, double x) { return {{"aid", aid}, {"type", type}, {"layer", 0}, {"x", x}, {"y", 144}}; }

}  // namespace

// Takes the attachments of type 473 in the pack's order, with the values stored there, and keeps
// those that isKit accepts. A type without behaviours or an attachment without values counts as
// empty.
std::vector<Attachment> packAttachments(bool wholeKit) {
    std::vector<Attachment> out;
    const json pack = readPack("actors/player.json");
    for (const auto& type : pack["actorTypes"]) {
        if (type["id"] != 473) continue;
        for (const auto& b : type.value("behaviors", json::array()))
            if (isKit(b["id"], wholeKit)) out.push_back({b["id"], b.value("values", json::object())});
    }
    return out;
}

KitSetup wholeKit() {
    KitSetup s;
    s.wholeKit = true;
    return s;
}

// Turns a setup into a complete game definition. IDs link the parts: types name sprites and
// groups, the scene names types, and attachments name behaviours, so a change to one must be
// followed in the others.
std::unique_ptr<testsupport::ContentFolder> build(const KitSetup& setup) {
    json behaviours = readPack("behaviours/movement.json")["behaviors"];
    // Walking under another name, for messages that go astray.
    const json definitions = behaviours;
    // Walks over a copy because the loop appends to behaviours, and growing an array while
    // iterating over it would invalidate the iterators.
    for (const auto& b : definitions) {
        if (b["id"] != 178) continue;
        json walk = b;
        walk["id"] = 1178;
        walk["name"] = "Walk";
        behaviours.push_back(walk);
    }
    // An empty list stands for the pack's own attachments, so a setup cannot ask for a player
    // without behaviours this way.
    std::vector<Attachment> attached = setup.behaviours.empty() ? packAttachments(setup.wholeKit) : setup.behaviours;
    json attachments = json::array();
    for (auto& a : attached) {
        // Changes are merged by behaviour ID: {224, {"Delay", 0}} replaces that one value and
        // keeps the rest. An ID that is not attached changes nothing.
        for (const auto& c : setup.changes)
            if (c.id == a.id) a.values.update(c.values);
        attachments.push_back({{"id", a.id}, {"enabled", true}, {"values", a.values}});
    }
    json player = {{"id", 473}, {"name", "Player"}, {"sprite", 2}, {"groupID", 0}, {"physicsMode", 0}, {"bodyType", 2},
                   {"fixedRotation", true}, {"behaviors", attachments}};
    json types = {player,
                  {{"id", 10}, {"name", "Slab"}, {"sprite", 4}, {"groupID", 4}, {"physicsMode", 0}, {"bodyType", 0}},
                  {{"id", 11}, {"name", "Hazard Slab"}, {"sprite", 4}, {"groupID", 5}, {"physicsMode", 0}, {"bodyType", 0}},
                  {{"id", 507}, {"name", "Pushable Block"}, {"sprite", 4}, {"groupID", 7}, {"physicsMode", 0}, {"bodyType", 0}}};
    // Without this entry type 476 does not exist in the game, and scripts that make a puff fail to
    // find it.
    if (setup.puffType)
        types.push_back({{"id", 476}, {"name", "Puff"}, {"sprite", 3}, {"groupID", 6}, {"physicsMode", 0}, {"bodyType", 1},
                         {"ignoreGravity", true}});
    json anims = json::array();
    // IDs follow the order of the names: "Idle R" is 0, "Pound L" 19 and "Once" 20. A name put in
    // the middle shifts all that come after it.
    int id = 0;
    for (const char* name : {"Idle R", "Idle L", "Walk R", "Walk L", "Push R", "Push L", "Jump R", "Jump L", "Run R", "Run L",
                             "Full Run R", "Full Run L", "Slip R", "Slip L", "Fall R", "Fall L", "Duck R", "Duck L",
                             "Pound R", "Pound L"})
        anims.push_back(animation(id++, name));
    anims.push_back(animation(id++, "Once", false));
    json sprites = {{{"id", 2}, {"name", "Player"}, {"animations", anims}},
                    {{"id", 3}, {"name", "Puff"}, {"animations", {{{"id", 0}, {"name", "1"}, {"frameWidth", 4}, {"frameHeight", 4},
                                                                 {"durations", {100}},
                                                                 {"shapes", {{{"id", 0}, {"box", {0, 0, 4, 4}}, {"sensor", true}}}}}}}},
                    {{"id", 4}, {"name", "Slab"}, {"animations", {{{"id", 0}, {"name", "1"}, {"frameWidth", 32}, {"frameHeight", 16},
                                                                 {"durations", {100}}}}}}};
    json layer = {{"id", 0}, {"name", "Front"}, {"order", 0}};
    json wireframes = json::array();
    json actors = {{{"aid", 1}, {"type", 473}, {"layer", 0}, {"x", setup.playerX}, {"y", setup.playerY}}};
    switch (setup.ground) {
    case Ground::Tiles:
        // One row of 20 tiles: 320 pixels wide with its top at 9 * 16 = 144.
        layer["tiles"] = {{"legend", {{"=", {1, 0}}}}, {"y", 9}, {"rows", {std::string(20, '=')}}};
        // In normal physics the tiles' solid outline is the scene's terrain.
        // An outline's first edge is made twice (it closes the outline), so
        // it starts on the left side: the top is one shape.
        wireframes.push_back({{"x", 0}, {"y", 144}, {"points", {{0, 16}, {0, 0}, {320, 0}, {320, 16}}}});
        break;
    case Ground::Ledge:
        // Rows 5 to 8 form a ledge 64 pixels wide with its top at 80. Row 9 is the same full floor
        // as above.
        layer["tiles"] = {{"legend", {{"=", {1, 0}}}},
                          {"y", 5},
                          {"rows", {"====", "====", "====", "====", std::string(20, '=')}}};
        wireframes.push_back({{"x", 0}, {"y", 144}, {"points", {{0, 16}, {0, 0}, {320, 0}, {320, 16}}}});
        // The ledge's outline runs from 80 down to 144, where it meets the floor's. The two must
        // match the tiles by hand.
        wireframes.push_back({{"x", 0}, {"y", 80}, {"points", {{0, 64}, {0, 0}, {64, 0}, {64, 64}}}});
        break;
    case Ground::Nothing: break;
    case Ground::Platform: actors.push_back(slab(2, 10, 16)); break;
    case Ground::Hazard: actors.push_back(slab(2, 11, 16)); break;
    case Ground::TwoSlabs:
        // Slabs are 32 wide, so these cover 16 to 48 and 48 to 80 and meet without a gap.
        actors.push_back(slab(2, 10, 16));
        actors.push_back(slab(3, 10, 48));
        break;
    }
    if (setup.blocks) {
        // The higher actor IDs keep clear of the player's 1 and the slabs' 2 and 3, so blocks go
        // with every kind of ground. slab() sets y to 144, which is then replaced by 40.
        actors.push_back(slab(10, 507, 240));
        actors.back()["y"] = 40;
        actors.push_back(slab(11, 10, 280));
        actors.back()["y"] = 40;
    }
    // Gravity is off when there is no ground, so the player stays in place until a test gives it a
    // speed. The front layer goes in last, after the switch has filled in its tiles.
    json scene = {{"id", 0}, {"name", "Kit"}, {"width", 640}, {"height", 480}, {"tileWidth", 16}, {"tileHeight", 16},
                  {"gravityY", setup.ground == Ground::Nothing ? 0 : 20},
                  {"layers", {{{"id", 2}, {"name", "Back"}, {"order", 2}}, {{"id", 1}, {"name", "Middle"}, {"order", 1}}, layer}},
                  {"actors", actors}, {"wireframes", wireframes}};
    // The collision pairs let the player's group 0 meet 1, 4, 5 and 7. The puffs' group 6 is in no
    // pair, so dust pushes nothing.
    json game = {
        {"config", {{"keys", {{"Left", {"LEFT"}}, {"Right", {"RIGHT"}}, {"Up", {"UP"}}, {"Down", {"DOWN"}}, {"Run", {"X"}}}}}},
        {"groups", {{{"id", 4}, {"name", "Platforms"}}, {{"id", 5}, {"name", "Hazards"}}, {{"id", 6}, {"name", "Effects"}},
                    {{"id", 7}, {"name", "Pushable Blocks"}}}},
        {"collisions", {{0, 1}, {0, 4}, {0, 5}, {0, 7}, {7, 1}}},
        {"sounds", {{{"id", 261}, {"name", "Jump"}, {"tone", {{"wave", "square"}, {"frequency", 262}, {"seconds", 0.05}}}}}},
        {"behaviors", behaviours},
        {"sprites", sprites},
        {"actorTypes", types},
        {"tilesets", {{{"id", 1}, {"name", "Floor"}, {"tileWidth", 16}, {"tileHeight", 16}, {"tiles", {{{"id", 0}, {"collision", 0}, {"picture", {{"color", "#806040"}}}}}}}}},
        {"scenes", {scene}}};
    return std::make_unique<testsupport::ContentFolder>(game.dump(), true);
}

KitBench::KitBench(const KitSetup& setup) : game_(build(setup)) {
    bench_ = std::make_unique<testsupport::ScriptBench>(testsupport::BenchSetup{.game = game_.get(), .scene = 0});
    player_ = bench_->actorOfType(473);
    // Failing here gives a clear message. The other methods use player_ without testing it.
    if (!player_) throw std::runtime_error("the kit's scene has no player");
}

rt::Dynamic KitBench::value(const std::string& name) const { return player_->getActorValue(name); }

void KitBench::setValue(const std::string& name, const rt::Dynamic& value) { player_->setActorValue(name, value); }

// Without arguments the receiver still gets a list, an empty one and not null.
rt::Dynamic KitBench::say(const std::string& behaviour, const std::string& message, std::vector<rt::Dynamic> args) {
    auto list = rt::Array::make();
    for (auto& a : args) list->push(std::move(a));
    return player_->say(behaviour, message, list);
}

rt::Dynamic KitBench::attribute(const std::string& behaviour, const std::string& name) const {
    return player_->behaviors->getAttribute(behaviour, name);
}

void KitBench::setAttribute(const std::string& behaviour, const std::string& name, const rt::Dynamic& value) {
    player_->behaviors->setAttribute(behaviour, name, value);
}

// Returns animation and category in the order logged since the last clear. A missing argument
// becomes an empty text, so a malformed request still shows up in the list.
std::vector<std::pair<std::string, std::string>> KitBench::requests() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : bench_->log().all({.kind = "message", .action = "say", .name = "_customBlock_LoopAnim"})) {
        auto args = r.value.asArray();
        out.emplace_back(args && args->length() > 0 ? args->get(0).toString() : "",
                         args && args->length() > 1 ? args->get(1).toString() : "");
    }
    return out;
}

// Hands the player's collision listeners a made-up contact without any physics, so a test can
// report ground or walls in an empty scene. It acts at once, and must be repeated for each step
// that is to see it.
void KitBench::touch(const Contact& contact) {
    using com::tessary::models::actor::Collision;
    using com::tessary::models::actor::CollisionPoint;
    auto record = std::make_shared<Collision>();
    // The player stands on both sides of the record, so no second actor is needed and both groups
    // are its own.
    record->thisActor = record->actorA = player_;
    record->otherActor = record->actorB = player_;
    record->groupA = record->groupB = player_->groupID;
    record->thisFromBottom = contact.fromBottom;
    record->thisCollidedWithSensor = contact.sensor;
    record->thisCollidedWithTile = contact.tile;
    record->thisCollidedWithActor = !contact.tile;
    record->points = rt::Array::make();
    // Only the last number, the vertical normal, varies, and each entry gives one point. An empty
    // list gives a contact without points.
    for (double n : contact.normalsY) record->points->push(std::make_shared<CollisionPoint>(0, 0, 0, n));
    // A player whose behaviours registered no collision listener may have no list at all, and then
    // the contact goes nowhere.
    if (player_->collisionListeners) com::tessary::Engine::invokeListeners2(player_->collisionListeners, record);
}

}  // namespace kit
