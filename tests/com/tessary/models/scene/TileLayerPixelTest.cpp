// The sample game's tileset, plain and autotiled cells, drawn by a tile
// layer through the GL renderer at asset scales 1 and 2 and compared with
// the picture it should give. Skipped without a display.

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/Tileset.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"
#include "framework/display/Stage.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"
#include "framework/render/DrawList.h"
#include "support/ContentFolder.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace tile_layer_pixel_test {

namespace {

using namespace testsupport;
using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::models::scene::TileLayer;
using com::tessary::models::scene::Tileset;

constexpr int W = 192, H = 192;
// The sample's "Meadow" tileset: 32-pixel tiles, tile 2 the autotile.
constexpr int TILESET = 1, SIZE = 32, AUTOTILE = 2;
// Its autotile colours and border width (game pixels).
constexpr std::uint32_t FILL = 0xFF7A7A86, BORDER = 0xFF40404A;
constexpr int EDGE = 4;

// Plain tiles by digit, 'A' the autotile, '.' empty. The 3 by 3 block has
// a plain centre, edges and corners; the lone one is an island.
constexpr int ROWS = 8, COLS = 8;
constexpr std::array<const char*, ROWS> MAP = {"0140.140", "1AAA0.41", "4AAA1041", "0AAA4.10",
                                               "14.01410", "041.A104", "10410.41", "4104.014"};

char cell(int row, int col) { return MAP[static_cast<std::size_t>(row)][col]; }

// Whether the neighbour of an autotile cell ends the autotile there
// (outside the grid does not).
bool breaks(int row, int col) { return row >= 0 && row < ROWS && col >= 0 && col < COLS && cell(row, col) != 'A'; }

// The autotile at (u, v) game pixels inside its cell: a border along every
// side that ends it and a notch in every corner that does.
std::uint32_t autotilePixel(int row, int col, int u, int v) {
    const bool left = u < EDGE, right = u >= SIZE - EDGE, top = v < EDGE, bottom = v >= SIZE - EDGE;
    const bool border = (left && breaks(row, col - 1)) || (right && breaks(row, col + 1)) || (top && breaks(row - 1, col)) ||
                        (bottom && breaks(row + 1, col)) || (left && top && breaks(row - 1, col - 1)) ||
                        (right && top && breaks(row - 1, col + 1)) || (left && bottom && breaks(row + 1, col - 1)) ||
                        (right && bottom && breaks(row + 1, col + 1));
    return border ? BORDER : FILL;
}

class TileLayerPixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<GlTestWindow>(W, H);
        if (!window_->ok()) return;
        renderer_ = std::make_unique<fw::GlRenderer>();
        game_ = ContentFolder::sampleGame();
    }
    static void TearDownTestSuite() {
        game_.reset();
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!window_->ok()) BK_SKIP_WITHOUT_DISPLAY("no GL display: " << window_->error());
        ASSERT_TRUE(renderer_->ok());
        const std::string root = game_->path() + "/";
        fw::Assets::registerLibrary("default", std::make_shared<fw::AssetLibrary>(fw::AssetManifest::scan(root, "assets"), root));
        Data::useFolder(game_->file("assets/data"));
    }
    void TearDown() override {
        Data::resetStatics();
        Data::byteSource = nullptr;
        com::tessary::models::GameModel::resetStatics();
        com::tessary::models::actor::Animation::resetStatics();
        fw::Assets::reset();
        Engine::SCALE = 1;
        Engine::IMG_BASE.clear();
        Engine::screenWidth = Engine::screenHeight = 0;
        Engine::sceneWidth = Engine::sceneHeight = 0;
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
    static std::unique_ptr<ContentFolder> game_;
};

std::unique_ptr<GlTestWindow> TileLayerPixelTest::window_;
std::unique_ptr<fw::GlRenderer> TileLayerPixelTest::renderer_;
std::unique_ptr<ContentFolder> TileLayerPixelTest::game_;

TEST_F(TileLayerPixelTest, DrawsTheSampleTilesetWithItsAutotileAtEachAssetScale) {
    auto ts = std::dynamic_pointer_cast<Tileset>(Data::get()->resource(TILESET));
    ASSERT_TRUE(ts);
    ASSERT_TRUE(ts->getTile(AUTOTILE));
    ASSERT_TRUE(ts->getTile(AUTOTILE)->autotileFormat) << "the sample's tile 2 is an autotile";
    for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        Engine::SCALE = scale;
        Engine::IMG_BASE = std::to_string(scale) + "x";
        Engine::screenWidth = Engine::screenHeight = W / scale;
        Engine::sceneWidth = Engine::sceneHeight = SIZE * ROWS;
        ts->unloadGraphics();
        ts->loadGraphics();
        ASSERT_TRUE(ts->pixels);
        ASSERT_TRUE(ts->getTile(AUTOTILE)->isAutotile());

        auto scene = std::make_shared<com::tessary::engine::SceneModel>();
        scene->tileWidth = scene->tileHeight = SIZE;
        auto layer = std::make_shared<TileLayer>(0, 0, scene, COLS, ROWS);
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLS; ++c)
                if (cell(r, c) != '.') layer->setTileAt(r, c, ts->getTile(cell(r, c) == 'A' ? AUTOTILE : cell(r, c) - '0'));
        // Part-way into a cell, so cells are cut at the window's edges; the
        // owning layer scrolls the sprite by the view offset.
        const int viewX = 40 * scale, viewY = 16 * scale;
        layer->draw(viewX, viewY);
        layer->set_x(-viewX);
        layer->set_y(-viewY);
        auto stage = std::make_shared<fw::Stage>(W, H);
        stage->addChild(layer);
        auto frame = render(*stage);

        const int px = SIZE * scale;  // a cell on screen
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int sx = x + viewX, sy = y + viewY;
                const int row = sy / px, col = sx / px;
                const int inX = sx % px, inY = sy % px;
                std::uint32_t want = 0xFF000000u;
                const char ch = row < ROWS && col < COLS ? cell(row, col) : '.';
                if (ch == 'A') {
                    want = autotilePixel(row, col, inX / scale, inY / scale);
                } else if (ch != '.') {
                    // A plain tile shows its picture on the sheet.
                    const int t = ch - '0';
                    want = ts->pixels->getPixel32((t % ts->framesAcross) * px + inX, (t / ts->framesAcross) * px + inY);
                }
                const std::uint32_t got = frame[static_cast<std::size_t>(y * W + x)] | 0xFF000000u;
                bool close = true;
                for (int shift : {16, 8, 0})
                    close = close && std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) <= 3;
                if (!close && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " (cell " << row << "," << col << ")" << std::hex << " got " << got
                                  << " want " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace

}  // namespace tile_layer_pixel_test
