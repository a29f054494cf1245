#include "com/tessary/models/GameModel.h"

#include "com/tessary/Data.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/io/tdx/game/TdxGame.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "tdx/io/TdxReader.h"

namespace com::tessary::models {

using io::tdx::game::TdxAtlas;
using io::tdx::game::TdxGame;

std::shared_ptr<GameModel> GameModel::instance;

GameModel::GameModel(TdxGame& game) {
    auto& atlasList = game.getAtlases();
    for (int i = 0, n = atlasList.length(); i < n; ++i) {
        auto& a = atlasList.next<TdxAtlas>();
        std::vector<int> members;
        auto& m = a.getMembers();
        members.reserve(static_cast<std::size_t>(m.length()));
        for (int k = 0, count = m.length(); k < count; ++k) members.push_back(m.readInt());
        auto atlas = std::make_shared<Atlas>(a.getId(), a.getName(), a.getAllScenes(), std::move(members));
        atlases[atlas->ID] = atlas;
    }
}

std::shared_ptr<GameModel> GameModel::get() {
    if (!instance) {
        auto data = Data::get();
        if (!data->gameTdx) throw rt::ScriptError("GameModel - the game file is not loaded.");
        auto root = data->gameTdx->getRoot().as<TdxGame>();
        if (!root) throw rt::ScriptError("GameModel - the game file holds no game record.");
        instance = std::make_shared<GameModel>(*root);
        data->gameTdx = nullptr;
    }
    return instance;
}

void GameModel::resetStatics() { instance = nullptr; }

std::shared_ptr<Atlas> GameModel::getAtlas(int ID) const {
    auto it = atlases.find(ID);
    return it == atlases.end() ? nullptr : it->second;
}

std::shared_ptr<scene::AutotileFormat> GameModel::getAutotileFormat(int ID) const {
    auto it = autotileFormats.find(ID);
    return it == autotileFormats.end() ? nullptr : it->second;
}

namespace {
const bool registered = rt::ClassBuilder<GameModel>("com.tessary.models.GameModel")
                            .staticMethod<&GameModel::get>("get")
                            .staticMethod<&GameModel::resetStatics>("resetStatics")
                            .done();
}

}  // namespace com::tessary::models
