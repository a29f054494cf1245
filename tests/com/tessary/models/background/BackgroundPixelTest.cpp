// Backgrounds as they reach the screen through the GL renderer: a solid
// colour, a vertical gradient and a repeated image background. Skipped
// where no display is reachable.

#include "com/tessary/Engine.h"
#include "com/tessary/models/background/ColorBackground.h"
#include "com/tessary/models/background/GradientBackground.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "framework/display/Shape.h"
#include "framework/display/Stage.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"
#include "support/GlTestWindow.h"
#include "support/content/ContentFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using com::tessary::Engine;
using namespace com::tessary::models::background;
using com::tessary::models::scene::layers::BackgroundLayer;

constexpr int W = 64, H = 48;

::testing::AssertionResult near(std::uint32_t got, std::uint32_t want, int tol = 4) {
    for (int shift : {16, 8, 0}) {
        int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        if (std::abs(g - w) > tol) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "got %06X want %06X", got & 0xFFFFFF, want & 0xFFFFFF);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

class BackgroundPixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<testsupport::GlTestWindow>(W, H);
        if (window_->ok()) renderer_ = std::make_unique<fw::GlRenderer>();
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!window_->ok()) GTEST_SKIP() << "no GL display: " << window_->error();
        ASSERT_TRUE(renderer_->ok());
        stage_ = std::make_shared<fw::Stage>(W, H, 0x000000);
    }
    void TearDown() override { Engine::screenWidth = Engine::screenHeight = 0; }

    void draw() {
        fw::DrawList list;
        list.width = W;
        list.height = H;
        walker_.build(*stage_, list);
        renderer_->beginFrame();
        renderer_->render(list);
    }
    static std::uint32_t pixel(int x, int y) { return fw::GlRenderer::readPixels(x, y, 1, 1, H)[0] | 0xFF000000u; }

    static std::unique_ptr<testsupport::GlTestWindow> window_;
    static std::unique_ptr<fw::GlRenderer> renderer_;
    fw::StagePtr stage_;
    fw::DisplayRenderer walker_;
};

std::unique_ptr<testsupport::GlTestWindow> BackgroundPixelTest::window_;
std::unique_ptr<fw::GlRenderer> BackgroundPixelTest::renderer_;

TEST_F(BackgroundPixelTest, ColourAndGradientFillTheColourLayer) {
    auto colorLayer = std::make_shared<fw::Shape>();
    stage_->addChild(colorLayer);
    ColorBackground(0x3366CC).draw(colorLayer->get_graphics().get(), 0, 0, W, H);
    draw();
    EXPECT_TRUE(near(pixel(0, 0), 0x3366CC));
    EXPECT_TRUE(near(pixel(W - 1, H - 1), 0x3366CC));

    GradientBackground(0xFF0000, 0x0000FF).draw(colorLayer->get_graphics().get(), 0, 0, W, H);
    draw();
    EXPECT_TRUE(near(pixel(W / 2, 0), 0xFF0000, 12)) << "red at the top";
    EXPECT_TRUE(near(pixel(W / 2, H - 1), 0x0000FF, 12)) << "blue at the bottom";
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
    tile->fillRect(std::make_shared<fw::Rectangle>(0, 9, 10, 1), 0xFF0000FF);
    auto layer = std::make_shared<BackgroundLayer>(1, "Back", 0, 0, 0, 1, rt::Dynamic(), 77, false);
    layer->loadFromImg(tile, true);
    layer->setScrollFactor(0.5, 0);
    stage_->addChild(layer);
    layer->updatePosition(14, 0, 10);
    draw();
    // The grid sits at -7: tile columns start at x = 3, 13, 23, ...
    for (int x0 : {3, 13, 43, 53}) {
        EXPECT_TRUE(near(pixel(x0 + 1, 4), 0xFF0000)) << x0;
        EXPECT_TRUE(near(pixel(x0 + 7, 4), 0x00FF00)) << x0;
        EXPECT_TRUE(near(pixel(x0 + 1, 9), 0x0000FF)) << x0;
        EXPECT_TRUE(near(pixel(x0 + 1, 39), 0x0000FF)) << x0;
    }
    EXPECT_TRUE(near(pixel(0, 20), 0x00FF00)) << "the first copy starts off screen";
    EXPECT_TRUE(near(pixel(W - 1, H - 2), 0xFF0000));
}

}  // namespace
