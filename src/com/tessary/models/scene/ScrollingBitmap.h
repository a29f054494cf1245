#pragma once
// Shows a background image that repeats or scrolls by itself: one copy, or a
// 3 x 3 grid of copies around `image1` that moves with the camera (parallax)
// and by its own velocity, wrapping by whole tiles.

#include "framework/display/Bitmap.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"

namespace com::tessary::models::scene {

class ScrollingBitmap : public fw::Sprite {
public:
    ScrollingBitmap() : ScrollingBitmap(nullptr, 0, 0) {}
    ScrollingBitmap(const fw::BitmapDataPtr& img, double xVelocity, double yVelocity, double parallaxX = 0, double parallaxY = 0,
                    int backgroundID = 0, bool repeats = true);

    void start() { running = true; }
    void stop() { running = false; }
    // Camera top-left in scaled pixels; `elapsed` unused (the motion is per step).
    void update(double x, double y, double elapsed);
    // Re-reads the tile size, wraps the position and places the copies.
    void resetPositions();

    // The copies in child order; only the first when the image does not repeat.
    std::vector<fw::BitmapPtr> images() const;
    // Shows the image as one repeating fill over w x h pixels and a tile
    // around them, in place of the copies: for a tile that could not be
    // repeated into one picture covering the screen.
    void fillWithTiles(int w, int h);
    // Shows another frame in every copy, or in the fill.
    void showImage(const fw::BitmapDataPtr& img);

    fw::BitmapPtr image1, image2, image3, image4, image5, image6, image7, image8, image9;
    double speed = 0;
    double curStep = 0;
    bool running = true;
    bool parallax = false;
    bool scrolling = false;
    // Grid spacing: the size of image1.
    double cacheWidth = 0;
    double cacheHeight = 0;
    // Accumulated self-scroll offset.
    double xP = 0;
    double yP = 0;
    // Where image1 sits.
    double xPos = 0;
    double yPos = 0;
    // Per step: velocity / 10 x scale pixels.
    double xVelocity = 0;
    double yVelocity = 0;
    double parallaxX = 0;
    double parallaxY = 0;
    int backgroundID = 0;
    bool repeats = true;
    // The repeating fill, when fillWithTiles replaced the copies.
    std::shared_ptr<fw::Shape> tiles;
    // Pixels the fill covers beyond its tile margin.
    int fillWidth = 0;
    int fillHeight = 0;

private:
    void drawTiles(const fw::BitmapDataPtr& img);
};

using ScrollingBitmapPtr = std::shared_ptr<ScrollingBitmap>;

}  // namespace com::tessary::models::scene
