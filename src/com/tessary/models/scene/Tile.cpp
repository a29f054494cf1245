/*
 * Loads the frame strips of a tile and runs its animation clock. An animated tile takes its image
 * as the strip, while an autotile composes strips from quarter pieces of its image and gives strip
 * i to variant i. Cutting a strip into rectangles uses currFrame as the cursor, so loading moves
 * the animation position. Afterwards update() advances currFrame and raises updateSource, which
 * the tile layer reads and clears when it draws.
 */
#include "com/tessary/models/scene/Tile.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Corners.h"
#include "com/tessary/models/scene/Tileset.h"
#include "framework/assets/Assets.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::models::scene {

Tile::Tile(int tileID, int collisionID, std::string metadata, int frameIndex, std::vector<int> durations,
           std::shared_ptr<AutotileFormat> autotileFormat, std::shared_ptr<std::map<int, int>> autotileMergeSet,
           const std::shared_ptr<Tileset>& parent)
    : tileID(tileID),
      collisionID(collisionID),
      metadata(std::move(metadata)),
      frameIndex(frameIndex),
      parent(parent),
      autotileMergeSet(std::move(autotileMergeSet)),
      durations(std::move(durations)) {
    // The parameter hides the member of the same name and is empty after the move, so the loop
    // below reads the format through this.
    if (autotileFormat) {
        this->autotileFormat = std::move(autotileFormat);
        // Variants are made without a tileset so that they load nothing of
        // their own: the autotile composes their strips.
        for (int i = 0; i < this->autotileFormat->autotileArrayLength; ++i) {
            // Passing no format also ends the recursion: a variant gets no variants of its own.
            auto v = std::make_shared<Tile>(tileID, collisionID, this->metadata, frameIndex, this->durations, nullptr,
                                            nullptr, nullptr);
            // Set after construction, because the variant still needs the tileset for its tile
            // size when its strip is cut.
            v->parent = parent;
            autotiles.push_back(std::move(v));
        }
    }
    // With an inactive atlas the pictures wait until the tileset's loadGraphics() reaches this
    // tile.
    if (parent && parent->isAtlasActive()) loadGraphics();
    // Loading leaves currFrame on the last frame it cut, so the clock is reset after it, not
    // before.
    currFrame = 0;
    currTime = 0;
    updateSource = false;
}

std::string Tile::imagePath() const {
    auto ts = tileset();
    return "assets/graphics/" + Engine::IMG_BASE + "/tileset-" + std::to_string(ts ? ts->ID : 0) + "-" +
           std::to_string(tileID) + ".png";
}

void Tile::loadGraphics() {
    fw::BitmapDataPtr image;
    if (isAnimated() || autotileFormat) image = fw::Assets::getBitmapData(imagePath(), false);
    if (!autotileFormat) {
        // For a plain tile the image is still null here and the call returns at once; pixels stays
        // null, which sends the drawing code to the tileset's sheet.
        loadAnimationPixels(image);
        return;
    }
    // The variants were counted by autotileArrayLength and the strips by animCorners, so the loop
    // stops at the shorter of the two.
    auto strips = createAutotileAnimations(image, *autotileFormat);
    for (std::size_t i = 0; i < strips.size() && i < autotiles.size(); ++i) autotiles[i]->loadAnimationPixels(strips[i]);
}

void Tile::unloadGraphics() {
    pixels = nullptr;
    data = nullptr;
    for (auto& v : autotiles) {
        v->pixels = nullptr;
        v->data = nullptr;
    }
}

void Tile::loadAnimationPixels(const fw::BitmapDataPtr& image) {
    if (!image) return;
    auto ts = tileset();
    int tw = ts ? ts->tileWidth : 0, th = ts ? ts->tileHeight : 0;
    pixels = image;
    data = std::make_shared<fw::Tileset>(image);
    // One rectangle per duration, added in frame order, lets the layer use a frame number directly
    // as the rectangle's id. getSource() reads currFrame, which is why the member serves as loop
    // cursor.
    for (std::size_t f = 0; f < durations.size(); ++f) {
        currFrame = static_cast<int>(f);
        data->addRect(getSource(tw, th));
    }
}

fw::RectanglePtr Tile::getSource(int tileWidth, int tileHeight) const {
    // Frames lie side by side in one row. Frame 2 of a 32 pixel wide tile at scale 2 starts at x =
    // 128 and is 64 wide.
    return std::make_shared<fw::Rectangle>(currFrame * tileWidth * Engine::SCALE, 0, tileWidth * Engine::SCALE,
                                           tileHeight * Engine::SCALE);
}

