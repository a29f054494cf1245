// A small tile layer drawn by the GL renderer at asset scales 1 and 2 and
// compared with the picture it should give. Skipped without a display.

#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "framework/display/Stage.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"
#include "framework/render/DrawList.h"
#include "support/GlTestWindow.h"
#include "support/content/TileFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

using namespace testsupport;
using com::tessary::Engine;
using com::tessary::models::scene::TileLayer;

constexpr int W = 64, H = 64;
constexpr std::array<std::uint32_t, 4> colours = {0xFFD02020, 0xFF20D020, 0xFF2020D0, 0xFFE0E040};

class TileLayerPixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<GlTestWindow>(W, H);
        if (window_->ok()) renderer_ = std::make_unique<fw::GlRenderer>();
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!window_->ok()) GTEST_SKIP() << "no GL display: " << window_->error();
        ASSERT_TRUE(renderer_->ok());
    }

    // Renders the stage and returns the frame, top row first, RGB.
    std::vector<std::uint32_t> render(fw::Stage& stage) {
        fw::DrawList list;
        list.width = W;
        list.height = H;
        fw::DisplayRenderer walker;
        walker.build(stage, list);
        renderer_->beginFrame();
        renderer_->render(list);
        return fw::GlRenderer::readPixels(0, 0, W, H, H);
    }

    static std::unique_ptr<GlTestWindow> window_;
    static std::unique_ptr<fw::GlRenderer> renderer_;
    EngineStatics statics;
};

std::unique_ptr<GlTestWindow> TileLayerPixelTest::window_;
std::unique_ptr<fw::GlRenderer> TileLayerPixelTest::renderer_;

// Tile t of the layer at (row, col); -1 for an empty cell.
int cellTile(int row, int col) { return (row + col) % 5 == 4 ? -1 : (row * 3 + col) % 4; }

TEST_F(TileLayerPixelTest, DrawsTheVisibleCellsAtEachAssetScale) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        Engine::SCALE = scale;
        const int px = static_cast<int>(8 * scale);  // a cell on screen
        Engine::screenWidth = Engine::screenHeight = W / static_cast<int>(scale);
        Engine::sceneWidth = Engine::sceneHeight = 8 * 12;
        // A 2 by 2 sheet of 8-pixel tiles in four colours, at the asset scale.
        auto ts = plainTileset(4, 2, 2, 8, 4);
        ts->pixels = std::make_shared<fw::BitmapData>(2 * px, 2 * px, true, 0);
        for (int t = 0; t < 4; ++t)
            ts->pixels->fillRect(std::make_shared<fw::Rectangle>((t % 2) * px, (t / 2) * px, px, px), colours[t]);
        ts->setupFLTileset();
        ts->graphicsLoaded = true;
        auto scene = std::make_shared<com::tessary::engine::SceneModel>();
        scene->tileWidth = scene->tileHeight = 8;
        auto layer = std::make_shared<TileLayer>(0, 0, scene, 12, 12);
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 12; ++c)
                if (cellTile(r, c) >= 0) layer->setTileAt(r, c, ts->tiles[static_cast<std::size_t>(cellTile(r, c))]);
        // The owning layer scrolls the sprite by the view offset.
        const int viewX = static_cast<int>(2 * px), viewY = static_cast<int>(1 * px);
        layer->draw(viewX, viewY);
        layer->set_x(-viewX);
        layer->set_y(-viewY);
        auto stage = std::make_shared<fw::Stage>(W, H);
        stage->addChild(layer);
        auto frame = render(*stage);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int t = cellTile((y + viewY) / px, (x + viewX) / px);
                const std::uint32_t want = t < 0 ? 0xFF000000u : colours[static_cast<std::size_t>(t)];
                const std::uint32_t got = frame[static_cast<std::size_t>(y * W + x)] | 0xFF000000u;
                bool close = true;
                for (int shift : {16, 8, 0})
                    close = close && std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) <= 3;
                if (!close && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " got " << got << " want " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
