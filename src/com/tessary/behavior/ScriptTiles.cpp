/*
 * Reads and changes a scene's tiles for scripts and manages the colliders those changes call for.
 * The cell readers narrow the layer to one with tiles, fetch the cell and fall back to a neutral
 * answer. setTileAt writes the cell before it makes a collider through addCollider, while
 * removeTileAt reads the cell first, since the old tile decides whether a collider has to go. With
 * physics on, a collider is an actor in the engine's dynamicTiles, keyed by pixel position and
 * layer ID, so both paths must build the same key. With physics off it is a flag in the layer's
 * grid.
 */
#include "com/tessary/behavior/ScriptTiles.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/engine/CollisionGrid.h"
#include "com/tessary/engine/GameContent.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/io/ShapeReader.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/Tileset.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace com::tessary::behavior {

namespace {

// Traces carry Script's name because scripts reach these functions through that class.
constexpr const char* kClass = "com.tessary.behavior.Script";
// The collision shape templates are drawn for tiles of this size, pixels.
constexpr double TEMPLATE_SIZE = 32;

using models::scene::Layer;
using models::scene::TileLayer;
using models::scene::Tileset;

// The cast gives null for a null layer as well as for one of another kind, so callers need only
// one null test.
std::shared_ptr<TileLayer> tilesOf(const ScriptTiles::LayerPtr& layer) {
    auto interactive = std::dynamic_pointer_cast<Layer>(layer);
    return interactive ? interactive->tiles : nullptr;
}

std::shared_ptr<engine::SceneModel> scene() { return Engine::engine ? Engine::engine->scene : nullptr; }

// A collision ID of -1 marks a tile without collision; an empty cell counts the same.
bool collides(const ScriptTiles::TilePtr& tile) { return tile && tile->collisionID != -1; }

// Takes the collider filed under the key out of the engine.
void dropDynamicTile(Engine& e, const std::string& key) {
    // createDynamicTile makes this map on first use, so it may not exist yet.
    if (!e.dynamicTiles) return;
    auto actor = e.dynamicTiles->get(key).as<engine::SceneActor>();
    // A key with no actor behind it ends here, which lets addCollider call this without looking
    // first.
    if (!actor) return;
    e.removeActor(actor);
    e.dynamicTiles->remove(key);
}

// The tile's template fitted to the scene's tiles; null (traced) when the
// game has no template of that collision ID or Box2D would refuse the
// fitted polygon.
std::shared_ptr<b2Shape> fittedShape(int collisionID, int tileWidth, int tileHeight) {
    auto model = models::GameModel::get();
    auto it = model->shapes.find(collisionID);
    if (it == model->shapes.end() || !it->second) {
        RT_TRACE(kClass, "No collision shape " + std::to_string(collisionID) + "; the tile gets no collider.");
        return nullptr;
    }
    const b2PolygonShape& shape = *it->second;
    // Each axis has its own factor, so tiles need not be square. With tiles 16 wide and 32 high,
    // sx is 0.5 and sy is 1, and a template corner at (32, 32) lands at (16, 32).
    const double sx = tileWidth / TEMPLATE_SIZE, sy = tileHeight / TEMPLATE_SIZE;
    std::vector<b2Vec2> vertices;
    for (int i = 0; i < shape.m_count; ++i)
        vertices.emplace_back(static_cast<float>(shape.m_vertices[i].x * sx), static_cast<float>(shape.m_vertices[i].y * sy));
    return io::ShapeReader::makePolygon(vertices);
}

void addCollider(Engine& e, const std::shared_ptr<TileLayer>& tiles, int layerID, int row, int col, int collisionID) {
    const int tw = e.scene ? e.scene->tileWidth : 0, th = e.scene ? e.scene->tileHeight : 0;
    if (Engine::NO_PHYSICS) {
        // The grid knows only solid or not, so the tile's template shape plays no part here. Note
        // the order: column first, unlike getTileAt.
        if (tiles->grid) tiles->grid->setTile(col, row, true);
        return;
    }
    // Row 2, column 3 with 32-pixel tiles gives x 96 and y 64. removeTileAt repeats this sum to
    // find the collider again.
    const double x = static_cast<double>(col) * tw, y = static_cast<double>(row) * th;
    // A collider left from the cell's last solid tile would stay behind,
    // unreachable, once the new one takes its key.
    dropDynamicTile(e, ScriptTiles::dynamicTileKey(x, y, layerID));
    // The old collider is gone by now, so a tile without a usable template leaves the cell with
    // none.
    if (auto shape = fittedShape(collisionID, tw, th)) ScriptTiles::createDynamicTile(shape, x, y, layerID, tw, th);
}

// Shapes have no by-name form, so a call by name cannot hand one over.
void createDynamicTileByName(const rt::Dynamic&, double, double, int, double, double) {
    RT_TRACE(kClass, std::string("createDynamicTile needs a collision shape, which cannot be passed by name; nothing made."));
}

}  // namespace

