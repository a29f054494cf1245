// Switching scenes in the engine on the sample game's content: clean-up of
// the old scene, the atlases swapped, the next scene read and built (layers,
// regions, actors, camera, behaviours). Between the two sample scenes, and
// between the small one and a generated large scene (8 tile layers of 400 by
// 60 cells, 400 placed actors, 40 regions, which the bench factory reads
// but makes none of) whose atlas is not the sample scenes' one, so each
// switch unloads one atlas and loads the other. Reports the time per switch.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "engine/BenchFactory.h"
#include "engine/BenchGameFolder.h"
#include "engine/BenchRoot.h"
#include "engine/BenchServices.h"
#include "runtime/Trace.h"

#include "support/WallRate.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace com::tessary;
namespace fs = std::filesystem;

constexpr int MEADOW = 0, PLAIN = 1, LARGE = 2;
constexpr int LAYERS = 8, COLS = 400, ROWS = 60, ACTORS = 400, REGIONS = 40;

// The large scene in the content tool's description: rows of ground with
// gaps, platforms above, actors of the sample's types along it.
std::string largeScene() {
    std::ostringstream s;
    s << R"({"id": 2, "name": "Large", "width": )" << COLS * 32 << R"(, "height": )" << ROWS * 32
      << R"(, "tileWidth": 32, "tileHeight": 32, "gravityY": 20, "atlases": [2], "background": {"color": "#203040"}, "layers": [)";
    for (int l = 0; l < LAYERS; ++l) {
        if (l) s << ",";
        s << R"({"id": )" << l << R"(, "name": "Layer )" << l << R"(", "order": )" << l
          << R"(, "tiles": {"legend": {"#": [1, 1], "=": [1, 0]}, "y": 0, "rows": [)";
        for (int r = 0; r < ROWS; ++r) {
            if (r) s << ",";
            std::string row(COLS, '.');
            for (int c = 0; c < COLS; ++c)
                if ((r + l) % 7 == 0 ? (c / 5 + l) % 3 != 0 : (r > ROWS - 6 && c % 13 != 0)) row[static_cast<std::size_t>(c)] = r % 2 ? '#' : '=';
            s << '"' << row << '"';
        }
        s << "]}}";
    }
    s << R"(], "actors": [)";
    for (int a = 0; a < ACTORS; ++a) {
        if (a) s << ",";
        s << R"({"aid": )" << a + 1 << R"(, "type": )" << (a % 3 == 0 ? 10 : 15) << R"(, "x": )" << (a * 97) % (COLS * 32)
          << R"(, "y": )" << (a * 31) % (ROWS * 32) << R"(, "layer": )" << a % LAYERS << "}";
    }
    s << R"(], "regions": [)";
    for (int r = 0; r < REGIONS; ++r) {
        if (r) s << ",";
        s << R"({"id": )" << r << R"(, "name": "Region )" << r << R"(", "x": )" << r * 300 << R"(, "y": 100, "box": [64, 128]})";
    }
    s << R"(], "behaviors": []})";
    return s.str();
}

struct Game {
    Game() {
        const fs::path folder = gameFolder.folder();
        fs::create_directories(folder / "scenes");
        const fs::path content = bench::BenchGameFolder::sampleContent();
        for (const char* scene : {"meadow.json", "plain.json"}) fs::copy_file(content / "scenes" / scene, folder / "scenes" / scene);
        std::ofstream(folder / "scenes" / "large.json") << largeScene();
        std::string description = bench::BenchGameFolder::readText(content / "game.json");
        const std::string list = R"("scenes": ["scenes/meadow.json", "scenes/plain.json"])";
        description.replace(description.find(list), list.size(), R"("scenes": ["scenes/meadow.json", "scenes/plain.json", "scenes/large.json"])");
        // An atlas of the large scene alone, so that entering it unloads
        // the sample scenes' own atlas and leaving it loads that again.
        const std::string atlas = R"({"id": 1, "name": "Meadow", "allScenes": false})";
        description.replace(description.find(atlas), atlas.size(), atlas + R"(, {"id": 2, "name": "Large", "allScenes": false})");
        gameFolder.build(description, folder);
        Config::initSceneID = PLAIN;
        engine::EngineServices s = bench::benchServices();
        s.content = std::make_shared<engine::DataGameContent>();
        s.display = std::make_shared<engine::FrameworkDisplayFactory>();
        s.actors = std::make_shared<bench::BenchFactory>();
        e = Engine::create(std::make_shared<bench::BenchRoot>(), s);
    }
    ~Game() { e = nullptr; }
    // The engine's own entry: the request, then the frame's enterScene.
    void switchTo(int id) {
        e->switchScene(id, nullptr, nullptr);
        e->leave->deactivate();
        e->enterScene();
    }
    bench::BenchGameFolder gameFolder{"switch"};
    std::shared_ptr<Engine> e;
};

void switchBetween(benchmark::State& state, int one, int two) {
    Game game;
    game.switchTo(two);
    if (!game.e->scene || game.e->scene->ID != two) {
        state.SkipWithError("the scene did not load");
        return;
    }
    state.counters["actors"] = game.e->allActors->size();
    state.counters["regions"] = game.e->regions->size();
    game.switchTo(one);
    std::int64_t switches = 0;
    const bench::WallRate wall;
    for (auto _ : state) {
        game.switchTo(two);
        game.switchTo(one);
        switches += 2;
    }
    state.SetItemsProcessed(switches);
    state.counters["per switch"] = benchmark::Counter(static_cast<double>(switches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    wall.report(state, "per switch wall", static_cast<double>(switches));
}

void BM_SwitchBetweenSampleScenes(benchmark::State& state) { switchBetween(state, PLAIN, MEADOW); }
BENCHMARK(BM_SwitchBetweenSampleScenes)->Unit(benchmark::kMillisecond);

void BM_SwitchToLargeSceneWithAtlasSwap(benchmark::State& state) { switchBetween(state, PLAIN, LARGE); }
BENCHMARK(BM_SwitchToLargeSceneWithAtlasSwap)->Unit(benchmark::kMillisecond);

}  // namespace
