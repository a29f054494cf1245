// Entering a generated scene: its data file and tile-layer file read
// through Scene::load (4 tile layers of 400 by 40 cells, 200 placements,
// 20 polygon regions), then the engine's layers set up by initLayers.
// Reports the time per load and the heap allocations per load.

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/game/TdxGame.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/Tileset.h"
#include "com/tessary/utils/LazyMap.h"
#include "runtime/Trace.h"
#include "support/AllocationCount.h"
#include "tdx/core/TdxTypes.h"
#include "tdxwriter/TdxWriter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>

namespace {

using namespace com::tessary;
using tdx::core::TdxTypes;

// Builds a small game in memory, then times one of its scenes being loaded, handed to the engine
// and unloaded again. writeGame and writeScene put finished buffers into a Files map keyed by
// path. Game hooks that map into Data::byteSource and registers the actor type and the tileset
// that the scene's placements and cells name by id. The benchmark then repeats the load on one
// Scene and one Engine. Data, GameModel and the trace function hold process-wide state, so the
// Game object has to outlive the loop, and its destructor puts that state back.
constexpr int LAYERS = 4, COLS = 400, ROWS = 40, TILE = 32, PLACEMENTS = 200, REGIONS = 20;
// These ids tie the written data to the registered objects: ACTOR_TYPE and TILESET are both stored
// in the scene and used as resource keys, and SCENE is in the file names and the Scene
// constructor.
constexpr int ACTOR_TYPE = 1, TILESET = 2, SCENE = 3;

using Files = std::map<std::string, std::shared_ptr<const tdx::io::ByteBuffer>>;

// Children are written before their parents, because a parent stores the address its child's
// allocation returned: points, polygon, region, and last the scene record that becomes the root.
void writeScene(Files& files) {
    auto w = tdxwriter::TdxWriter::create(io::tdx::Typedefs::get());
    const auto& instanceType = w->recordType("TdxActorInstance");
    const std::int32_t instances = w->allocateList(instanceType, PLACEMENTS);
    for (int i = 0; i < PLACEMENTS; ++i) {
        const std::int32_t at = w->elementAt(instances, i);
        w->setField(instanceType, at, "aid", i);
        w->setField(instanceType, at, "id", ACTOR_TYPE);
        w->setField(instanceType, at, "x", (i * 61) % (COLS * TILE));
        // Wraps at the scene height of 1280: placement 76 gives 1292, stored as 12. The x above
        // stays under its limit of 12800, with 12139 for the last placement.
        w->setField(instanceType, at, "y", (i * 17) % (ROWS * TILE));
        w->setField(instanceType, at, "z", i % LAYERS);
        w->setField(instanceType, at, "scaleX", 1.0);
        w->setField(instanceType, at, "scaleY", 1.0);
        w->setField(instanceType, at, "angle", 10.5);
    }
    // Regions: an L-shaped outline each, several convex pieces.
    const auto& regionType = w->recordType("TdxRegion");
    const auto& pointType = w->recordType("TdxPoint");
    const std::int32_t regions = w->allocateList(regionType, REGIONS);
    for (int i = 0; i < REGIONS; ++i) {
        // The corner at (48, 32) turns inwards, so the outline is concave and cannot be kept as a
        // single convex piece.
        const std::vector<std::pair<double, double>> outline = {{0, 0}, {96, 0}, {96, 32}, {48, 32}, {48, 96}, {0, 96}};
        const std::int32_t points = w->allocateList(pointType, static_cast<std::int32_t>(outline.size()));
        for (std::size_t k = 0; k < outline.size(); ++k) {
            w->setField(pointType, w->elementAt(points, static_cast<std::int32_t>(k)), "x", outline[k].first);
            w->setField(pointType, w->elementAt(points, static_cast<std::int32_t>(k)), "y", outline[k].second);
        }
        // Width and height are the bounding box of the outline above and have to change with its
        // points.
        const std::int32_t poly = w->writeRecord("TdxPolyRegion", {{"points", points}, {"width", 96}, {"height", 96}});
        const std::int32_t at = w->elementAt(regions, i);
        w->setField(regionType, at, "id", i);
        w->setField(regionType, at, "name", "Region " + std::to_string(i));
        w->setField(regionType, at, "x", i * 200);
        w->setField(regionType, at, "shape", w->recordRef("TdxPolyRegion", poly));
    }
    std::vector<rt::Dynamic> layerRefs;
    for (int l = 0; l < LAYERS; ++l) {
        const std::int32_t layer = w->writeRecord("TdxInteractiveLayer", {{"id", l},
                                                                          {"name", "Layer " + std::to_string(l)},
                                                                          {"order", l},
                                                                          {"opacity", 100},
                                                                          {"blendmode", "normal"},
                                                                          {"scrollFactorX", 1.0},
                                                                          {"scrollFactorY", 1.0}});
        // The list written below has dynamic elements, so each entry is a reference naming its
        // record type, not a bare address.
        layerRefs.push_back(w->recordRef("TdxInteractiveLayer", layer));
    }
    const std::int32_t layers = w->writeList(*TdxTypes::DYNAMIC, layerRefs);
    const std::int32_t scene = w->writeRecord("TdxScene", {{"depth", LAYERS},
                                                           {"width", COLS * TILE},
                                                           {"height", ROWS * TILE},
                                                           {"tileWidth", TILE},
                                                           {"tileHeight", TILE},
                                                           {"eventSnippetID", -1},
                                                           {"actorInstances", instances},
                                                           {"regions", regions},
                                                           {"layers", layers},
                                                           {"retainAtlases", true}});
    w->setRootRecord(w->recordType("TdxScene"), scene);
    files["assets/data/scene-" + std::to_string(SCENE) + ".tdx"] = w->finishBuffer("scene.tdx");

    // Tile layers: runs of 1 to 7 cells of changing tiles, some empty.
    std::vector<std::uint8_t> scn;
    // Appends the highest byte first, so 258 becomes 0, 0, 1, 2. The cast to unsigned keeps the
    // shift well defined for negative values.
    auto i32 = [&](std::int32_t v) {
        for (int s = 24; s >= 0; s -= 8) scn.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
    };
    // Also high byte first; -1 becomes 0xFF, 0xFF.
    auto i16 = [&](int v) {
        scn.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        scn.push_back(static_cast<std::uint8_t>(v));
    };
    // One list of runs per layer, collected before any byte is written because the length table at
    // the front needs the number of runs.
    std::vector<std::vector<std::array<int, 4>>> blocks(LAYERS);
    for (int l = 0; l < LAYERS; ++l)
        for (int cells = 0, k = 0; cells < COLS * ROWS; ++k) {
            // Layer 0 cycles through runs of 1, 6, 4, 2, 7, 5 and 3 cells, 28 in all. The min cuts
            // the last run so that a layer covers exactly 16000 cells: after 571 cycles and runs
            // of 1, 6 and 4, one cell is left and the run of 2 becomes 1.
            const int count = std::min(1 + (k * 5 + l) % 7, COLS * ROWS - cells);
            // Every fourth run has -1 in place of the tileset id, which makes it empty. Tile
            // numbers stay within 0 to 15, the tiles that Game creates.
            blocks[static_cast<std::size_t>(l)].push_back({-1, k % 4 == 0 ? -1 : TILESET, (k + l) % 16, count});
            cells += count;
        }
    // The byte lengths of all layers come first: 8 for the two ints that open a layer, plus 8 for
    // each run of four 16-bit values. Layer 0 has 4001 runs, so its length is 32016. A change to
    // the run format has to be made here too.
    for (const auto& runs : blocks) i32(8 + 8 * static_cast<int>(runs.size()));
    for (int l = 0; l < LAYERS; ++l) {
        i32(l);
        i32(l);
        for (const auto& r : blocks[static_cast<std::size_t>(l)])
            for (int v : r) i16(v);
    }
    files["assets/data/scene-" + std::to_string(SCENE) + ".scn"] = tdx::io::ByteBuffer::make(scn, "scene.scn");
}

// Writes the least the game data needs here: a game record with no field set by this code, and
// three empty root lists.
void writeGame(Files& files) {
    const auto& set = io::tdx::Typedefs::get();
    auto game = tdxwriter::TdxWriter::create(set);
    io::tdx::game::TdxGame record(game);
    record.allocateNew();
    game->setRootRecord(*io::tdx::game::TdxGame::TDX_GAME, record.getAddress());
    files["assets/data/game.tdx"] = game->finishBuffer("game.tdx");
    for (const char* name : {"scenes", "resources", "behaviors"}) {
        auto w = tdxwriter::TdxWriter::create(set);
        w->setRootList(w->allocateList(*TdxTypes::DYNAMIC, 0));
        files[std::string("assets/data/") + name + ".tdx"] = w->finishBuffer(name);
    }
}

struct Game {
    Game() {
        writeGame(files);
        writeScene(files);
        // The lambda keeps a pointer to this Game, so the object must stay in place while the
        // source is installed. It is set before the first Data::get() below, so reads made from
        // there on are answered from the map; an unknown path gives null.
        Data::byteSource = [this](const std::string& path) -> std::shared_ptr<const tdx::io::ByteBuffer> {
            auto it = files.find(path);
            return it == files.end() ? nullptr : it->second;
        };
        auto hero = std::make_shared<models::actor::ActorType>();
        hero->ID = ACTOR_TYPE;
        Data::get()->resources->set(ACTOR_TYPE, rt::Dynamic(std::static_pointer_cast<rt::Object>(hero)));
        auto tileset = std::make_shared<models::scene::Tileset>(TILESET, 0, "bench", 4, 4, TILE, TILE, false,
                                                                 std::vector<models::scene::TilePtr>{});
        // Tiles are added after the tileset is built because each one is handed the tileset it
        // belongs to. The 16 of them fill its 4 by 4 grid.
        for (int i = 0; i < 16; ++i)
            tileset->tiles.push_back(std::make_shared<models::scene::Tile>(i, i % 2 ? 0 : -1, "", i,
                                                                         i == 3 ? std::vector<int>{100, 100} : std::vector<int>{0}, nullptr,
                                                                         nullptr, tileset));
        Data::get()->resources->set(TILESET, rt::Dynamic(std::static_pointer_cast<rt::Object>(tileset)));
        // The region pieces' traces go nowhere.
        rt::setTraceFunction([](const rt::Dynamic&, const rt::PosInfos&) {});
    }
    // The byte source is cleared in the body, while files still exists, since members are
    // destroyed only after it.
    ~Game() {
        rt::setTraceFunction(rt::defaultTrace);
        Data::resetStatics();
        Data::byteSource = nullptr;
        models::GameModel::resetStatics();
    }
    Files files;
};

// One iteration covers the load, initLayers and the clean-up, so dropping the layers and unloading
// the scene are part of the reported time.
void BM_SceneLoadAndInitLayers(benchmark::State& state) {
    Game game;
    auto scene = std::make_shared<models::Scene>(SCENE, "Generated");
    // Without a display tree: the lookups and the drawing order only.
    auto engine = std::make_shared<Engine>(com::tessary::engine::EngineServices{});
    // Taken after the game, scene and engine exist, so their own allocations are left out of the
    // count.
    const std::uint64_t before = bench::allocationCount();
    std::int64_t loads = 0;
    for (auto _ : state) {
        if (!scene->load()) {
            state.SkipWithError("the generated scene did not load");
            break;
        }
        engine->scene = scene;
        engine->initLayers();
        benchmark::DoNotOptimize(engine->topLayer);
        // Drops what initLayers left in the engine before the scene is unloaded, so the next
        // iteration does not start with the previous layers.
        engine->layers = nullptr;
        engine->interactiveLayers.clear();
        scene->unload();
        ++loads;
    }
    // loads is still zero when the very first load fails, and the division must then be skipped.
    if (loads > 0)
        state.counters["allocations"] =
            benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / static_cast<double>(loads));
}
BENCHMARK(BM_SceneLoadAndInitLayers)->Unit(benchmark::kMillisecond);

}  // namespace
