/*
 * Keeps a grid of shared tiles and turns the visible window into framework tiles. Setting a cell
 * can also choose the variant index for nearby autotiles, which draw() later looks up. A draw
 * empties the tile maps, walks the window row by row, gathers its tiles in one pending list per
 * drawing tile set, and hands the lists over at the end. Pending lists and tile maps share their
 * index, so both must grow together. Separately, the layer can mount its collision grid on a
 * terrain actor.
 */
#include "com/tessary/models/scene/TileLayer.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/engine/CollisionGrid.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/scene/Autotile.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/Tileset.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::tessary::models::scene {

// Rows grow downwards, so a dy of -1 is the row above.
const TileLayer::NeighbourOffset TileLayer::autotileFlagPointMap[8] = {
    {Autotile::CORNER_TL, -1, -1}, {Autotile::CORNER_TR, 1, -1}, {Autotile::CORNER_BR, 1, 1},
    {Autotile::CORNER_BL, -1, 1},  {Autotile::SIDE_L, -1, 0},    {Autotile::SIDE_T, 0, -1},
    {Autotile::SIDE_R, 1, 0},      {Autotile::SIDE_B, 0, 1},
};

namespace {
// Each cause is a single bit, so one unsigned per tile can remember several of them.
enum Cause : unsigned {
    NO_TILESET = 1,
    NOT_LOADED = 2,
    NO_PICTURE = 4,
    NO_VARIANT = 8,
};
}  // namespace

std::unordered_map<std::int64_t, fw::Rectangle>& TileLayer::cacheSource() {
    static std::unordered_map<std::int64_t, fw::Rectangle> cache;
    return cache;
}

// Entries are keyed by IDs alone, so those of the previous load would otherwise be taken for tiles
// with the same IDs.
void TileLayer::resetStatics() { cacheSource() = {}; }

TileLayer::TileLayer(int layerID, int zOrder, const std::shared_ptr<engine::SceneModel>& scene, int numCols,
                     int numRows)
    : layerID(layerID), zOrder(zOrder), scene(scene), numRows(std::max(numRows, 0)), numCols(std::max(numCols, 0)) {
    clear();
}

// The tile maps stay mounted and lose only their tiles. Resetting the pool count lets the next
// draw overwrite those same tile objects, so they must leave the maps first.
void TileLayer::emptyTilemaps() {
    for (auto& map : tilemapOrder) map->removeTiles();
    poolUsed_ = 0;
}

void TileLayer::clear() {
    emptyTilemaps();
    noTiles = true;
    rows.assign(static_cast<std::size_t>(numRows), std::vector<std::shared_ptr<Tile>>(static_cast<std::size_t>(numCols)));
    autotileData.assign(static_cast<std::size_t>(numRows), std::vector<int>(static_cast<std::size_t>(numCols), 0));
}

std::shared_ptr<Tile> TileLayer::getTileAt(int row, int col) const {
    if (!inside(row, col)) return nullptr;
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TileLayer::setTileAt(int row, int col, const std::shared_ptr<Tile>& tile, bool updateAutotile) {
    if (!inside(row, col)) return;
    if (noTiles && tile) noTiles = false;
    auto& cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // Decided before the cell is overwritten, because removing an autotile changes its neighbours'
    // borders just as placing one does.
    if (updateAutotile) updateAutotile = (cell && cell->isAutotile()) || (tile && tile->isAutotile());
    cell = tile;
    // The old index belonged to the old tile. An autotile placed without a refresh shows variant 0
    // until updateAutotile() runs on its cell.
    autotileData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = 0;
    if (updateAutotile) updateAutotilesNear(row, col);
}

void TileLayer::updateAutotile(int row, int col) {
    auto tile = getTileAt(row, col);
    if (!tile || !tile->isAutotile()) return;
    // A flag is set where the neighbour is a different tile object or an empty cell. Neighbours
    // beyond the grid set none, so an autotile runs on past the scene's edge. If just the right
    // neighbour differs, the pattern is SIDE_R alone.
    int pattern = 0;
    for (const auto& n : autotileFlagPointMap) {
        const int nc = col + n.dx, nr = row + n.dy;
        if (inside(nr, nc) && rows[static_cast<std::size_t>(nr)][static_cast<std::size_t>(nc)] != tile) pattern |= n.flag;
    }
    const auto* format = tile->autotileFormat.get();
    // The pattern is looked up in the format's table to get a variant index; a missing format or a
    // pattern past the table's end falls back to 0.
    autotileData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
        format && static_cast<std::size_t>(pattern) < format->animIndex.size() ? format->animIndex[static_cast<std::size_t>(pattern)] : 0;
}

void TileLayer::updateAutotilesNear(int row, int col) {
    // The order of the cells does not matter: updateAutotile() reads the tiles and writes only the
    // index of its own cell.
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = col - 1; c <= col + 1; ++c)
            if (inside(r, c)) updateAutotile(r, c);
}

