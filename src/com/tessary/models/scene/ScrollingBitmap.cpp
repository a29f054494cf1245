/*
 * Draws a moving background either as one bitmap, as nine bitmaps in a grid, or as a single shape
 * with a repeating fill. Each update derives xPos and yPos from the camera, from the accumulated
 * self-scroll, or from both, and resetPositions then applies them to whichever form is in use.
 * image1 supplies the tile size in all three forms, so it must stay set even when the fill has
 * replaced it on screen.
 */
#include "com/tessary/models/scene/ScrollingBitmap.h"

#include "com/tessary/Engine.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::models::scene {

namespace {

// Grid offsets of image1 ... image9, in units of the tile size.
constexpr int kGrid[9][2] = {{0, 0}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
// The copies in grid order, read in place by the per-step placing.
constexpr fw::BitmapPtr ScrollingBitmap::* kCopies[9] = {&ScrollingBitmap::image1, &ScrollingBitmap::image2, &ScrollingBitmap::image3,
                                                        &ScrollingBitmap::image4, &ScrollingBitmap::image5, &ScrollingBitmap::image6,
                                                        &ScrollingBitmap::image7, &ScrollingBitmap::image8, &ScrollingBitmap::image9};

}  // namespace

ScrollingBitmap::ScrollingBitmap(const fw::BitmapDataPtr& img, double xVelocity, double yVelocity, double parallaxX, double parallaxY,
                                 int backgroundID, bool repeats)
    : repeats(repeats) {
    image1 = std::make_shared<fw::Bitmap>(img, "auto", false);
    addChild(image1);
    cacheWidth = image1->get_width();
    cacheHeight = image1->get_height();
    if (repeats) {
        fw::BitmapPtr* rest[] = {&image2, &image3, &image4, &image5, &image6, &image7, &image8, &image9};
        // Starts at grid entry 1, as entry 0 is image1. For a 100 x 50 image, image4 at offset
        // (-1, -1) goes to (-100, -50).
        for (int i = 0; i < 8; ++i) {
            auto copy = std::make_shared<fw::Bitmap>(img, "auto", false);
            copy->set_x(kGrid[i + 1][0] * cacheWidth);
            copy->set_y(kGrid[i + 1][1] * cacheHeight);
            addChild(copy);
            *rest[i] = std::move(copy);
        }
    }
    this->xVelocity = xVelocity;
    this->yVelocity = yVelocity;
    this->parallaxX = parallaxX;
    this->parallaxY = parallaxY;
    // update tests these flags, not the velocities or factors, so changing those later does not
    // switch the motion on or off.
    scrolling = xVelocity != 0 || yVelocity != 0;
    this->backgroundID = backgroundID;
    parallax = parallaxX != 0 || parallaxY != 0;
}

void ScrollingBitmap::fillWithTiles(int w, int h) {
    // Without repeats, images() returns only image1 and nothing is removed here.
    for (const auto& copy : images())
        if (copy && copy != image1) removeChild(copy);
    image2 = image3 = image4 = image5 = image6 = image7 = image8 = image9 = nullptr;
    // image1 stays the tile's holder (its size is the grid spacing), unshown.
    if (image1 && image1->get_parent()) removeChild(image1);
    fillWidth = std::max(w, 0);
    fillHeight = std::max(h, 0);
    tiles = std::make_shared<fw::Shape>();
    // tiles must exist by now, because drawTiles draws into it without a check.
    drawTiles(image1 ? image1->get_bitmapData() : nullptr);
    addChild(tiles);
    resetPositions();
}

// In fill mode image1 takes the new frame too, so the next resetPositions reads the new tile size.
void ScrollingBitmap::showImage(const fw::BitmapDataPtr& img) {
    for (auto& copy : images())
        if (copy) copy->set_bitmapData(img);
    if (tiles) drawTiles(img);
}

void ScrollingBitmap::drawTiles(const fw::BitmapDataPtr& img) {
    auto g = tiles->get_graphics();
    g->clear();
    // With no usable image the fill stays cleared.
    if (!img || img->get_width() <= 0 || img->get_height() <= 0) return;
    const double tw = img->get_width(), th = img->get_height();
    // Starts a whole tile up and left, as the copies of the grid do.
    g->beginBitmapFill(img, nullptr, true, false);
    // The margin covers a shift of one tile either way. With 64-pixel tiles and a fill of 800 the
    // rectangle spans -64 to 928; moved by 64 it still starts at 0, and moved by -64 it still ends
    // at 864.
    g->drawRect(-tw, -th, fillWidth + 3 * tw, fillHeight + 3 * th);
    g->endFill();
}

std::vector<fw::BitmapPtr> ScrollingBitmap::images() const {
    // After fillWithTiles the entries past the first are null, so callers must test each one.
    if (!repeats) return {image1};
    return {image1, image2, image3, image4, image5, image6, image7, image8, image9};
}

// Parallax sets the base offset, and self-scroll is added on top while running. With neither
// active the offsets are computed but nothing on screen is moved.
void ScrollingBitmap::update(double x, double y, double) {
    bool place = false;
    if (parallax) {
        xPos = -rt::Std::toInt(parallaxX * x);
        yPos = -rt::Std::toInt(parallaxY * y);
        place = true;
    } else if (running) {
        xPos = 0;
        yPos = 0;
    } else {
        xPos = xP;
        yPos = yP;
    }
    if (scrolling && running) {
        // A velocity of 5 at scale 2 adds 5 / 10 * 2 = 1 pixel per call.
        xP += xVelocity / 10 * Engine::SCALE;
        yP += yVelocity / 10 * Engine::SCALE;
        // A single image is not wrapped, so its offset keeps growing.
        if (repeats) {
            // Back to the start, not a remainder: the copies line up again there.
            if (xP < -cacheWidth || xP > cacheWidth) xP = 0;
            if (yP < -cacheHeight || yP > cacheHeight) yP = 0;
        }
        // Flooring places the image on whole pixels while xP keeps the fraction: at 0.3 per step
        // the fourth step has 1.2 and shows 1.
        xPos += std::floor(xP);
        yPos += std::floor(yP);
        // Starting from 0, curStep reaches 1 on each scrolling step and falls back to 0, so the
        // copies are placed every time.
        curStep += 1;
        if (curStep >= 1) {
            curStep -= std::floor(curStep);
            resetPositions();
        }
        return;
    }
    if (place) resetPositions();
}

void ScrollingBitmap::resetPositions() {
    cacheWidth = image1->get_width();
    cacheHeight = image1->get_height();
    if (repeats) {
        // fmod keeps the sign: with a width of 100, -250 becomes -50, which shows the same
        // picture. Exactly -100 is left alone.
        if (xPos < -cacheWidth) xPos = std::fmod(xPos, cacheWidth);
        if (yPos < -cacheHeight) yPos = std::fmod(yPos, cacheHeight);
    }
    // The fill takes the offset image1 would have, as its drawing already includes the margin.
    if (tiles) {
        tiles->set_x(xPos);
        tiles->set_y(yPos);
    }
    const std::size_t copies = repeats ? 9 : 1;
    for (std::size_t i = 0; i < copies; ++i) {
        const fw::BitmapPtr& copy = this->*kCopies[i];
        // Copies dropped by fillWithTiles are null.
        if (!copy) continue;
        copy->set_x(xPos + kGrid[i][0] * cacheWidth);
        copy->set_y(yPos + kGrid[i][1] * cacheHeight);
    }
}

namespace {
// fillWithTiles, showImage and the fill size are not registered, so they are for C++ callers.
const bool registered = rt::ClassBuilder<ScrollingBitmap>("com.tessary.models.scene.ScrollingBitmap", "openfl.display.Sprite")
                            .field<&ScrollingBitmap::image1>("image1")
                            .field<&ScrollingBitmap::image2>("image2")
                            .field<&ScrollingBitmap::image3>("image3")
                            .field<&ScrollingBitmap::image4>("image4")
                            .field<&ScrollingBitmap::image5>("image5")
                            .field<&ScrollingBitmap::image6>("image6")
                            .field<&ScrollingBitmap::image7>("image7")
                            .field<&ScrollingBitmap::image8>("image8")
                            .field<&ScrollingBitmap::image9>("image9")
                            .field<&ScrollingBitmap::speed>("speed")
                            .field<&ScrollingBitmap::curStep>("curStep")
                            .field<&ScrollingBitmap::running>("running")
                            .field<&ScrollingBitmap::parallax>("parallax")
                            .field<&ScrollingBitmap::scrolling>("scrolling")
                            .field<&ScrollingBitmap::cacheWidth>("cacheWidth")
                            .field<&ScrollingBitmap::cacheHeight>("cacheHeight")
                            .field<&ScrollingBitmap::xP>("xP")
                            .field<&ScrollingBitmap::yP>("yP")
                            .field<&ScrollingBitmap::xPos>("xPos")
                            .field<&ScrollingBitmap::yPos>("yPos")
                            .field<&ScrollingBitmap::xVelocity>("xVelocity")
                            .field<&ScrollingBitmap::yVelocity>("yVelocity")
                            .field<&ScrollingBitmap::parallaxX>("parallaxX")
                            .field<&ScrollingBitmap::parallaxY>("parallaxY")
                            .field<&ScrollingBitmap::backgroundID>("backgroundID")
                            .field<&ScrollingBitmap::repeats>("repeats")
                            .field<&ScrollingBitmap::tiles>("tiles")
                            .method<&ScrollingBitmap::resetPositions>("resetPositions")
                            .method<&ScrollingBitmap::start>("start")
                            .method<&ScrollingBitmap::stop>("stop")
                            .method<&ScrollingBitmap::update>("update")
                            .done();
}

}  // namespace com::tessary::models::scene
