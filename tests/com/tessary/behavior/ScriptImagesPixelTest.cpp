// The image functions that go through the GL renderer: scaled copies and
// drawing with a blend mode into image data, and attached images with
// their filters and tweens as they reach the screen. Skipped where no
// display is reachable.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptFilters.h"
#include "com/tessary/behavior/ScriptImages.h"
#include "com/tessary/graphics/BitmapWrapper.h"
#include "com/tessary/models/scene/Layer.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BlendMode.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "support/GlPixelTest.h"

namespace script_images_pixel_test {

namespace {

using com::tessary::behavior::ScriptFilters;
using com::tessary::behavior::ScriptImages;
using com::tessary::graphics::BitmapWrapper;

// Adds nothing to the base fixture, which supplies the stage, the rendering and the pixel reads;
// the name only groups these tests.
class ScriptImagesPixelTest : public testsupport::GlPixelTest {};

TEST_F(ScriptImagesPixelTest, ScaledCopiesAndBlendedDrawsIntoImages) {
    // Four different colours, so that a flip or a swap of the axes would show in the scaled copy.
    auto source = std::make_shared<fw::BitmapData>(2, 2, true, 0xFFFF0000u);
    source->setPixel32(1, 0, 0xFF00FF00u);
    source->setPixel32(0, 1, 0xFF0000FFu);
    source->setPixel32(1, 1, 0xFFFFFFFFu);
    // Twice as wide and three times as high: each source pixel becomes a block 2 wide and 3 high,
    // and 2x2 grows to 4x6.
    auto big = ScriptImages::resizeImage(source, 2, 3, false);
    ASSERT_TRUE(big);
    ASSERT_EQ(big->get_width(), 4);
    ASSERT_EQ(big->get_height(), 6);
    struct Probe {
        int x, y;
        std::uint32_t want;
    };
    // The probes sit at the block edges, where blending between neighbours would show first: 1,2
    // is the last red pixel, 2,2 lies in the first green column and 0,3 in the first blue row.
    for (Probe p : {Probe{0, 0, 0xFF0000}, Probe{1, 2, 0xFF0000}, Probe{3, 0, 0x00FF00}, Probe{2, 2, 0x00FF00}, Probe{0, 3, 0x0000FF},
                    Probe{3, 5, 0xFFFFFF}})
        EXPECT_TRUE(near(big->getPixel32(p.x, p.y), p.want)) << p.x << "," << p.y;

    auto dest = std::make_shared<fw::BitmapData>(6, 6, true, 0xFF000080u);
    // Drawn at 2,1 the source covers columns 2 to 3 and rows 1 to 2. So 2,1 gets its red corner,
    // 3,2 its white one, and 4,3 is the first pixel past it diagonally.
    ScriptImages::drawImageOnImage(source, dest, 2, 1, rt::Dynamic());
    EXPECT_TRUE(near(dest->getPixel32(2, 1), 0xFF0000));
    EXPECT_TRUE(near(dest->getPixel32(3, 2), 0xFFFFFF));
    EXPECT_TRUE(near(dest->getPixel32(0, 0), 0x000080));
    EXPECT_TRUE(near(dest->getPixel32(4, 3), 0x000080)) << "only the source's rectangle";

    // Any mode but normal is drawn with that mode: multiply darkens.
    auto grey = std::make_shared<fw::BitmapData>(2, 2, true, 0xFF808080u);
    auto white = std::make_shared<fw::BitmapData>(2, 2, true, 0xFFFFFFFFu);
    // The first image is drawn into the second, so the result is read from white. Multiplying 80
    // hex by full white gives 80 hex again.
    ScriptImages::drawImageOnImage(grey, white, 0, 0, rt::Dynamic(fw::BlendMode::MULTIPLY));
    EXPECT_TRUE(near(white->getPixel32(1, 1), 0x808080));
}

TEST_F(ScriptImagesPixelTest, AttachedImagesShowTheirFiltersAndPlaces) {
    auto layer = std::make_shared<com::tessary::models::scene::Layer>(1, "Images", 0, 1, 1, 1, rt::Dynamic(), nullptr);
    stage_->addChild(layer);
    auto make = [](std::uint32_t argb) {
        return std::make_shared<BitmapWrapper>(std::make_shared<fw::Bitmap>(std::make_shared<fw::BitmapData>(8, 8, true, argb)));
    };
    auto white = make(0xFFFFFFFFu), red = make(0xFFFF0000u);
    // White covers 4 to 11 both ways and red 8 to 15, so 5,5 belongs to white alone while 9,9 lies
    // in the overlap and tells which one is in front.
    ScriptImages::attachImageToLayer(white, layer, 4, 4, std::nullopt);
    ScriptImages::attachImageToLayer(red, layer, 8, 8, std::nullopt);
    renderStage();
    EXPECT_TRUE(near(pixel(5, 5), 0xFFFFFF));
    EXPECT_TRUE(near(pixel(9, 9), 0xFF0000)) << "red in front";

    ScriptImages::setFilterForImage(white, ScriptFilters::createNegativeFilter());
    ScriptImages::bringImagetoFront(white);
    // Red now covers columns 30 to 37 and keeps rows 8 to 15, so 33,9 is inside it and 20,20 is
    // outside both images.
    ScriptImages::setXForImage(red, 30);
    renderStage();
    EXPECT_TRUE(near(pixel(5, 5), 0x000000)) << "the negative of white";
    EXPECT_TRUE(near(pixel(9, 9), 0x000000)) << "white now in front";
    EXPECT_TRUE(near(pixel(33, 9), 0xFF0000));
    EXPECT_TRUE(near(pixel(20, 20), 0x000000)) << "nothing drawn there";

    // White comes back without a new image being set, so the filter changed only what is shown and
    // not the pixels underneath.
    ScriptImages::clearFiltersForImage(white);
    renderStage();
    EXPECT_TRUE(near(pixel(5, 5), 0xFFFFFF));
}

}  // namespace

}  // namespace script_images_pixel_test