ScriptTiles::TilePtr ScriptTiles::getTileAt(int row, int col, const LayerPtr& layer) {
    auto tiles = tilesOf(layer);
    return tiles ? tiles->getTileAt(row, col) : nullptr;
}

int ScriptTiles::getTileIDAt(int row, int col, const LayerPtr& layer) {
    auto tile = getTileAt(row, col, layer);
    return tile ? tile->tileID : -1;
}

// The answer -1 stands both for no tile and for a tile that does not collide; tileExistsAt tells
// the two apart.
int ScriptTiles::getTileColIDAt(int row, int col, const LayerPtr& layer) {
    auto tile = getTileAt(row, col, layer);
    return tile ? tile->collisionID : -1;
}

std::string ScriptTiles::getTileDataAt(int row, int col, const LayerPtr& layer) {
    auto tile = getTileAt(row, col, layer);
    return tile ? tile->metadata : std::string();
}

// A tile that belongs to no tileset answers -1, just as an empty cell does.
int ScriptTiles::getTilesetIDAt(int row, int col, const LayerPtr& layer) {
    auto tile = getTileAt(row, col, layer);
    auto tileset = tile ? tile->tileset() : nullptr;
    return tileset ? tileset->ID : -1;
}

// Also true for tiles that do not collide; tileCollisionAt asks about those that do.
bool ScriptTiles::tileExistsAt(int row, int col, const LayerPtr& layer) { return getTileAt(row, col, layer) != nullptr; }

bool ScriptTiles::tileCollisionAt(int row, int col, const LayerPtr& layer) {
    // A given layer is the only one asked: if it has no tiles the answer is false, and the search
    // below does not run.
    if (layer) return collides(getTileAt(row, col, layer));
    if (!Engine::engine) return false;
    for (const auto& each : Engine::engine->interactiveLayers) {
        auto interactive = std::dynamic_pointer_cast<Layer>(each);
        if (interactive && interactive->tiles && collides(interactive->tiles->getTileAt(row, col))) return true;
    }
    return false;
}

std::shared_ptr<TileLayer> ScriptTiles::getTileLayerAt(const LayerPtr& layer) { return tilesOf(layer); }

int ScriptTiles::getTileWidth() {
    auto s = scene();
    return s ? s->tileWidth : 0;
}

int ScriptTiles::getTileHeight() {
    auto s = scene();
    return s ? s->tileHeight : 0;
}

int ScriptTiles::getTilePosition(int axis, double value) {
    const int size = axis == 0 ? getTileWidth() : getTileHeight();
    // Without a scene the size is 0, and this keeps it out of the division.
    if (size <= 0) return 0;
    // The run-time's clamping keeps far-off values inside an int.
    return rt::Dynamic(std::floor(value / size)).toInt();
}

// A resource of another kind with this name fails the cast and counts as not found.
int ScriptTiles::getTilesetIDByName(const std::string& tilesetName) {
    auto tileset = std::dynamic_pointer_cast<Tileset>(Data::get()->resourceByName(tilesetName));
    return tileset ? tileset->ID : -1;
}

