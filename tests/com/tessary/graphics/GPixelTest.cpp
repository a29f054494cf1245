// What the drawing context's calls show on screen under Xvfb: shapes,
// an image at half alpha, a turned image and a rendered string.

#include "com/tessary/graphics/G.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "com/tessary/graphics/fonts/DefaultFontGenerator.h"
#include "com/tessary/models/Font.h"
#include "framework/display/Shape.h"
#include "runtime/Trace.h"
#include "support/GlPixelTest.h"

#include <gtest/gtest.h>

#include <numbers>

namespace g_pixel_test {

namespace {

using com::tessary::Engine;
using com::tessary::graphics::G;

// Draws one small scene through a real G into a Shape on the test stage, renders it and samples
// screen pixels. SetUp fixes the engine scale before G is built and gives G the shape's graphics,
// so what the test draws appears once renderStage has run. TearDown puts the scale back and
// empties the static string cache, which would otherwise carry this test's string into later ones.
class GPixelTest : public testsupport::GlPixelTest {
protected:
    void SetUp() override {
        GlPixelTest::SetUp();
        if (IsSkipped()) return;
        scale_ = Engine::SCALE;
        Engine::SCALE = 1;
        {
            rt::TraceCapture quiet;
            g = std::make_shared<G>();
        }
        shape = std::make_shared<fw::Shape>();
        g->graphics = shape->get_graphics();
        stage_->addChild(shape);
    }
    void TearDown() override {
        Engine::SCALE = scale_;
        G::drawnStringCache.clear();
    }

    std::shared_ptr<G> g;
    std::shared_ptr<fw::Shape> shape;

private:
    // When the base SetUp skips, nothing has been saved, but TearDown still runs and writes this
    // initial 1 to the engine.
    double scale_ = 1;
};

TEST_F(GPixelTest, ShapesImagesAndTextReachTheScreen) {
    g->scaleX = g->scaleY = 2;
    g->fillColor = 0x0000FF;
    g->strokeSize = 2;
    g->strokeColor = 0xFFFFFF;
    g->fillRect(1, 1, 6, 6);  // 2..14 on screen, outlined
    g->strokeSize = 0;
    g->alpha = 0.5;
    g->drawImage(std::make_shared<fw::BitmapData>(8, 8, true, 0xFFFF0000), 20, 0);  // 40..48, not scaled
    g->alpha = 1;
    // A quarter turn takes (u, v) to (10 - v, 40 + u), so the 8 by 2 image covers x 8 to 10 and y
    // 40 to 48.
    g->drawImage(std::make_shared<fw::BitmapData>(8, 2, true, 0xFF00FF00), 5, 20, std::numbers::pi / 2);  // turned down from (10, 40)

    auto font = std::make_shared<com::tessary::models::Font>();
    if (!com::tessary::graphics::fonts::BitmapFont::fetch("default"))
        com::tessary::graphics::fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
    font->font = com::tessary::graphics::fonts::BitmapFont::fetch("default");
    font->fontScale = 2;
    g->setFont(font);
    g->drawString("H", 10, 10);  // at (20, 20)
    renderStage();

    EXPECT_TRUE(near(pixel(8, 8), 0x0000FF));
    EXPECT_TRUE(near(pixel(2, 8), 0xFFFFFF)) << "the outline";
    EXPECT_TRUE(near(pixel(44, 4), 0x800000));
    // The left edge is at 20 * 2 = 40. Were the size doubled too, the image would reach 56 and
    // colour this pixel.
    EXPECT_TRUE(near(pixel(50, 4), 0x000000)) << "the image keeps its own size";
    EXPECT_TRUE(near(pixel(9, 44), 0x00FF00));
    EXPECT_TRUE(near(pixel(12, 44), 0x000000)) << "turned about its corner";
    EXPECT_TRUE(near(pixel(9, 50), 0x000000));

    ASSERT_EQ(G::drawnStringCache.size(), 1u);
    auto text = G::drawnStringCache.begin()->second->img;
    int ink = 0;
    for (int y = 0; y < text->get_height(); ++y)
        for (int x = 0; x < text->get_width(); ++x) ink += (text->getPixel32(x, y) >> 24) != 0;
    EXPECT_GT(ink, 0) << "the glyphs were rendered into the cached image";
    int shown = 0;
    for (int y = 20; y < 20 + text->get_height(); ++y)
        for (int x = 20; x < 20 + text->get_width(); ++x) shown += (pixel(x, y) & 0xFFFFFF) != 0;
    // The counts agree because the image is shown pixel for pixel on black and nothing else is
    // drawn in its area.
    EXPECT_EQ(shown, ink);
}

}  // namespace

}  // namespace g_pixel_test
