/*
 * Turns a tileset record into a Tileset whose tile list is indexed by tile ID. read creates the
 * tileset with no tiles, then walks the record's tile list and has readTile build each tile,
 * passing the new tileset along so the tile is constructed with its owner. Tiles with a usable ID
 * are filed in the list; the others are dropped and reading goes on. Graphics come last, once the
 * list is filled.
 */
#include "com/tessary/io/TilesetReader.h"

#include "com/tessary/io/DurationRounding.h"
#include "com/tessary/io/tdx/scene/TdxTile.h"
#include "com/tessary/io/tdx/scene/TdxTileset.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/Tileset.h"
#include "runtime/Trace.h"

namespace com::tessary::io {

using tdx::scene::TdxTile;
using tdx::scene::TdxTileset;

bool TilesetReader::accepts(const std::string& typeName) const {
    return typeName == TdxTileset::TDX_TILESET->getName();
}

models::ResourcePtr TilesetReader::read(::tdx::core::TdxObject& view) {
    // The cast is unchecked, so the caller must have matched the record's type name through
    // accepts first.
    auto& v = static_cast<TdxTileset&>(view);
    auto tileset = std::make_shared<models::scene::Tileset>(v.getId(), v.getAtlasID(), v.getName(), v.getAcross(),
                                                            v.getDown(), v.getTileWidth(), v.getTileHeight(),
                                                            v.getReadableImages(),
                                                            std::vector<std::shared_ptr<models::scene::Tile>>{});
    auto& list = v.getTiles();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& t = list.next<TdxTile>();
        auto tile = readTile(t, tileset);
        int k = tile->tileID;
        if (k < 0) continue;
        if (k >= MAX_TILE_ID) {
            RT_TRACE("com.tessary.io.TilesetReader", "Tile ID " + std::to_string(k) + " of tileset " +
                                                         std::to_string(tileset->ID) + " is too large; tile skipped.");
            continue;
        }
        // Gaps hold null tiles: IDs 0 and then 5 give a list of six with 1 to 4 null. A repeated
        // ID replaces the earlier tile.
        if (static_cast<std::size_t>(k) >= tileset->tiles.size()) tileset->tiles.resize(static_cast<std::size_t>(k) + 1);
        tileset->tiles[static_cast<std::size_t>(k)] = tile;
    }
    if (tileset->isAtlasActive()) tileset->loadGraphics();
    return tileset;
}

std::shared_ptr<models::scene::Tile> TilesetReader::readTile(TdxTile& t,
                                                             const std::shared_ptr<models::scene::Tileset>& tileset) {
    int id = t.getId(), collision = t.getCollision();
    std::string metadata = t.getMetadata();
    int frames = t.getFrames();
    std::vector<int> durations;
    auto& d = t.getDurations();
    for (int i = 0, n = d.length(); i < n; ++i) durations.push_back(DurationRounding::toStep(d.readInt()));
    int autotile = t.getAutotile();
    std::shared_ptr<models::scene::AutotileFormat> format;
    // -1 means no autotile, and the format stays null.
    if (autotile != -1) format = models::GameModel::get()->getAutotileFormat(autotile);
    std::shared_ptr<std::map<int, int>> merge;
    auto& m = t.getAutotileMerge();
    // Null when the record lists nothing. Otherwise each value maps to itself, so 3, 7, 3 gives
    // {3:3, 7:7}.
    if (m.length() > 0) {
        merge = std::make_shared<std::map<int, int>>();
        for (int i = 0, n = m.length(); i < n; ++i) {
            int x = m.readInt();
            (*merge)[x] = x;
        }
    }
    return std::make_shared<models::scene::Tile>(id, collision, std::move(metadata), frames, std::move(durations),
                                                 std::move(format), std::move(merge), tileset);
}

}  // namespace com::tessary::io