fw::Rectangle Tile::sourceRect(int x, double cornerX, double cornerY, int halfWidth, int halfHeight) {
    // Corner (1, 3) with halves of 16 pixels and x = 192 gives the piece at (208, 48), 16 by 16.
    return fw::Rectangle(halfWidth * cornerX + x, halfHeight * cornerY, halfWidth, halfHeight);
}

std::vector<fw::BitmapDataPtr> Tile::createAutotileAnimations(const fw::BitmapDataPtr& image,
                                                              const AutotileFormat& format) const {
    std::vector<fw::BitmapDataPtr> strips;
    const int n = static_cast<int>(durations.size());
    // Without frames, frame columns or a corner set for every index there
    // is nothing sound to compose; the variants then stay undrawn.
    if (!image || n == 0 || format.tilesAcross <= 0 || format.tilesDown <= 0 || std::any_of(format.animCorners.begin(), format.animCorners.end(), [](const auto& c) { return !c; })) return strips;
    // The source holds one block of tilesAcross by tilesDown cells per frame, side by side. A 384
    // pixel wide image with 2 frames and 3 cells across gives 64 pixel cells; frame 1 is then read
    // from x = 192 and written to x = 64 of the strip.
    const int frameWidth = static_cast<int>(image->get_width() / static_cast<double>(n) / format.tilesAcross);
    const int frameHeight = static_cast<int>(image->get_height() / static_cast<double>(format.tilesDown));
    if (frameWidth <= 0 || frameHeight <= 0) return strips;
    const int halfW = static_cast<int>(frameWidth * 0.5), halfH = static_cast<int>(frameHeight * 0.5);
    auto piece = std::make_shared<fw::Rectangle>();
    auto dest = std::make_shared<fw::Point>();
    auto copy = [&](const fw::BitmapDataPtr& strip, int sourceX, const fw::Point& corner, int dx, int dy) {
        *piece = sourceRect(sourceX, corner.x, corner.y, halfW, halfH);
        dest->setTo(dx, dy);
        strip->copyPixels(image, piece, dest);
    };
    // Strips are pushed in the order of animCorners, so a strip's position is its animation index.
    for (const auto& c : format.animCorners) {
        auto strip = std::make_shared<fw::BitmapData>(frameWidth * n, frameHeight, true, 0xFFFFFFFF);
        for (int f = 0; f < n; ++f) {
            const int sourceX = format.tilesAcross * f * frameWidth, destX = f * frameWidth;
            copy(strip, sourceX, c->tl, destX, 0);
            copy(strip, sourceX, c->tr, destX + halfW, 0);
            copy(strip, sourceX, c->br, destX + halfW, halfH);
            copy(strip, sourceX, c->bl, destX, halfH);
        }
        strips.push_back(std::move(strip));
    }
    return strips;
}

void Tile::update(double elapsedTime) {
    // Each step reports only its own frame change; the engine keeps the
    // news in tileUpdated until the next draw.
    updateSource = false;
    // While paused no time is added, so the animation resumes where it stood.
    if (durations.size() <= 1 || Engine::paused) return;
    // currFrame indexes durations below, so a value outside the list restarts at frame 0.
    if (currFrame < 0 || static_cast<std::size_t>(currFrame) >= durations.size()) currFrame = 0;
    currTime += static_cast<int>(std::floor(elapsedTime));
    const int d = durations[static_cast<std::size_t>(currFrame)];
    // The surplus carries into the next frame: with a duration of 100, a time of 100 still waits,
    // and 116 switches frames and leaves 16.
    if (currTime > d) {
        currTime -= d;
        updateSource = true;
        currFrame = static_cast<std::size_t>(currFrame + 1) < durations.size() ? currFrame + 1 : 0;
    }
}

namespace {
const bool registered = rt::ClassBuilder<Tile>("com.tessary.models.scene.Tile")
                            .field<&Tile::tileID>("tileID")
                            .field<&Tile::collisionID>("collisionID")
                            .field<&Tile::metadata>("metadata")
                            .field<&Tile::frameIndex>("frameIndex")
                            .field<&Tile::currFrame>("currFrame")
                            .field<&Tile::currTime>("currTime")
                            .method<&Tile::get_updateSource>("get_updateSource")
                            .method<&Tile::set_updateSource>("set_updateSource")
                            .method<&Tile::update>("update")
                            .method<&Tile::loadGraphics>("loadGraphics")
                            .method<&Tile::unloadGraphics>("unloadGraphics")
                            .done();
}

}  // namespace com::tessary::models::scene
