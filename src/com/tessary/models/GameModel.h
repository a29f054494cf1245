#pragma once
// The game-wide definitions read once from the game file: groups with the
// built-in groups, collision pairs and the group collision table, tile
// collision shapes, atlases, autotile formats, game attribute defaults and
// the scene list.

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <vector>

namespace com::tessary::io::tdx::game {
class TdxGame;
}

namespace com::tessary::models {

class Atlas;
class CollisionGroupDef;
class GroupDef;
class Scene;
namespace scene {
class AutotileFormat;
}

class GameModel : public rt::Object {
public:
    static constexpr int INHERIT_ID = -1000;
    static constexpr int REGION_ID = -2;
    static constexpr int PLAYER_ID = 0;
    static constexpr int TERRAIN_ID = 1;
    static constexpr int DOODAD_ID = 2;
    static constexpr int ACTOR_ID = 3;
    // The collision table is dense in group IDs; larger IDs are refused.
    static constexpr int MAX_GROUP_ID = 4095;

    // An empty model (tests fill it by hand).
    GameModel() = default;
    // Reads everything the game record holds (not the scene list).
    explicit GameModel(io::tdx::game::TdxGame& game);

    // The process-wide model, built from the content registry's game file on
    // first use; the registry then lets the game file go.
    static std::shared_ptr<GameModel> get();
    static void resetStatics();

    static rt::MapPtr readGameAttributes(io::tdx::game::TdxGame& game);
    static std::map<int, std::shared_ptr<b2PolygonShape>> readShapes(io::tdx::game::TdxGame& game);
    static std::map<int, std::shared_ptr<Atlas>> readAtlases(io::tdx::game::TdxGame& game);
    // A format whose flags name no corners is traced and left out.
    static std::map<int, std::shared_ptr<scene::AutotileFormat>> readAutotileFormats(io::tdx::game::TdxGame& game);
    static std::vector<std::shared_ptr<GroupDef>> readGroups(io::tdx::game::TdxGame& game);
    static std::vector<std::shared_ptr<CollisionGroupDef>> readCollisionGroups(io::tdx::game::TdxGame& game);

    // Fills scenes from the registry's scene list, then lets it go.
    void loadScenes();

    // Null when there is none.
    std::shared_ptr<Atlas> getAtlas(int ID) const;
    std::shared_ptr<scene::AutotileFormat> getAutotileFormat(int ID) const;
    std::shared_ptr<Scene> getScene(int ID) const;
    // Whether the table marks the two groups as colliding; IDs outside it do not.
    static bool collides(int a, int b);

    std::vector<std::shared_ptr<GroupDef>> groups;
    std::map<int, std::vector<int>> groupsCollidesWith;
    std::vector<std::shared_ptr<CollisionGroupDef>> collisionGroups;
    rt::MapPtr gameAttributes;
    std::map<int, std::shared_ptr<b2PolygonShape>> shapes;
    std::map<int, std::shared_ptr<Atlas>> atlases;
    std::map<int, std::shared_ptr<Scene>> scenes;
    std::map<int, std::shared_ptr<scene::AutotileFormat>> autotileFormats;

    static std::shared_ptr<GameModel> instance;
    // collisionMap[a][b]: groups a and b collide; (largest group ID + 1) square.
    static std::shared_ptr<std::vector<std::vector<bool>>> collisionMap;
};

using GameModelPtr = std::shared_ptr<GameModel>;

}  // namespace com::tessary::models
