// Backgrounds as they reach the screen through the GL renderer: a solid
// colour, a vertical gradient and a repeated image background. Skipped
// where no display is reachable.

#include "com/tessary/Engine.h"
#include "com/tessary/models/background/ColorBackground.h"
#include "com/tessary/models/background/GradientBackground.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "framework/display/Shape.h"
#include "support/GlPixelTest.h"
#include "support/content/ContentFiles.h"

namespace background_pixel_test {

namespace {

using com::tessary::Engine;
using namespace com::tessary::models::background;
using com::tessary::models::scene::layers::BackgroundLayer;

// Renders through the shared GL test base and reads back single pixels. Engine's screen size is
// static state that outlives a test, so TearDown zeroes it to keep one test's size out of the
// next.
class BackgroundPixelTest : public testsupport::GlPixelTest {
protected:
    void TearDown() override { Engine::screenWidth = Engine::screenHeight = 0; }
    void draw() { renderStage(); }
};

TEST_F(BackgroundPixelTest, ColourAndGradientFillTheColourLayer) {
    auto colorLayer = std::make_shared<fw::Shape>();
    stage_->addChild(colorLayer);
    ColorBackground(0x3366CC).draw(colorLayer->get_graphics().get(), 0, 0, W, H);
    draw();
    EXPECT_TRUE(near(pixel(0, 0), 0x3366CC));
    EXPECT_TRUE(near(pixel(W - 1, H - 1), 0x3366CC));

    // This draws into the graphics that already holds the solid fill, so the checks below also
    // depend on draw replacing what was there.
    GradientBackground(0xFF0000, 0x0000FF).draw(colorLayer->get_graphics().get(), 0, 0, W, H);
    draw();
    EXPECT_TRUE(near(pixel(W / 2, 0), 0xFF0000, 12)) << "red at the top";
    EXPECT_TRUE(near(pixel(W / 2, H - 1), 0x0000FF, 12)) << "blue at the bottom";
    // Halfway down, red and blue are both near 127.5, so 0x7F and 0x80 are equally right. The
    // looser tolerance of 12 leaves room for that rounding and for sampling inside the first and
    // last rows.
    EXPECT_TRUE(near(pixel(0, H / 2), 0x800080, 12));
    EXPECT_TRUE(near(pixel(W - 1, H / 2), 0x800080, 12)) << "no change across";
}

TEST_F(BackgroundPixelTest, RepeatedImageBackgroundCoversTheScreenInTiles) {
    testsupport::ContentFiles files;
    files.install();
    Engine::SCALE = 1;
    Engine::screenWidth = W;
    Engine::screenHeight = H;
    // 10 x 10 tiles: red left half, green right half, a blue bottom row.
    auto tile = std::make_shared<fw::BitmapData>(10, 10, true, 0xFFFF0000);
    tile->fillRect(std::make_shared<fw::Rectangle>(5, 0, 5, 10), 0xFF00FF00);
    // Painted last on purpose: the green rectangle is 10 high, so filling it after this one would
    // cover the right half of the blue row.
    tile->fillRect(std::make_shared<fw::Rectangle>(0, 9, 10, 1), 0xFF0000FF);
    auto layer = std::make_shared<BackgroundLayer>(1, "Back", 0, 0, 0, 1, rt::Dynamic(), 77, false);
    layer->loadFromImg(tile, true);
    layer->setScrollFactor(0.5, 0);
    stage_->addChild(layer);
    // The horizontal scroll factor of 0.5 turns 14 into a shift of 7 pixels; the vertical factor
    // of 0 leaves the rows unshifted.
    layer->updatePosition(14, 0, 10);
    draw();
    // The grid sits at -7: tile columns start at x = 3, 13, 23, ...
    for (int x0 : {3, 13, 43, 53}) {
        // With x0 = 13, pixel 14 is tile column 1 (red) and pixel 20 is tile column 7 (green).
        // Rows 9 and 39 are both tile row 9, the blue one, which shows that tiles repeat downwards
        // too.
        EXPECT_TRUE(near(pixel(x0 + 1, 4), 0xFF0000)) << x0;
        EXPECT_TRUE(near(pixel(x0 + 7, 4), 0x00FF00)) << x0;
        EXPECT_TRUE(near(pixel(x0 + 1, 9), 0x0000FF)) << x0;
        EXPECT_TRUE(near(pixel(x0 + 1, 39), 0x0000FF)) << x0;
    }
    // The copy that starts at -7 shows its column 7 at x = 0, which is in the green half.
    EXPECT_TRUE(near(pixel(0, 20), 0x00FF00)) << "the first copy starts off screen";
    EXPECT_TRUE(near(pixel(W - 1, H - 2), 0xFF0000));
}

}  // namespace

}  // namespace background_pixel_test
