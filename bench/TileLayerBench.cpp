// Cost per frame of three 200 by 50 tile layers of 16-pixel tiles while
// the camera scrolls across the map's width, and while it sways near one
// spot or stands still.
// Each frame runs what the engine does for tile layers: the animated tiles'
// step, the layers' tile-crossing test and the redraw of the layers whose
// view entered another tile column or row (or of all when a tile changed).
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/Tileset.h"

#include <benchmark/benchmark.h>

using com::tessary::Engine;
using namespace com::tessary::models::scene;

namespace {

constexpr int COLS = 200, ROWS = 50, TILE = 16;

struct Map {
    Map() {
        com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>();
        Engine::SCALE = 1;
        Engine::screenWidth = 640;
        Engine::screenHeight = 480;
        Engine::sceneWidth = COLS * TILE;
        Engine::sceneHeight = ROWS * TILE;
        scene->tileWidth = scene->tileHeight = TILE;
        tileset = std::make_shared<Tileset>(1, 0, "bench", 8, 8, TILE, TILE, false, std::vector<TilePtr>{});
        for (int i = 0; i < 64; ++i)
            tileset->tiles.push_back(std::make_shared<Tile>(i, -1, "", i, std::vector<int>{0}, nullptr, nullptr, tileset));
        animated = std::make_shared<Tile>(64, -1, "", 0, std::vector<int>{100, 100, 100, 100}, nullptr, nullptr, tileset);
        animated->loadAnimationPixels(std::make_shared<fw::BitmapData>(4 * TILE, TILE, true, 0xFF808080));
        tileset->pixels = std::make_shared<fw::BitmapData>(8 * TILE, 8 * TILE, true, 0xFF404040);
        tileset->setupFLTileset();
        tileset->graphicsLoaded = true;
        for (int l = 0; l < 3; ++l) {
            auto layer = std::make_shared<TileLayer>(l, l, scene, COLS, ROWS);
            for (int r = 0; r < ROWS; ++r)
                for (int c = 0; c < COLS; ++c)
                    if ((r * 7 + c * 3 + l) % 5 != 0)
                        layer->setTileAt(r, c, (r * c + l) % 97 == 0 ? animated : tileset->tiles[static_cast<std::size_t>((r + c + l) % 64)], false);
            layers.push_back(layer);
        }
        scroll.assign(layers.size(), {-1, -1});
    }
    ~Map() {
        TileLayer::resetStatics();
        com::tessary::models::GameModel::resetStatics();
        Engine::screenWidth = Engine::screenHeight = Engine::sceneWidth = Engine::sceneHeight = 0;
    }

    // One frame of `steps` 10 ms steps with the camera at (x, y).
    void frame(double x, double y, int steps) {
        bool tileUpdated = false;
        for (int s = 0; s < steps; ++s) {
            animated->update(10);
            tileUpdated = tileUpdated || animated->updateSource;
        }
        for (std::size_t l = 0; l < layers.size(); ++l) {
            const double factor = 1.0 - 0.25 * static_cast<double>(l);  // parallax
            const int vx = static_cast<int>(x * factor), vy = static_cast<int>(y * factor);
            const std::pair<int, int> cell{vx / TILE, vy / TILE};
            const bool moved = cell != scroll[l];
            scroll[l] = cell;
            if (moved || tileUpdated) {
                layers[l]->draw(vx, vy);
                ++redraws;
            }
        }
    }

    std::shared_ptr<com::tessary::engine::SceneModel> scene = std::make_shared<com::tessary::engine::SceneModel>();
    TilesetPtr tileset;
    TilePtr animated;
    std::vector<std::shared_ptr<TileLayer>> layers;
    std::vector<std::pair<int, int>> scroll;
    long redraws = 0;
};

void TileLayersScrollAcrossTheMap(benchmark::State& state) {
    Map map;
    const double speed = static_cast<double>(state.range(0));  // pixels a frame
    const double end = COLS * TILE - Engine::screenWidth;
    double x = 0;
    long frames = 0;
    for (auto _ : state) {
        map.frame(x, 100, 2);
        x += speed;
        if (x > end) x = 0;
        ++frames;
    }
    state.counters["redraws/frame"] = static_cast<double>(map.redraws) / static_cast<double>(frames);
    state.SetLabel("3 layers, 200x50 cells, 640x480 screen");
}
BENCHMARK(TileLayersScrollAcrossTheMap)->Arg(2)->Arg(8)->Arg(32);

// A camera near rest, as a follow camera is while the player walks to and
// fro: it sways `range(0)` pixels a frame back and forth over three tiles,
// so it keeps crossing tile columns. 0 is the camera standing still, the
// path that must redraw nothing. No tile animates here, so every redraw
// comes from the camera.
void TileLayersIdleCamera(benchmark::State& state) {
    Map map;
    map.animated->durations = {0};
    const double speed = static_cast<double>(state.range(0));
    constexpr double home = 400, span = 3 * TILE;
    double x = home, direction = 1;
    map.frame(x, 100, 1);
    map.redraws = 0;
    long frames = 0;
    for (auto _ : state) {
        x += direction * speed;
        if (x >= home + span || x <= home) direction = -direction;
        map.frame(x, 100, 2);
        ++frames;
    }
    state.counters["redraws/frame"] = static_cast<double>(map.redraws) / static_cast<double>(frames);
    state.SetLabel(speed == 0 ? "camera still" : "camera swaying over 3 tiles");
}
BENCHMARK(TileLayersIdleCamera)->Arg(0)->Arg(1)->Arg(4);

}  // namespace
