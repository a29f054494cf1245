// Images a script attaches by name over the sample game's first scene, as
// they reach the screen: one on the HUD, negated and half faded, one on a
// tile layer, grown and filtered, in front of the scene's own layers.
// Skipped without a display.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/graphics/BitmapWrapper.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Sprite.h"
#include "support/SampleGamePixelTest.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/ScriptStaticCall.h"

#include <gtest/gtest.h>

namespace script_images_scene_pixel_test {

namespace {

using namespace com::tessary;
using rt::Dynamic;
using testsupport::callScriptStatic;

class ScriptImagesScenePixelTest : public testsupport::SampleGamePixelTest {
protected:
    void TearDown() override {
        SampleGamePixelTest::TearDown();
        Config::initSceneID = 0;
    }
};

std::shared_ptr<graphics::BitmapWrapper> square(std::uint32_t argb) {
    return std::make_shared<graphics::BitmapWrapper>(std::make_shared<fw::Bitmap>(std::make_shared<fw::BitmapData>(8, 8, true, argb)));
}

TEST_F(ScriptImagesScenePixelTest, HudAndLayerImagesOverTheMeadow) {
    testsupport::EngineHarness harness(false);
    Engine::SCALE = 1;
    Engine::IMG_BASE = "1x";
    harness.customContent = std::make_shared<engine::DataGameContent>();
    harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
    Config::initSceneID = 0;
    harness.start();
    auto& e = *harness.engine;
    e.draw();
    auto colour = com::tessary::engine::displayObjectOf(e.colorLayer);
    auto master = com::tessary::engine::displayObjectOf(e.master);
    auto hud = std::dynamic_pointer_cast<fw::DisplayObject>(e.hudLayer);
    ASSERT_TRUE(colour && master && hud);
    stage_->addChild(colour);
    stage_->addChild(master);
    stage_->addChild(hud);
    renderStage();
    const std::uint32_t sceneAt12 = pixel(12, 12), sceneAt50 = pixel(50, 50);

    // On the HUD: white, negated, then faded to half at once.
    auto badge = square(0xFFFFFFFFu);
    callScriptStatic("attachImageToHUD", {Dynamic(badge), Dynamic(8), Dynamic(8)});
    callScriptStatic("setFilterForImage", {Dynamic(badge), callScriptStatic("createNegativeFilter")});
    callScriptStatic("fadeImageTo", {Dynamic(badge), Dynamic(0.5), Dynamic(0)});
    // On the front tile layer: red, grown to twice its size.
    auto marker = square(0xFFFF0000u);
    callScriptStatic("attachImageToLayer", {Dynamic(marker), Dynamic(e.getLayerByName("Front")), Dynamic(40), Dynamic(40)});
    callScriptStatic("growImageTo", {Dynamic(marker), Dynamic(2), Dynamic(2), Dynamic(0)});
    renderStage();

    auto half = [](std::uint32_t below) {
        std::uint32_t out = 0;
        for (int shift : {16, 8, 0}) out |= static_cast<std::uint32_t>(((below >> shift) & 0xFF) * 0.5 + 0.5) << shift;
        return out;
    };
    EXPECT_TRUE(near(pixel(12, 12), half(sceneAt12), 4)) << "black at half alpha over the scene";
    EXPECT_TRUE(near(pixel(50, 50), 0xFF0000)) << "grown from 8 to 16 pixels";
    EXPECT_TRUE(near(pixel(54, 54), 0xFF0000));

    callScriptStatic("removeImage", {Dynamic(marker)});
    callScriptStatic("clearFiltersForImage", {Dynamic(badge)});
    renderStage();
    EXPECT_TRUE(near(pixel(50, 50), sceneAt50)) << "the scene again where the marker was";
    EXPECT_TRUE(near(pixel(12, 12), half(sceneAt12) + 0x7F7F7F, 4)) << "white at half alpha";
}

}  // namespace

}  // namespace script_images_scene_pixel_test