// Works in three steps: the contact is turned into whole scene pixels, moved off a shared tile
// edge with the help of the normal, and then looked up as a cell in each interactive layer.
ScriptTiles::TilePtr ScriptTiles::getTileForCollision(const std::shared_ptr<models::actor::Collision>& event,
                                                      const std::shared_ptr<models::actor::CollisionPoint>& point) {
    if (!event || !point || !Engine::engine) return nullptr;
    if (!event->thisCollidedWithTile && !event->otherCollidedWithTile) return nullptr;
    // Rounds to the nearest whole pixel, so 95.6 becomes 96. The edge test below compares a
    // remainder with exactly 0, which an unrounded contact would nearly always miss.
    auto pixels = [](double v) { return std::floor(v * Engine::physicsScale + 0.5); };
    double x = pixels(point->x), y = pixels(point->y);
    // Rounding also turns a slight tilt of the normal into 0: a scaled -0.4 gives floor(0.1) = 0
    // and so does not count as pointing left or up.
    double nx = pixels(point->normalX), ny = pixels(point->normalY);
    // The normal points from this actor's shape: seen from the tile it
    // points the other way.
    if (event->thisCollidedWithTile) {
        nx = -nx;
        ny = -ny;
    }
    // A contact on a tile's left or top edge belongs to the tile before it.
    const int tw = getTileWidth(), th = getTileHeight();
    // With 32-pixel tiles and x at 96, the remainder is 0, so a normal pointing left moves x to 95
    // and the column becomes 2 instead of 3. The test on tw comes first because a remainder by 0
    // is not a number.
    if (nx < 0 && tw > 0 && std::fmod(x, tw) == 0) x -= 1;
    if (ny < 0 && th > 0 && std::fmod(y, th) == 0) y -= 1;
    const int col = getTilePosition(0, x), row = getTilePosition(1, y);
    for (const auto& each : Engine::engine->interactiveLayers) {
        auto interactive = std::dynamic_pointer_cast<Layer>(each);
        if (!interactive || !interactive->tiles) continue;
        auto tile = interactive->tiles->getTileAt(row, col);
        // A tile that does not collide is passed over, so a decorative layer cannot hide the solid
        // tile in a layer further on.
        if (collides(tile)) return tile;
    }
    return nullptr;
}

std::string ScriptTiles::getTileDataForCollision(const std::shared_ptr<models::actor::Collision>& event,
                                                 const std::shared_ptr<models::actor::CollisionPoint>& point) {
    auto tile = getTileForCollision(event, point);
    return tile ? tile->metadata : std::string();
}

// Without a tile layer or an engine nothing happens. An unknown tileset leaves the cell alone,
// whereas an unknown tile ID within a known tileset empties it.
void ScriptTiles::setTileAt(int row, int col, const LayerPtr& layer, int tilesetID, int tileID) {
    auto interactive = std::dynamic_pointer_cast<Layer>(layer);
    auto e = Engine::engine;
    if (!interactive || !interactive->tiles || !e) return;
    const auto& content = e->services().content;
    // With no content service the tileset counts as not existing and is traced in the same way.
    auto tileset = std::dynamic_pointer_cast<Tileset>(content ? content->resource(tilesetID) : nullptr);
    if (!tileset) {
        RT_TRACE(kClass, "Tileset " + std::to_string(tilesetID) + " does not exist; the tile at row " + std::to_string(row) +
                             ", column " + std::to_string(col) + " is left as it is.");
        return;
    }
    TilePtr tile;
    // The sign is tested before the cast, since a negative ID would turn into a huge unsigned
    // number. If either test fails, tile stays null and the write below clears the cell.
    if (tileID >= 0 && static_cast<std::size_t>(tileID) < tileset->tiles.size()) tile = tileset->tiles[static_cast<std::size_t>(tileID)];
    const auto& tiles = interactive->tiles;
    tiles->setTileAt(row, col, tile);
    // A cell outside the grid keeps nothing, so it gets no collider either:
    // removeTileAt could never take it away again.
    if (tile && tiles->getTileAt(row, col) == tile) {
        // Cells filled with the same tile ID share one tile object, so the search keeps it from
        // being listed once per cell. A single duration means there is nothing to animate.
        if (tile->pixels && tile->durations.size() > 1 &&
            std::find(e->animatedTiles.begin(), e->animatedTiles.end(), tile) == e->animatedTiles.end())
            e->animatedTiles.push_back(tile);
        if (collides(tile)) addCollider(*e, tiles, interactive->ID, row, col, tile->collisionID);
    }
    // Set for a cleared cell as well as for a filled one.
    e->tileUpdated = true;
}

