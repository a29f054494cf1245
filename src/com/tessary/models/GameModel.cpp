/*
 * Builds the game-wide model from the game file: collision shapes, atlases, autotile formats,
 * groups, the group collision table and the game attributes. The first call to get constructs it
 * and lets go of the file; later calls return the same instance. The constructor runs the readers
 * in turn and then derives the collision data from the groups and pairs they return. Scenes come
 * from a separate list through loadScenes, so scene lookups find nothing before that call. The
 * collision table is static, which lets collides answer without a model in hand.
 */
#include "com/tessary/models/GameModel.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/io/AttributeValues.h"
#include "com/tessary/io/ShapeReader.h"
#include "com/tessary/io/SpriteReader.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/io/tdx/game/TdxCollisionGroup.h"
#include "com/tessary/io/tdx/game/TdxCollisionPair.h"
#include "com/tessary/io/tdx/game/TdxCollisionShape.h"
#include "com/tessary/io/tdx/game/TdxGame.h"
#include "com/tessary/io/tdx/game/autotile/TdxAutotileFormat.h"
#include "com/tessary/io/tdx/game/autotile/TdxCorners.h"
#include "com/tessary/io/tdx/scene/TdxSceneHeader.h"
#include "com/tessary/io/tdx/shape/TdxPoint.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/CollisionGroupDef.h"
#include "com/tessary/models/GroupDef.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Corners.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"
#include "tdx/io/TdxReader.h"

#include <cmath>
#include <utility>

