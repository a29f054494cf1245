#pragma once
// The game-wide definitions read once from the game file: atlases, autotile
// formats, groups, collision groups and shapes, game attribute defaults and
// the scene list.

#include "runtime/Object.h"

#include <map>
#include <memory>

namespace com::tessary::io::tdx::game {
class TdxGame;
}

namespace com::tessary::models {

class Atlas;
namespace scene {
class AutotileFormat;
}

class GameModel : public rt::Object {
public:
    // An empty model (tests fill it by hand).
    GameModel() = default;
    // Reads everything the game record holds.
    explicit GameModel(io::tdx::game::TdxGame& game);

    // The process-wide model, built from the content registry's game file on
    // first use; the registry then lets the game file go.
    static std::shared_ptr<GameModel> get();
    static void resetStatics();

    // Null when there is none.
    std::shared_ptr<Atlas> getAtlas(int ID) const;
    std::shared_ptr<scene::AutotileFormat> getAutotileFormat(int ID) const;

    std::map<int, std::shared_ptr<Atlas>> atlases;
    std::map<int, std::shared_ptr<scene::AutotileFormat>> autotileFormats;

    static std::shared_ptr<GameModel> instance;
};

using GameModelPtr = std::shared_ptr<GameModel>;

}  // namespace com::tessary::models