fw::TilemapPtr TileLayer::getTilemap(const fw::TilesetPtr& tileset) {
    auto it = tilemaps.find(tileset.get());
    if (it != tilemaps.end()) return it->second;
    auto map = std::make_shared<fw::Tilemap>(static_cast<int>(Engine::sceneWidth * Engine::SCALE),
                                             static_cast<int>(Engine::sceneHeight * Engine::SCALE), tileset,
                                             Config::antialias);
    tilemaps.emplace(tileset.get(), map);
    tilemapOrder.push_back(map);
    // Keeps pending_ as long as tilemapOrder; draw() and pendingFor() use one index for both.
    pending_.emplace_back();
    addChild(map);
    return map;
}

void TileLayer::traceUndrawable(const Tile& tile, int cause, const char* why) {
    auto ts = tile.tileset();
    // Tiles without a tileset are filed under tileset ID -1. A new entry starts at 0, meaning
    // nothing has been traced yet.
    auto& seen = traced_[sourceKey(ts ? ts->ID : -1, tile.tileID)];
    if (seen & static_cast<unsigned>(cause)) return;
    seen |= static_cast<unsigned>(cause);
    RT_TRACE("com.tessary.models.scene.TileLayer", "Tile " + std::to_string(tile.tileID) + " of tileset " +
                                                       (ts ? std::to_string(ts->ID) : std::string("(none)")) +
                                                       " in layer " + std::to_string(layerID) + " " + why);
}

fw::TilePtr TileLayer::nextDrawingTile(int id, double x, double y) {
    // The pool grows to the largest number of tiles a draw has needed, and later draws allocate no
    // more than that.
    if (poolUsed_ == pool_.size()) pool_.push_back(std::make_shared<fw::Tile>());
    auto& t = pool_[poolUsed_++];
    t->id = id;
    t->x = x;
    t->y = y;
    return t;
}

std::vector<fw::TilePtr>& TileLayer::pendingFor(const fw::TilesetPtr& tileset) {
    // Neighbouring cells often share a tile set, so the last slot is tried before the map lookup.
    // It counts only if its tile map still draws this very set.
    if (tileset.get() != lastSet_ || lastSlot_ >= tilemapOrder.size() ||
        tilemapOrder[lastSlot_]->get_tileset() != tileset) {
        auto map = getTilemap(tileset);
        lastSlot_ = static_cast<std::size_t>(std::find(tilemapOrder.begin(), tilemapOrder.end(), map) - tilemapOrder.begin());
        lastSet_ = tileset.get();
    }
    return pending_[lastSlot_];
}