namespace com::tessary::models {

using io::tdx::game::TdxGame;
namespace g = io::tdx::game;

std::shared_ptr<GameModel> GameModel::instance;
std::shared_ptr<std::vector<std::vector<bool>>> GameModel::collisionMap;

// The built-in groups must be added before the largest ID is sought, since the table is sized from
// it and pairs may name them.
GameModel::GameModel(TdxGame& game) {
    shapes = readShapes(game);
    atlases = readAtlases(game);
    autotileFormats = readAutotileFormats(game);
    groups = readGroups(game);
    for (auto [id, name] : std::vector<std::pair<int, const char*>>{
             {REGION_ID, "Regions"}, {PLAYER_ID, "Players"}, {TERRAIN_ID, "Terrain"}, {DOODAD_ID, "Doodads"}, {ACTOR_ID, "Actors"}})
        groups.push_back(std::make_shared<GroupDef>(id, name));
    collisionGroups = readCollisionGroups(game);

    // IDs index the table directly, so it needs one row more than the largest ID: a largest ID of
    // 7 gives 8 by 8. The limit is checked before allocation because the size grows with the
    // square of the ID.
    int max = 0;
    for (auto& group : groups) max = std::max(max, group->ID);
    if (max > MAX_GROUP_ID)
        throw rt::ScriptError("GameModel - group ID " + std::to_string(max) + " is beyond the largest supported, " +
                              std::to_string(MAX_GROUP_ID) + ".");
    auto table = std::make_shared<std::vector<std::vector<bool>>>(static_cast<std::size_t>(max) + 1,
                                                                  std::vector<bool>(static_cast<std::size_t>(max) + 1, false));
    // Without physics, every group, the region group included, also gets a pair with the region
    // group. These pairs must be added before the loop below, which fills both the table and the
    // lists.
    if (Engine::NO_PHYSICS)
        for (auto& group : std::vector<std::shared_ptr<GroupDef>>(groups))
            collisionGroups.push_back(std::make_shared<CollisionGroupDef>(group->ID, REGION_ID));
    for (auto& pair : collisionGroups) {
        int a = pair->group1, b = pair->group2;
        // This reference is used again after the entry for b may have been inserted, so the
        // container must keep references valid across insertions, as std::map does.
        auto& la = groupsCollidesWith[a];
        groupsCollidesWith[b];
        if (!Engine::NO_PHYSICS || (a >= 0 && b >= 0)) {
            // A pair with an ID outside the table is left out of it but still enters the lists
            // below.
            if (a >= 0 && b >= 0 && a <= max && b <= max) {
                (*table)[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = true;
                (*table)[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = true;
            }
        }
        // Each side lists the other: pair (2, 5) puts 5 in the list of 2 and 2 in the list of 5. A
        // pair (3, 3) puts 3 in its own list twice, and repeated pairs repeat their entries.
        la.push_back(b);
        groupsCollidesWith[b].push_back(a);
    }
    // Published only once filled, so collides never reads a half-built table.
    collisionMap = table;
    gameAttributes = readGameAttributes(game);
}

// The instance is set only after construction succeeds, so an error leaves the file in place for
// another try. It also means that nothing run by the constructor may call get, which would start
// building a second model. After resetStatics, the game file must be loaded again before the next
// call.
std::shared_ptr<GameModel> GameModel::get() {
    if (!instance) {
        auto data = Data::get();
        if (!data->gameTdx) throw rt::ScriptError("GameModel - the game file is no longer loaded.");
        auto root = data->gameTdx->getRoot().as<TdxGame>();
        if (!root) throw rt::ScriptError("GameModel - assets/data/game.tdx holds no game record.");
        auto model = std::make_shared<GameModel>(*root);
        data->gameTdx = nullptr;
        instance = model;
    }
    return instance;
}

void GameModel::resetStatics() {
    instance = nullptr;
    collisionMap = nullptr;
}

rt::MapPtr GameModel::readGameAttributes(TdxGame& game) {
    return io::AttributeValues::readMap(game.getGameAttributes());
}

std::map<int, std::shared_ptr<b2PolygonShape>> GameModel::readShapes(TdxGame& game) {
    std::map<int, std::shared_ptr<b2PolygonShape>> out;
    auto& list = game.getShapes();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& s = list.next<g::TdxCollisionShape>();
        int id = s.getId();
        // The range test below is a negated "at most", so a NaN coordinate, which fails every
        // comparison, is refused as well.
        auto points = io::ShapeReader::readPoints(s.getPoints());
        // As in the sprites' shapes: a point the physics cannot hold as a
        // float is refused, not cast.
        for (const auto& p : points)
            for (const auto& [field, value] : {std::pair{"point x", p.x}, std::pair{"point y", p.y}})
                if (!(std::abs(value) <= io::SpriteReader::MAX_SHAPE_COORDINATE))
                    throw rt::ScriptError("Collision shape " + std::to_string(id) + ": " + field + " " + rt::Dynamic(value).toString() +
                                          " is beyond " + rt::Dynamic(io::SpriteReader::MAX_SHAPE_COORDINATE).toString() + " pixels in " +
                                          s.getTdx()->sourceName());
        std::vector<b2Vec2> vertices;
        // Scaling is done in double, and only the result is narrowed to float.
        for (auto& p : points) vertices.emplace_back(static_cast<float>(p.x * 3.1), static_cast<float>(p.y * 3.1));
        // The vertex order must be settled before the polygon is made from it.
        io::ShapeReader::EnsureCorrectVertexDirection(vertices);
        // The last record for an ID decides: if it yields no polygon, a shape stored earlier under
        // that ID is removed too.
        if (auto shape = io::ShapeReader::makePolygon(vertices))
            out[id] = shape;
        else
            out.erase(id);
    }
    return out;
}

std::map<int, std::shared_ptr<Atlas>> GameModel::readAtlases(TdxGame& game) {
    std::map<int, std::shared_ptr<Atlas>> out;
    auto& list = game.getAtlases();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& a = list.next<g::TdxAtlas>();
        std::vector<int> members;
        auto& m = a.getMembers();
        for (int k = 0, count = m.length(); k < count; ++k) members.push_back(m.readInt());
        auto atlas = std::make_shared<Atlas>(a.getId(), a.getName(), a.getAllScenes(), std::move(members));
        // A later atlas with the same ID replaces the earlier one.
        out[atlas->ID] = atlas;
    }
    return out;
}

std::map<int, std::shared_ptr<scene::AutotileFormat>> GameModel::readAutotileFormats(TdxGame& game) {
    std::map<int, std::shared_ptr<scene::AutotileFormat>> out;
    auto& list = game.getAutotileFormats();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& f = list.next<g::autotile::TdxAutotileFormat>();
        std::string name = f.getName();
        int id = f.getId(), across = f.getAcross(), down = f.getDown();
        std::vector<std::shared_ptr<scene::Corners>> corners;
        auto& cl = f.getCorners();
        for (int k = 0, count = cl.length(); k < count; ++k) {
            auto& c = cl.next<g::autotile::TdxCorners>();
            auto point = [](io::tdx::shape::TdxPoint& p) { return fw::Point(p.getX(), p.getY()); };
            corners.push_back(std::make_shared<scene::Corners>(point(c.getTopLeft()), point(c.getTopRight()),
                                                               point(c.getBottomLeft()), point(c.getBottomRight())));
        }
        // Flags are indices into the corners just read, so the corners must come first. An index
        // out of range becomes null instead of being dropped, which keeps later flags in position:
        // with 4 corners, flags 0, 9, 3 give corner 0, null, corner 3.
        std::vector<std::shared_ptr<scene::Corners>> flagCorners;
        auto& flags = f.getFlags();
        for (int k = 0, count = flags.length(); k < count; ++k) {
            int v = flags.readInt();
            flagCorners.push_back(v >= 0 && v < static_cast<int>(corners.size()) ? corners[static_cast<std::size_t>(v)]
                                                                                : nullptr);
        }
        // A format refused with a ScriptError is traced and skipped, so it does not stop the game
        // from loading; other exceptions still pass through.
        try {
            out[id] = std::make_shared<scene::AutotileFormat>(name, id, across, down, flagCorners);
        } catch (const rt::ScriptError& e) {
            RT_TRACE("com.tessary.models.GameModel", std::string(e.what()) + " Format skipped.");
            // Removes a format stored earlier under the same ID, so it does not stand in for the
            // refused one.
            out.erase(id);
        }
    }
    return out;
}

