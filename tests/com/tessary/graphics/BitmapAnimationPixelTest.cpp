// Frame animations on screen through the GL renderer: the sample player's
// walk stepping through its frames at asset scales 1 and 2, each frame cut
// exactly from its sheet, and a frame moved to the graphics card still
// drawing. Skipped without a display.

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/graphics/GLUtil.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Sprite.h"
#include "support/ContentFolder.h"
#include "support/SampleGamePixelTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bitmap_animation_pixel_test {

namespace {

using com::tessary::Config;
using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::graphics::BitmapAnimation;
using com::tessary::graphics::GLUtil;
using com::tessary::models::actor::Animation;
using com::tessary::models::actor::Sprite;

// The sample's player sprite and its four-frame walk of 24 x 40 pixels.
constexpr int SPRITE = 11, WALK = 1, FRAME_W = 24, FRAME_H = 40, FRAMES = 4;

// Straight ARGB drawn over the black frame.
std::uint32_t overBlack(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) out |= (((argb >> shift) & 0xFF) * a + 127) / 255 << shift;
    return out;
}

class BitmapAnimationPixelTest : public testsupport::SampleGamePixelTest {
protected:
    void TearDown() override {
        SampleGamePixelTest::TearDown();
        Config::disposeImages = false;
    }
};

TEST_F(BitmapAnimationPixelTest, TheSampleWalkStepsThroughExactlyCutFrames) {
    auto sprite = std::dynamic_pointer_cast<Sprite>(Data::get()->resource(SPRITE));
    ASSERT_TRUE(sprite);
    auto walk = sprite->animations.at(WALK);
    ASSERT_EQ(walk->frameCount, FRAMES);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        Engine::SCALE = scale;
        Engine::IMG_BASE = std::to_string(scale) + "x";
        sprite->reloadGraphics(-1);
        ASSERT_TRUE(walk->graphicsLoaded);
        auto sheet = fw::BitmapData::fromFile(game_->file("assets/graphics/" + Engine::IMG_BASE + "/sprite-11-1.png"));
        ASSERT_TRUE(sheet);
        const int w = FRAME_W * scale, h = FRAME_H * scale;

        // The actor's sprite origin at the frame's centre; the frame's top
        // left lands on (0, 0).
        auto anim = std::make_shared<BitmapAnimation>(walk);
        auto holder = std::make_shared<fw::Sprite>();
        holder->set_x(w / 2.0);
        holder->set_y(h / 2.0);
        holder->addChild(anim);
        stage_->addChild(holder);

        std::vector<std::uint32_t> previous;
        for (int step = 0; step < FRAMES; ++step) {
            SCOPED_TRACE(testing::Message() << "frame " << step);
            ASSERT_EQ(anim->getCurrentFrame(), step);
            if (anim->needsBitmapUpdate()) anim->updateBitmap();
            renderStage();
            auto shown = frame();
            int wrong = 0;
            for (int y = 0; y < std::min(h, H); ++y)
                for (int x = 0; x < std::min(w, W); ++x) {
                    const std::uint32_t want = overBlack(sheet->getPixel32(step * w + x, y));
                    if (!near(shown[static_cast<std::size_t>(y) * W + x] | 0xFF000000u, want) && ++wrong <= 3)
                        ADD_FAILURE() << "pixel " << x << "," << y;
                }
            EXPECT_EQ(wrong, 0);
            // Right of the frame nothing is drawn.
            if (w < W) {
                EXPECT_TRUE(near(pixel(w, 0), 0xFF000000u));
            }
            EXPECT_NE(shown, previous) << "the frame did not change";
            previous = shown;
            // One step past the frame's 90 ms.
            for (int i = 0; i < 10; ++i) anim->update(10);
        }
        stage_->removeChild(holder);
    }
}

TEST_F(BitmapAnimationPixelTest, AnUploadedGpuOnlyFrameStillDraws) {
    auto image = std::make_shared<fw::BitmapData>(16, 16, true, 0xFF20C040);
    GLUtil::uploadTexture(image, true);
    ASSERT_FALSE(image->get_readable());
    stage_->addChild(std::make_shared<fw::Bitmap>(image));
    renderStage();
    EXPECT_TRUE(near(pixel(8, 8), 0xFF20C040));
    EXPECT_TRUE(near(pixel(20, 8), 0xFF000000));
}

}  // namespace

}  // namespace bitmap_animation_pixel_test