void TileLayer::draw(int viewX, int viewY) {
    // clear(), which sets noTiles, has emptied the tile maps itself, so nothing stale stays on
    // screen.
    if (noTiles) return;
    emptyTilemaps();
    drawnTiles_ = 0;
    ++redraws_;
    auto sc = scene.lock();
    if (!sc || sc->tileWidth <= 0 || sc->tileHeight <= 0 || Engine::SCALE <= 0) return;
    const int tw = sc->tileWidth, th = sc->tileHeight;
    const double scale = Engine::SCALE;
    // The view offset is in scaled pixels and the tile size is not, so the scale is divided out
    // first: offset 200 at scale 2 with 32 pixel tiles gives column 3.
    const int startCol = static_cast<int>(viewX / scale / tw), startRow = static_cast<int>(viewY / scale / th);
    // The 2 extra columns cover partly visible tiles at the edges. With a 640 pixel screen, 32
    // pixel tiles and startCol 3, the end is 25, so columns 3 to 24 are drawn.
    const int endCol = std::min(numCols, startCol + 2 + Engine::screenWidth / tw);
    const int endRow = std::min(numRows, startRow + 2 + Engine::screenHeight / th);
    auto& cache = cacheSource();
    for (int row = std::max(startRow, 0); row < endRow; ++row) {
        const auto& cells = rows[static_cast<std::size_t>(row)];
        for (int col = std::max(startCol, 0); col < endCol; ++col) {
            Tile* t = cells[static_cast<std::size_t>(col)].get();
            if (!t) continue;
            auto ts = t->tileset();
            if (!ts) {
                traceUndrawable(*t, NO_TILESET, "belongs to no tileset; not drawn.");
                continue;
            }
            // Tileset 2 with tile 5 gives 8589934597, which is 2 times 2^32 plus 5.
            const std::int64_t key = sourceKey(ts->ID, t->tileID);
            auto cached = cache.find(key);
            // A tile may fill many cells. Clearing updateSource at the first one keeps the others
            // from computing the same rectangle again.
            if (cached == cache.end() || t->updateSource) {
                fw::Rectangle source;
                if (!t->pixels && !t->isAutotile()) {
                    source = ts->getImageSourceForTile(t->tileID, tw, th);
                } else {
                    source = *t->getSource(tw, th);
                    t->updateSource = false;
                }
                cache.insert_or_assign(key, source);
            }
            // Autotile variants show the autotile's frame, which the step advances.
            int frame = t->currFrame;
            if (t->isAutotile()) {
                const int index = autotileData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
                // The index is checked because the format's table and the number of variants are
                // set independently.
                if (index < 0 || static_cast<std::size_t>(index) >= t->autotiles.size()) {
                    traceUndrawable(*t, NO_VARIANT, "has no variant for its neighbours; not drawn.");
                    continue;
                }
                // From here t is the variant, while ts and frame still come from the autotile.
                t = t->autotiles[static_cast<std::size_t>(index)].get();
            }
            fw::TilesetPtr set;
            int id = 0;
            // Without a strip of its own the tile is drawn from the tileset's shared sheet, where
            // sheetMap gives the rectangle's id.
            if (!t->data) {
                if (!ts->flTileset) {
                    // Before the tileset is loaded a missing sheet is normal, so the cell is
                    // skipped without a trace.
                    if (ts->graphicsLoaded) traceUndrawable(*t, NOT_LOADED, "has no tileset image; not drawn.");
                    continue;
                }
                auto it = ts->sheetMap.find(t->tileID);
                if (it == ts->sheetMap.end()) {
                    traceUndrawable(*t, NO_PICTURE, "is not on its tileset's sheet; not drawn.");
                    continue;
                }
                set = ts->flTileset;
                id = it->second;
            } else {
                set = t->data;
                id = frame;
                if (!set->hasRect(id)) {
                    traceUndrawable(*t, NO_PICTURE, "has no picture for its frame; not drawn.");
                    continue;
                }
            }
            // Positions are in scaled scene pixels and do not depend on the view: column 3 of 32
            // pixel tiles at scale 2 lies at x = 192.
            pendingFor(set).push_back(nextDrawingTile(id, col * tw * scale, row * th * scale));
            ++drawnTiles_;
        }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        tilemapOrder[i]->appendTiles(pending_[i]);
        // Emptied for the next draw, or the same tiles would be appended twice.
        pending_[i].clear();
    }
}

void TileLayer::mountGrid() {
    if (!grid) return;
    auto engine = Engine::engine;
    auto factory = engine ? engine->services().actors : nullptr;
    if (!factory) {
        RT_TRACE("com.tessary.models.scene.TileLayer", "No actor factory; the collision grid of layer " +
                                                           std::to_string(layerID) + " is not mounted.");
        return;
    }
    engine::ActorFactory::ActorRequest request;
    request.ID = TERRAIN_ACTOR_ID;
    request.groupID = TERRAIN_GROUP;
    request.layerID = -1;
    // The actor takes the size of the whole grid, so a single static actor stands for the layer's
    // terrain.
    request.width = grid->gridWidth();
    request.height = grid->gridHeight();
    request.isStatic = true;
    request.mask = grid;
    request.autoScale = Engine::NO_PHYSICS;
    request.name = "Terrain";
    request.typeID = -1;
    // The actor only collides; the picture of the terrain comes from draw().
    request.visible = false;
    request.ignoreGravity = true;
    auto actor = factory->createActor(request);
    if (actor) factory->addToGroup(TERRAIN_GROUP, actor);
}

void TileLayer::updateScale() {
    // Tile maps made earlier keep the size of the scale they were made at, so they are resized
    // here. Tile positions follow at the next draw.
    for (auto& map : tilemapOrder) {
        map->set_width(Engine::sceneWidth * Engine::SCALE);
        map->set_height(Engine::sceneHeight * Engine::SCALE);
    }
}

namespace {
const bool registered = rt::ClassBuilder<TileLayer>("com.tessary.models.scene.TileLayer", "openfl.display.Sprite")
                            .field<&TileLayer::layerID>("layerID")
                            .field<&TileLayer::zOrder>("zOrder")
                            .field<&TileLayer::numRows>("numRows")
                            .field<&TileLayer::numCols>("numCols")
                            .field<&TileLayer::noTiles>("noTiles")
                            .method<&TileLayer::getTileAt>("getTileAt")
                            .method<&TileLayer::draw>("draw")
                            .method<&TileLayer::clear>("clear")
                            .method<&TileLayer::updateAutotile>("updateAutotile")
                            .method<&TileLayer::updateAutotilesNear>("updateAutotilesNear")
                            .method<&TileLayer::mountGrid>("mountGrid")
                            .method<&TileLayer::updateScale>("updateScale")
                            .done();
}

}  // namespace com::tessary::models::scene