// Keeps the stored order and any repeated IDs, unlike the readers that return maps.
std::vector<std::shared_ptr<GroupDef>> GameModel::readGroups(TdxGame& game) {
    std::vector<std::shared_ptr<GroupDef>> out;
    auto& list = game.getGroups();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& grp = list.next<g::TdxCollisionGroup>();
        out.push_back(std::make_shared<GroupDef>(grp.getId(), grp.getName()));
    }
    return out;
}

// Group IDs are taken as stored; the constructor checks their range when it fills the table.
std::vector<std::shared_ptr<CollisionGroupDef>> GameModel::readCollisionGroups(TdxGame& game) {
    std::vector<std::shared_ptr<CollisionGroupDef>> out;
    auto& list = game.getCgroups();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& p = list.next<g::TdxCollisionPair>();
        out.push_back(std::make_shared<CollisionGroupDef>(p.getGroup1(), p.getGroup2()));
    }
    return out;
}

// Rebuilds the scene map from the loaded list and then lets go of that list, so another call needs
// it loaded again. A missing list throws before the old scenes are cleared; a root that is no list
// leaves the map empty without an error.
void GameModel::loadScenes() {
    auto data = Data::get();
    if (!data->sceneListTdx) throw rt::ScriptError("GameModel - the scene list is no longer loaded.");
    scenes.clear();
    auto list = data->sceneListTdx->getRoot().as<::tdx::io::TdxList>();
    if (list) {
        // The element type is checked before the loop because each element is read as a scene
        // header.
        if (list->type != io::tdx::scene::TdxSceneHeader::TDX_SCENE_HEADER.get())
            throw rt::ScriptError("GameModel - assets/data/scenes.tdx does not hold a list of scene headers.");
        for (int i = 0, n = list->length(); i < n; ++i) {
            auto& h = list->next<io::tdx::scene::TdxSceneHeader>();
            // Only the ID and name are passed on from each header; a repeated ID keeps the last
            // one.
            scenes[h.getId()] = std::make_shared<Scene>(h.getId(), h.getName());
        }
    }
    data->sceneListTdx = nullptr;
}

// Null for an unknown ID, as in the two lookups below, so callers must check the result.
std::shared_ptr<Atlas> GameModel::getAtlas(int ID) const {
    auto it = atlases.find(ID);
    return it == atlases.end() ? nullptr : it->second;
}

std::shared_ptr<scene::AutotileFormat> GameModel::getAutotileFormat(int ID) const {
    auto it = autotileFormats.find(ID);
    return it == autotileFormats.end() ? nullptr : it->second;
}

std::shared_ptr<Scene> GameModel::getScene(int ID) const {
    auto it = scenes.find(ID);
    return it == scenes.end() ? nullptr : it->second;
}

// Answers false before a model is built, after resetStatics and for IDs outside the table. The
// order of the two groups does not matter, because the constructor sets both cells of a pair.
bool GameModel::collides(int a, int b) {
    if (!collisionMap || a < 0 || b < 0) return false;
    auto n = collisionMap->size();
    if (static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n) return false;
    return (*collisionMap)[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

namespace {
// Scripts can reach the attributes, the shared instance and scene loading by name; the ID lookups
// and collides are not registered here.
const bool registered = rt::ClassBuilder<GameModel>("com.tessary.models.GameModel")
                            .field<&GameModel::gameAttributes>("gameAttributes")
                            .staticMethod<&GameModel::get>("get")
                            .staticMethod<&GameModel::resetStatics>("resetStatics")
                            .method<&GameModel::loadScenes>("loadScenes")
                            .done();
}

}  // namespace com::tessary::models
