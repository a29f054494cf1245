/*
 * Builds TDX data files in memory and serves them through Data::byteSource, counting the requests.
 * The constructor creates the four main writers and clears the statics of the registry and the
 * game model. The test then fills records, and install() sets each writer's root, finishes the
 * buffers and hooks up the source. That source points back at this object, so the object must
 * outlive its use; the destructor unhooks it.
 */
#include "support/content/ContentFiles.h"

#include "com/tessary/Data.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/io/tdx/scene/TdxSceneHeader.h"
#include "com/tessary/io/tdx/snippet/TdxSnippetDef.h"
#include "com/tessary/models/GameModel.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxList.h"

namespace testsupport {

using com::tessary::Data;
using com::tessary::io::tdx::Typedefs;
using com::tessary::io::tdx::game::TdxGame;
using com::tessary::io::tdx::scene::TdxScene;
using com::tessary::io::tdx::scene::TdxSceneHeader;
using com::tessary::io::tdx::snippet::TdxSnippetDef;

ContentFiles::ContentFiles() {
    const auto& set = Typedefs::get();
    game = tdxwriter::TdxWriter::create(set);
    scenes = tdxwriter::TdxWriter::create(set);
    resources = tdxwriter::TdxWriter::create(set);
    behaviors = tdxwriter::TdxWriter::create(set);
    gameRecord = std::make_shared<TdxGame>(game);
    gameRecord->allocateNew();
    Data::resetStatics();
    com::tessary::models::GameModel::resetStatics();
}

ContentFiles::~ContentFiles() {
    Data::resetStatics();
    Data::byteSource = nullptr;
    com::tessary::models::GameModel::resetStatics();
}

void ContentFiles::install() {
    game->setRootRecord(*TdxGame::TDX_GAME, gameRecord->getAddress());

    auto headers = TdxSceneHeader::new_TdxSceneHeader_list(scenes);
    // The list is allocated at its full length first, and next() then hands out its elements in
    // turn, so the loop must run exactly as often as the size given here.
    headers->allocateNew(static_cast<std::int32_t>(sceneHeaders.size()));
    for (auto& [id, name] : sceneHeaders) {
        auto& h = headers->next<TdxSceneHeader>();
        h.setId(id);
        h.setName(name);
    }
    scenes->setRoot(rt::Dynamic(std::static_pointer_cast<rt::Object>(headers)));

    auto list = std::make_shared<tdx::io::TdxDynamicList>(resources);
    list->allocateNew(static_cast<std::int32_t>(resourceRecords.size()));
    for (auto& r : resourceRecords) list->writeObject(r);
    resources->setRoot(rt::Dynamic(std::static_pointer_cast<rt::Object>(list)));

    auto defs = TdxSnippetDef::new_TdxSnippetDef_list(behaviors);
    defs->allocateNew(behaviorCount);
    for (int i = 0; i < behaviorCount; ++i) {
        auto& d = defs->next<TdxSnippetDef>();
        // Without a fillBehavior the records stay as allocated, but the list still has
        // behaviorCount entries.
        if (fillBehavior) fillBehavior(i, d);
    }
    behaviors->setRoot(rt::Dynamic(std::static_pointer_cast<rt::Object>(defs)));

    for (auto& [id, file] : sceneRecords) {
        auto& [writer, record] = file;
        // Each scene has a writer of its own and so becomes a separate file: id 3 is served as
        // assets/data/scene-3.tdx.
        writer->setRootRecord(*TdxScene::TDX_SCENE, record->getAddress());
        const std::string name = "scene-" + std::to_string(id) + ".tdx";
        files["assets/data/" + name] = writer->finishBuffer(name);
    }
    files["assets/data/game.tdx"] = game->finishBuffer("game.tdx");
    files["assets/data/scenes.tdx"] = scenes->finishBuffer("scenes.tdx");
    files["assets/data/resources.tdx"] = resources->finishBuffer("resources.tdx");
    files["assets/data/behaviors.tdx"] = behaviors->finishBuffer("behaviors.tdx");
    Data::byteSource = [this](const std::string& path) -> std::shared_ptr<const tdx::io::ByteBuffer> {
        // Counted before the lookup, so requests for a path that is not there, which get a null
        // buffer, count as well.
        ++readCounts[path];
        auto it = files.find(path);
        return it == files.end() ? nullptr : it->second;
    };
}

std::shared_ptr<TdxScene> ContentFiles::sceneRecord(int id) {
    // Indexing the map adds an empty pair for a new id, and the null record then marks it as
    // needing a writer. Later calls with that id return the same record.
    auto& [writer, record] = sceneRecords[id];
    if (!record) {
        writer = tdxwriter::TdxWriter::create(Typedefs::get());
        record = std::make_shared<TdxScene>(writer);
        record->allocateNew();
    }
    return record;
}

int ContentFiles::reads(const std::string& path) const {
    auto it = readCounts.find(path);
    return it == readCounts.end() ? 0 : it->second;
}

}  // namespace testsupport