void ScriptTiles::removeTileAt(int row, int col, const LayerPtr& layer) {
    auto interactive = std::dynamic_pointer_cast<Layer>(layer);
    auto e = Engine::engine;
    if (!interactive || !interactive->tiles || !e) return;
    const auto& tiles = interactive->tiles;
    // Fetched before the cell is cleared, because the collision ID decides below whether there is
    // a collider to take away.
    auto tile = tiles->getTileAt(row, col);
    if (!tile) return;
    if (collides(tile)) {
        if (!Engine::NO_PHYSICS) {
            // Must give the same key as addCollider did: column times width, row times height and
            // the layer's ID. With any difference the hidden actor would stay in the scene after
            // its tile is gone.
            dropDynamicTile(*e, dynamicTileKey(static_cast<double>(col) * getTileWidth(), static_cast<double>(row) * getTileHeight(),
                                               interactive->ID));
        } else if (tiles->grid) {
            // Undoes the flag addCollider set, again with the column first.
            tiles->grid->setTile(col, row, false);
        }
    }
    tiles->setTileAt(row, col, nullptr);
    e->tileUpdated = true;
}

// Makes the actor first and files it only on success, so the map gets no entry for an actor the
// factory did not deliver.
void ScriptTiles::createDynamicTile(const std::shared_ptr<b2Shape>& shape, double x, double y, int layerID, double width,
                                    double height) {
    auto e = Engine::engine;
    auto factory = e ? e->services().actors : nullptr;
    if (!factory || !shape) return;
    engine::ActorFactory::ActorRequest request;
    request.ID = TileLayer::TERRAIN_ACTOR_ID;
    request.groupID = models::GameModel::TERRAIN_ID;
    request.x = x;
    request.y = y;
    request.layerID = layerID;
    request.width = width;
    request.height = height;
    request.isStatic = true;
    request.shape = shape;
    // The shape is fitted to the scene's tiles already.
    request.autoScale = false;
    request.name = "Terrain";
    request.typeID = -1;
    request.visible = false;
    request.ignoreGravity = true;
    request.physicsMode = models::PhysicsMode::NORMAL_PHYSICS;
    auto actor = factory->createActor(request);
    if (!actor) return;
    // removeActor takes it out of its group again.
    if (auto group = e->getGroup(request.groupID)) group->addChild(actor);
    // Made on first use; dropDynamicTile copes with its absence.
    if (!e->dynamicTiles) e->dynamicTiles = rt::Map::make();
    // A second actor at the same position and layer takes over the key, and the first can then no
    // longer be found by it. Callers that reuse a cell drop the old one first, as addCollider
    // does.
    e->dynamicTiles->set(dynamicTileKey(x, y, layerID), actor);
}

// x 96, y 64 and layer 2 give "ID-96-64-2". Positions become whole numbers, so the text is the
// same however the double was computed, as long as its whole part agrees.
std::string ScriptTiles::dynamicTileKey(double x, double y, int layerID) {
    return "ID-" + std::to_string(rt::Dynamic(x).toInt()) + "-" + std::to_string(rt::Dynamic(y).toInt()) + "-" + std::to_string(layerID);
}

// The last entry binds createDynamicTileByName under the name createDynamicTile, so a call by name
// ends in a trace, while C++ code calls the real method.
void ScriptTiles::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptTiles::getTileAt>("getTileAt")
        .staticMethod<&ScriptTiles::getTileIDAt>("getTileIDAt")
        .staticMethod<&ScriptTiles::getTileColIDAt>("getTileColIDAt")
        .staticMethod<&ScriptTiles::getTileDataAt>("getTileDataAt")
        .staticMethod<&ScriptTiles::getTilesetIDAt>("getTilesetIDAt")
        .staticMethod<&ScriptTiles::tileExistsAt>("tileExistsAt")
        .staticMethod<&ScriptTiles::tileCollisionAt>("tileCollisionAt")
        .staticMethod<&ScriptTiles::getTileLayerAt>("getTileLayerAt")
        .staticMethod<&ScriptTiles::getTileWidth>("getTileWidth")
        .staticMethod<&ScriptTiles::getTileHeight>("getTileHeight")
        .staticMethod<&ScriptTiles::getTilePosition>("getTilePosition")
        .staticMethod<&ScriptTiles::getTilesetIDByName>("getTilesetIDByName")
        .staticMethod<&ScriptTiles::getTileForCollision>("getTileForCollision")
        .staticMethod<&ScriptTiles::getTileDataForCollision>("getTileDataForCollision")
        .staticMethod<&ScriptTiles::setTileAt>("setTileAt")
        .staticMethod<&ScriptTiles::removeTileAt>("removeTileAt")
        .staticMethod<&createDynamicTileByName>("createDynamicTile");
}

}  // namespace com::tessary::behavior
