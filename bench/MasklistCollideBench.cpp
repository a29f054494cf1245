// Cost of one simple-physics overlap test: a mover's Masklist (one hitbox
// of 32 x 32) against a tile layer's 200 x 50 Grid of 16-pixel cells, the
// mover sweeping across the map over clear and solid cells. A test visits
// only the cells under the box and allocates nothing.
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/collision/Grid.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/collision/Masklist.h"
#include "engine/BenchActor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace col = com::tessary::models::collision;
using com::tessary::models::GameModel;

namespace {

constexpr int COLS = 200, ROWS = 50, TILE = 16;

void MasklistCollideWithGrid(benchmark::State& state) {
    GameModel::instance = std::make_shared<GameModel>();
    GameModel::collisionMap = std::make_shared<std::vector<std::vector<bool>>>(2, std::vector<bool>(2, true));

    auto terrain = std::make_shared<bench::BenchActor>(100000000, 0, 0);
    terrain->groupID = 1;
    auto grid = std::make_shared<col::Grid>(COLS * TILE, ROWS * TILE, TILE, TILE);
    // A floor, and scattered blocks above it.
    grid->setRect(0, ROWS - 2, COLS, 2, true);
    for (int r = 0; r < ROWS - 2; ++r)
        for (int c = 0; c < COLS; ++c)
            if ((r * 13 + c * 7) % 11 == 0) grid->setTile(c, r, true);
    grid->assignTo(terrain);

    auto mover = std::make_shared<bench::BenchActor>(1, 0, 0);
    auto list = std::make_shared<col::Masklist>(std::vector<col::MaskPtr>{std::make_shared<col::Hitbox>(32, 32, 0, 0)}, mover);

    const double endX = COLS * TILE - 32, endY = ROWS * TILE - 32;
    double x = 0, y = 0;
    long hits = 0, tests = 0;
    for (auto _ : state) {
        mover->colX = x;
        mover->colY = y;
        hits += list->collide(*grid) ? 1 : 0;
        ++tests;
        x += 5;
        if (x > endX) {
            x = 0;
            y += 9;
            if (y > endY) y = 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(tests);
    state.SetLabel("200x50 grid of 16-px cells, 32x32 mover");
    GameModel::resetStatics();
}
BENCHMARK(MasklistCollideWithGrid);

}  // namespace
