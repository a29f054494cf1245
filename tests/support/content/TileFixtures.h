#pragma once
// Tilesets and images made in code for the tile tests.

#include "com/tessary/Engine.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Corners.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/Tileset.h"
#include "framework/display/BitmapData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport {

using com::tessary::models::scene::AutotileFormat;
using com::tessary::models::scene::AutotileFormatPtr;
using com::tessary::models::scene::Corners;
using com::tessary::models::scene::CornersPtr;
using com::tessary::models::scene::Tile;
using com::tessary::models::scene::TilePtr;
using com::tessary::models::scene::TilesetPtr;
using com::tessary::models::scene::Tileset;

// Every pixel different: x in the green byte, y in the blue byte, the
// picture number in the red byte.
inline std::uint32_t sheetPixel(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 8 | static_cast<std::uint32_t>(y & 0xFF);
}
inline fw::BitmapDataPtr sheet(int w, int h) {
    auto bd = std::make_shared<fw::BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bd->setPixel32(x, y, sheetPixel(x, y));
    return bd;
}

// A tileset of `count` plain tiles, tile i on picture i.
inline TilesetPtr plainTileset(int id, int across, int down, int size, int count) {
    auto ts = std::make_shared<Tileset>(id, 0, "set", across, down, size, size, false, std::vector<TilePtr>{});
    for (int i = 0; i < count; ++i)
        ts->tiles.push_back(std::make_shared<Tile>(i, -1, "", i, std::vector<int>{0}, nullptr, nullptr, ts));
    return ts;
}

// Statics the tile code reads, restored afterwards.
struct EngineStatics {
    EngineStatics() {
        com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>();
        com::tessary::Engine::IMG_BASE = "1x";
    }
    ~EngineStatics() {
        com::tessary::Engine::SCALE = 1;
        com::tessary::Engine::IMG_BASE.clear();
        com::tessary::Engine::paused = false;
        com::tessary::Engine::screenWidth = com::tessary::Engine::screenHeight = 0;
        com::tessary::Engine::sceneWidth = com::tessary::Engine::sceneHeight = 0;
        com::tessary::models::GameModel::resetStatics();
    }
};

// 256 distinct corner sets: every pattern is its own animation index.
inline AutotileFormatPtr patternFormat() {
    std::vector<CornersPtr> corners;
    for (int i = 0; i < 256; ++i) corners.push_back(std::make_shared<Corners>());
    return std::make_shared<AutotileFormat>("every", 9, 1, 1, corners);
}

}  // namespace testsupport
