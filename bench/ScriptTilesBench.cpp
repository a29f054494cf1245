// Scripts changing tiles: 1,000 cells of a 200 by 50 layer of 16-pixel
// autotiles, each removed with removeTileAt or put back with setTileAt,
// and the engine's drawing pass redrawing the layer after every change (a
// script changing one cell a frame) or once after all of them (time per
// change). The solid variant gives every tile its hidden collider in
// physics mode, made and removed through the actor factory.
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptTiles.h"
#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/engine/GameContent.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Corners.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/Tileset.h"
#include "engine/BenchActor.h"
#include "engine/BenchRoot.h"
#include "engine/BenchServices.h"
#include "runtime/Map.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

using com::tessary::Engine;
using com::tessary::behavior::ScriptTiles;
using namespace com::tessary::models::scene;

namespace {

// The map has 200 * 50 = 10,000 cells and measures 3,200 by 800 pixels. CHANGES is the number of
// cells changed in one benchmark iteration, and also the redraw interval of the variants that draw
// once.
constexpr int COLS = 200, ROWS = 50, TILE = 16, TILESET = 1, CHANGES = 1000;

// The scene of the map and its one tileset.
class MapContent final : public com::tessary::engine::GameContent {
public:
    void loadContent() override {}
    std::vector<int> activeAtlasIDs() override { return {}; }
    rt::MapPtr gameAttributeDefaults() override { return rt::Map::make(); }
    std::shared_ptr<com::tessary::engine::DrawingContext> createDrawingContext() override { return nullptr; }
    rt::ObjectPtr createSoundChannel(Engine&, int) override { return nullptr; }
    // Any id yields a new scene of the same size, with width and height in pixels rather than
    // cells.
    std::shared_ptr<com::tessary::engine::SceneModel> loadScene(int id) override {
        auto s = std::make_shared<com::tessary::engine::SceneModel>();
        s->ID = id;
        s->sceneWidth = COLS * TILE;
        s->sceneHeight = ROWS * TILE;
        s->tileWidth = s->tileHeight = TILE;
        return s;
    }
    // Only TILESET resolves; other ids give null. The Map constructor fills in the tileset before
    // it creates the engine.
    std::shared_ptr<com::tessary::models::Resource> resource(int id) override { return id == TILESET ? tileset : nullptr; }

    TilesetPtr tileset;
};

// Makes a plain BenchActor with the requested id and position, and ignores groups, so the solid
// variant measures the making and removing of colliders with little added by the actors
// themselves.
class ColliderFactory final : public com::tessary::engine::ActorFactory {
public:
    com::tessary::engine::SceneActorPtr createActor(const ActorRequest& request) override {
        return std::make_shared<bench::BenchActor>(request.ID, request.x, request.y);
    }
    void addToGroup(int, const com::tessary::engine::SceneActorPtr&) override {}
};

// 256 corner sets: every neighbour pattern its own picture.
AutotileFormatPtr everyPattern() {
    std::vector<CornersPtr> corners;
    for (int i = 0; i < AutotileFormat::PATTERNS; ++i)
        corners.push_back(std::make_shared<Corners>(fw::Point(i % 2, 0), fw::Point(1, i % 3 ? 1 : 0), fw::Point(0, 1), fw::Point(1, 1)));
    return std::make_shared<AutotileFormat>("bench", 1, 1, 1, corners);
}

// Owns everything one run needs. The constructor's order matters: model and shape, then tileset
// and tile, then the engine, then the layer, and last the tiles and a first draw.
struct Map {
    explicit Map(bool solid) {
        Engine::resetStatics();
        com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>();
        auto box = std::make_shared<b2PolygonShape>();
        // Box2D takes half extents, so this box is 3.2 by 3.2 units. It is stored under shape id
        // 1, the id a solid tile is given below; a plain tile gets -1.
        box->SetAsBox(1.6f, 1.6f);
        com::tessary::models::GameModel::instance->shapes[1] = box;
        // Tileset and tile refer to each other, so the tileset is created empty, handed to the
        // tile's constructor, and given the tile afterwards.
        content->tileset = std::make_shared<Tileset>(TILESET, 0, "bench", 1, 1, TILE, TILE, false, std::vector<TilePtr>{});
        auto format = everyPattern();
        autotile = std::make_shared<Tile>(0, solid ? 1 : -1, "", 0, std::vector<int>{0}, format, nullptr, content->tileset);
        auto strips = autotile->createAutotileAnimations(std::make_shared<fw::BitmapData>(TILE, TILE, true, 0xFF607080), *format);
        // Strips and autotiles are paired by index, so the order createAutotileAnimations returns
        // them in must be kept.
        for (std::size_t i = 0; i < strips.size(); ++i) autotile->autotiles[i]->loadAnimationPixels(strips[i]);
        content->tileset->tiles.push_back(autotile);

        com::tessary::engine::EngineServices s = bench::benchServices();
        s.content = content;
        s.actors = std::make_shared<ColliderFactory>();
        engine = Engine::create(std::make_shared<bench::BenchRoot>(), s);
        auto tiles = std::make_shared<TileLayer>(1, 0, engine->scene, COLS, ROWS);
        layer = std::make_shared<Layer>(1, "Ground", 0, 1, 1, 1, rt::Dynamic(), tiles);
        // The layer is put in the scene's table before initLayers is called, and tiles are placed
        // only after that call.
        engine->scene->layers = std::make_shared<com::tessary::engine::SceneModel::LayerTable>(16);
        engine->scene->layers->set(1, layer);
        engine->initLayers();
        // Leaves one cell in five empty: in row 0 columns 0, 5, 10 and so on, in row 1 columns 1,
        // 6, 11. That fills 8,000 of the 10,000 cells, so the walk meets both cells to clear and
        // cells to fill.
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLS; ++c)
                if ((r * 7 + c * 3) % 5 != 0) ScriptTiles::setTileAt(r, c, layer, TILESET, 0);
        // Draws the full map once here, so that first pass is not timed.
        engine->draw();
    }
    ~Map() {
        engine.reset();
        Engine::resetStatics();
        TileLayer::resetStatics();
        com::tessary::models::GameModel::resetStatics();
    }

