// The sample game's first scene, loaded and set up by the engine into its
// display tree, drawn through the GL renderer at asset scales 1 and 2: the
// colour background behind the image background, the image background
// behind both tile layers, and the front tile layer over the back one.
// Skipped without a display.

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/scene/Tileset.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Sprite.h"
#include "support/SampleGamePixelTest.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace scene_pixel_test {

namespace {

using namespace com::tessary;

// The meadow's tileset, its autotile's fill, and its sky colour.
constexpr int TILESET = 1, TILE = 32;
constexpr std::uint32_t AUTOTILE_FILL = 0xFF7A7A86, SKY = 0xFF9FD8FF;
// The back tile layer's opacity.
constexpr double BACK_OPACITY = 0.7;

std::uint32_t mix(std::uint32_t top, std::uint32_t below, double alpha) {
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const double v = ((top >> shift) & 0xFF) * alpha + ((below >> shift) & 0xFF) * (1 - alpha);
        out |= static_cast<std::uint32_t>(v + 0.5) << shift;
    }
    return out;
}

class ScenePixelTest : public testsupport::SampleGamePixelTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        SampleGamePixelTest::TearDown();
        Config::initSceneID = 0;
    }
};

TEST_P(ScenePixelTest, TheMeadowShowsItsBackgroundsAndTileLayersInTheirOrder) {
    const int scale = GetParam();
    // The harness resets the engine's statics as it is made.
    testsupport::EngineHarness harness(false);
    Engine::SCALE = scale;
    Engine::IMG_BASE = std::to_string(scale) + "x";
    harness.customContent = std::make_shared<engine::DataGameContent>();
    harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
    Config::initSceneID = 0;
    harness.start();
    auto& e = *harness.engine;
    auto scene = std::dynamic_pointer_cast<models::Scene>(e.scene);
    ASSERT_TRUE(scene);
    // The scene load took the scene's atlases in and set up its layers.
    e.draw();

    // The colour layer stays put; the layers move with the view.
    auto colour = com::tessary::engine::displayObjectOf(e.colorLayer);
    auto master = com::tessary::engine::displayObjectOf(e.master);
    ASSERT_TRUE(colour);
    ASSERT_TRUE(master);
    view_ = std::make_shared<fw::Sprite>();
    view_->addChild(master);
    stage_->addChild(colour);
    stage_->addChild(view_);

    auto layer = [&](const char* name) {
        auto l = std::dynamic_pointer_cast<fw::DisplayObject>(e.getLayerByName(name));
        EXPECT_TRUE(l) << name;
        return l;
    };
    auto hills = layer("Hills"), back = layer("Back"), front = layer("Front");
    ASSERT_TRUE(hills && back && front);
    auto tileset = std::dynamic_pointer_cast<models::scene::Tileset>(Data::get()->resource(TILESET));
    ASSERT_TRUE(tileset && tileset->pixels);
    auto sheetPixel = [&](int tile, int u, int v) {
        const int px = TILE * scale;
        const int across = tileset->framesAcross;
        return tileset->pixels->getPixel32((tile % across) * px + u * scale, (tile / across) * px + v * scale);
    };
    auto image = fw::BitmapData::fromFile(game_->file("assets/graphics/" + Engine::IMG_BASE + "/background-20-0.png"));
    ASSERT_TRUE(image);

    // Sky and hills with no tile: the image background, cut from its
    // picture; hidden, the colour background behind it.
    for (auto [x, y] : {std::pair{100, 60}, std::pair{300, 290}}) {
        SCOPED_TRACE(testing::Message() << "image at " << x << "," << y);
        EXPECT_TRUE(near(at(x, y), image->getPixel32(x * scale, y * scale) | 0xFF000000u));
    }
    hills->set_visible(false);
    EXPECT_TRUE(near(at(100, 60), SKY)) << "the colour background";
    hills->set_visible(true);

    // A ground tile of the front layer (column 0, row 14) covers the
    // hills.
    const std::uint32_t ground = sheetPixel(0, TILE / 2, TILE / 2);
    ASSERT_EQ(ground >> 24, 0xFFu);
    EXPECT_TRUE(near(at(TILE / 2, 14 * TILE + TILE / 2), ground)) << "front tile over the hills";

    // The back layer's autotile (column 23, row 10), at its opacity over
    // the hills.
    const int bx = 23 * TILE + TILE / 2, by = 10 * TILE + TILE / 2;
    back->set_visible(false);
    const std::uint32_t behind = at(bx, by);
    back->set_visible(true);
    EXPECT_TRUE(near(at(bx, by), mix(AUTOTILE_FILL, behind, BACK_OPACITY), 4)) << "back tile over the hills";

    // Where both tile layers have a tile (column 34, row 12) the front
    // one shows, as it does with the back layer hidden. The front tile
    // is animated, so its picture is taken from the frame.
    const int ox = 34 * TILE + TILE / 2, oy = 12 * TILE + TILE / 2;
    back->set_visible(false);
    const std::uint32_t frontOnly = at(ox, oy);
    back->set_visible(true);
    front->set_visible(false);
    const std::uint32_t backOnly = at(ox, oy);
    front->set_visible(true);
    EXPECT_FALSE(near(frontOnly, backOnly)) << "the two tiles look alike here";
    EXPECT_TRUE(near(at(ox, oy), frontOnly)) << "front tile over the back one";

    stage_->removeChild(view_);
    stage_->removeChild(colour);
    view_->removeChild(master);
    view_.reset();
}

INSTANTIATE_TEST_SUITE_P(AssetScales, ScenePixelTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });

}  // namespace

}  // namespace scene_pixel_test
