/*
 * Turns the live scene into a mosaic by reading one pixel per block from a snapshot and painting
 * the whole block in that colour. The tween set up in start moves the block size, and each draw
 * works out the grid anew for the current size. The grid is centred, so blocks cut off by the
 * screen's edges are cut evenly on both sides.
 */
#include "com/tessary/graphics/transitions/PixelizeTransition.h"

#include "framework/display/BitmapData.h"
#include "framework/display/Shape.h"
#include "framework/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"

#include <cmath>

namespace com::tessary::graphics::transitions {

PixelizeTransition::PixelizeTransition(double duration, int beginPixelSize, int endPixelSize)
    : Transition(duration), pixelSize(beginPixelSize), beginPixelSize(beginPixelSize), endPixelSize(endPixelSize) {}

// Nothing is painted here, so the scene shows through unchanged until a draw finds a size above 1.
void PixelizeTransition::start() {
    rect = std::make_shared<fw::Shape>();
    graphics = rect->get_graphics();
    srcImg = screenBitmap();
    pixelRect = std::make_shared<fw::Rectangle>(0, 0, 0, 0);
    show(rect);
    tween(self(), {{"pixelSize", double(endPixelSize)}});
}

void PixelizeTransition::draw(const std::shared_ptr<fw::Graphics>&) {
    const int p = pixelSize;
    // Size 1 keeps the last picture. Below 1 there would be no blocks to
    // count (a division by zero), so it does the same.
    if (p <= 1 || !graphics) return;
    graphics->clear();
    snapshot(srcImg);
    const double w = screenW(), h = screenH();
    // Rounded up so that the blocks cover the whole screen: a width of 800 with blocks of 30 gives
    // 27 columns, which reach 10 pixels too far, so the first one starts at -5.
    c = static_cast<int>(std::ceil(w / p));
    r = static_cast<int>(std::ceil(h / p));
    xOverflow = static_cast<int>(c * p - w);
    yOverflow = static_cast<int>(r * p - h);
    const double left = -xOverflow * 0.5;
    pixelRect->x = left;
    pixelRect->y = -yOverflow * 0.5;
    pixelRect->width = pixelRect->height = p;
    halfSize = static_cast<int>(p * 0.5);
    // The first read fetches the snapshot from the GPU once; the rest read
    // the CPU copy.
    for (int row = 0; row < r; ++row) {
        for (int column = 0; column < c; ++column) {
            // Samples the middle of the block. The overflow is less than one block, so this point
            // stays on the screen even for the cut-off ones: in the example the first column reads
            // x = 15 - 5 = 10 and the last reads 790.
            const std::uint32_t argb =
                srcImg->getPixel32(static_cast<int>(halfSize + pixelRect->x), static_cast<int>(halfSize + pixelRect->y));
            colorRect(*graphics, argb, pixelRect->x, pixelRect->y, p, p);
            pixelRect->x += p;
        }
        // The rectangle serves as a cursor, so x goes back to the left edge before the next row.
        pixelRect->x = left;
        pixelRect->y += p;
    }
}

void PixelizeTransition::cleanup() { hide(rect); }

namespace {
using T = PixelizeTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.PixelizeTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<double, int, int>()
                            .field<&T::pixelSize>("pixelSize")
                            .field<&T::beginPixelSize>("beginPixelSize")
                            .field<&T::endPixelSize>("endPixelSize")
                            .field<&T::rect>("rect")
                            .field<&T::graphics>("graphics")
                            .field<&T::srcImg>("srcImg")
                            .field<&T::c>("c")
                            .field<&T::r>("r")
                            .field<&T::xOverflow>("xOverflow")
                            .field<&T::yOverflow>("yOverflow")
                            .field<&T::pixelRect>("pixelRect")
                            .field<&T::halfSize>("halfSize")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