    // The next cell of a fixed walk over the whole map.
    std::pair<int, int> nextCell() {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The low 8 bits are
        // dropped because they repeat in short cycles. From seed 7 the next seed is 3429651764;
        // shifted it is 13397077, modulo 10,000 that is 7077, so the first cell is row 35, column
        // 77.
        seed = seed * 1103515245u + 12345u;
        const unsigned cell = (seed >> 8) % (COLS * ROWS);
        return {static_cast<int>(cell / COLS), static_cast<int>(cell % COLS)};
    }
    void change() {
        auto [row, col] = nextCell();
        // Each visit flips the cell, so the map neither fills up nor runs empty however long the
        // benchmark goes on. The first cell, row 35 and column 77, starts filled and is removed.
        // The map is not restored between iterations.
        if (layer->tiles->getTileAt(row, col)) ScriptTiles::removeTileAt(row, col, layer);
        else ScriptTiles::setTileAt(row, col, layer, TILESET, 0);
    }

    // Created by its initialiser before the constructor body runs, which is why the body can set
    // content->tileset straight away.
    std::shared_ptr<MapContent> content = std::make_shared<MapContent>();
    TilePtr autotile;
    std::shared_ptr<Engine> engine;
    std::shared_ptr<Layer> layer;
    unsigned seed = 7;
};

void ChangeAutotiledCells(benchmark::State& state) {
    const int perRedraw = static_cast<int>(state.range(0));
    const bool solid = state.range(1) != 0;
    // Built once outside the loop, so setting up the map is not timed.
    Map map(solid);
    long drawn = 0, redraws = 0;
    for (auto _ : state) {
        for (int i = 0; i < CHANGES; ++i) {
            map.change();
            // With an interval of 1 this holds after every change, giving 1,000 redraws an
            // iteration; with 1,000 it holds only at i = 999, giving one.
            if ((i + 1) % perRedraw == 0) {
                map.engine->draw();
                // Read right after the draw it belongs to, then averaged over the redraws below.
                drawn += map.layer->tiles->drawnTiles();
                ++redraws;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * CHANGES);
    state.counters["tiles/redraw"] = redraws ? static_cast<double>(drawn) / static_cast<double>(redraws) : 0;
    state.counters["colliders"] = static_cast<double>(map.engine->dynamicTiles->size());
    state.SetLabel(std::string(solid ? "solid" : "plain") + " autotiles, redraw every " + std::to_string(perRedraw) + " changes");
}
// Each pair is the redraw interval and the solid flag: plain tiles with both intervals, then solid
// tiles with both.
BENCHMARK(ChangeAutotiledCells)->Args({1, 0})->Args({CHANGES, 0})->Args({1, 1})->Args({CHANGES, 1})->Unit(benchmark::kMillisecond);

}  // namespace
