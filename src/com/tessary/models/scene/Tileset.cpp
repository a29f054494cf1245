/*
 * Loads a tileset's sheet and prepares it for drawing. Loading reads the image, lets the tiles
 * load their own strips, then copies the sheet into a padded one and registers a rectangle per
 * tile; sheetMap links tile IDs to those rectangles. The padding written by convertPixels() and
 * the offsets computed by getImageSourceForTile() describe the same layout, so a change to one
 * needs the same change in the other. The original image may be disposed once the padded copy
 * exists.
 */
#include "com/tessary/models/scene/Tileset.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/scene/Tile.h"
#include "framework/assets/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

#include <cmath>

namespace com::tessary::models::scene {

Tileset::Tileset(int ID, int atlasID, std::string name, int framesAcross, int framesDown, int tileWidth,
                 int tileHeight, bool readableImages, std::vector<std::shared_ptr<Tile>> tiles)
    : Resource(ID, std::move(name), atlasID),
      framesAcross(framesAcross),
      framesDown(framesDown),
      tileWidth(tileWidth),
      tileHeight(tileHeight),
      tiles(std::move(tiles)),
      readableImages(readableImages) {}

std::string Tileset::imagePath() const {
    return "assets/graphics/" + Engine::IMG_BASE + "/tileset-" + std::to_string(ID) + ".png";
}

std::shared_ptr<Tile> Tileset::getTile(int tileID) const {
    // The tile ID is the index into tiles, so the list must keep null entries for unused IDs.
    if (tileID < 0 || static_cast<std::size_t>(tileID) >= tiles.size()) return nullptr;
    return tiles[static_cast<std::size_t>(tileID)];
}

void Tileset::loadGraphics() {
    if (graphicsLoaded) return;
    pixels = fw::Assets::getBitmapData(imagePath(), false);
    for (auto& t : tiles)
        if (t) t->loadGraphics();
    // Must come before the disposal below, since it copies the pixels. Drawing then uses the copy.
    setupFLTileset();
    if (pixels && Config::disposeImages && !readableImages) pixels->dispose();
    graphicsLoaded = true;
}

void Tileset::unloadGraphics() {
    if (!graphicsLoaded) return;
    if (pixels && pixels->get_readable()) pixels->dispose();
    pixels = nullptr;
    flTileset = nullptr;
    for (auto& t : tiles)
        if (t) t->unloadGraphics();
    graphicsLoaded = false;
}

void Tileset::reloadGraphics(int tileID) {
    // -1 reloads the whole set. A single tile reloads only its own strip; the shared sheet is left
    // as it is.
    if (tileID == -1) {
        unloadGraphics();
        loadGraphics();
    } else if (auto t = getTile(tileID)) {
        t->unloadGraphics();
        t->loadGraphics();
    }
    // Tells the engine that a tile changed, so that the layers are drawn again with the new
    // pictures.
    if (Engine::engine) Engine::engine->tileUpdated = true;
}

void Tileset::setupFLTileset() {
    // Cleared before the early returns, so no ids of an earlier sheet survive a failed load.
    sheetMap.clear();
    if (!pixels) return;
    auto converted = convertPixels(*pixels);
    if (!converted) {
        RT_TRACE("com.tessary.models.scene.Tileset",
                 "Tileset " + sID + " has no usable tile size; its plain tiles are not drawn.");
        flTileset = nullptr;
        return;
    }
    flTileset = std::make_shared<fw::Tileset>(converted);
    for (auto& t : tiles) {
        if (!t) continue;
        // Null entries are skipped, so a rectangle's id can differ from the tile ID and has to be
        // recorded.
        sheetMap[t->tileID] =
            flTileset->addRect(std::make_shared<fw::Rectangle>(getImageSourceForTile(t->tileID, tileWidth, tileHeight)));
    }
}

fw::BitmapDataPtr Tileset::convertPixels(const fw::BitmapData& image) const {
    const int tw = static_cast<int>(tileWidth * Engine::SCALE), th = static_cast<int>(tileHeight * Engine::SCALE);
    // Also guards the divisions below; a small tile at a small scale can truncate to 0.
    if (tw <= 0 || th <= 0) return nullptr;
    const int w = image.get_width(), h = image.get_height();
    // Only whole tiles are counted. A 100 pixel wide image with 32 pixel tiles has 3 across, and
    // the last 4 columns are not copied; the new sheet is 106 wide.
    const int across = w / tw, down = h / th;
    auto out = std::make_shared<fw::BitmapData>(w + across * 2, h + down * 2, true, 0);
    const int ow = out->get_width();
    const auto& src = image.pixels();
    auto& dst = out->mutablePixels();
    if (src.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return out;  // disposed image
    auto at = [](int width, int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
    for (int r = 0; r < down; ++r) {
        for (int c = 0; c < across; ++c) {
            // Each tile takes 2 extra pixels per direction, one on either side. With 32 pixel
            // tiles, column 1 starts at 1 * 34 + 1 = 35.
            const int x0 = c * (tw + 2) + 1, y0 = r * (th + 2) + 1;
            for (int j = 0; j < th; ++j)
                for (int i = 0; i < tw; ++i) dst[at(ow, x0 + i, y0 + j)] = src[at(w, c * tw + i, r * th + j)];
            // The border repeats the tile's outermost pixels, so sampling slightly outside the
            // rectangle finds the tile's own colour instead of a neighbour's. The four corner
            // pixels of the border stay transparent.
            for (int i = 0; i < tw; ++i) {
                dst[at(ow, x0 + i, y0 - 1)] = dst[at(ow, x0 + i, y0)];
                dst[at(ow, x0 + i, y0 + th)] = dst[at(ow, x0 + i, y0 + th - 1)];
            }
            for (int j = 0; j < th; ++j) {
                dst[at(ow, x0 - 1, y0 + j)] = dst[at(ow, x0, y0 + j)];
                dst[at(ow, x0 + tw, y0 + j)] = dst[at(ow, x0 + tw - 1, y0 + j)];
            }
        }
    }
    return out;
}

fw::Rectangle Tileset::getImageSourceForTile(int tileID, int tw, int th) const {
    fw::Rectangle r(0, 0, tw * Engine::SCALE, th * Engine::SCALE);
    auto t = getTile(tileID);
    // An unknown tile or a sheet without columns keeps the rectangle at (0, 0).
    if (t && framesAcross > 0) {
        const int f = t->frameIndex;
        const double row = std::floor(static_cast<double>(f) / framesAcross);
        const double column = std::floor(std::fmod(static_cast<double>(f), framesAcross));
        // Adds the borders passed so far plus the tile's own. Frame 5 with 4 across is row 1,
        // column 1; at 32 pixels and scale 1 it starts at (35, 35), matching convertPixels().
        r.x = column * tw * Engine::SCALE + column * 2 + 1;
        r.y = row * th * Engine::SCALE + row * 2 + 1;
    }
    return r;
}

namespace {
const bool registered = rt::ClassBuilder<Tileset>("com.tessary.models.scene.Tileset", "com.tessary.models.Resource")
                            .field<&Tileset::framesAcross>("framesAcross")
                            .field<&Tileset::framesDown>("framesDown")
                            .field<&Tileset::tileWidth>("tileWidth")
                            .field<&Tileset::tileHeight>("tileHeight")
                            .field<&Tileset::readableImages>("readableImages")
                            .field<&Tileset::graphicsLoaded>("graphicsLoaded")
                            .method<&Tileset::setupFLTileset>("setupFLTileset")
                            .done();
}

}  // namespace com::tessary::models::scene
