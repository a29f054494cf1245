// The screenshot static over the framework stage: the whole stage drawn
// into a transparent image of its size.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/engine/FrameworkStage.h"
#include "framework/display/BitmapData.h"
#include "support/GlPixelTest.h"

#include <gtest/gtest.h>

namespace {

using com::tessary::Engine;
using com::tessary::behavior::ScriptCamera;

// Draws two rectangles on a live stage, captures it through the screenshot static and samples
// colour and alpha in the returned image; the capture takes no argument, so the stage has to be in
// Engine::stage beforehand.
class ScriptCameraPixelTest : public testsupport::GlPixelTest {
protected:
    void TearDown() override { Engine::stage = nullptr; }
};

TEST_F(ScriptCameraPixelTest, TheScreenshotHoldsTheWholeStageOverTransparency) {
    stage_->addChild(filledRect(0xFF0000, 1, 0, 0, W / 2, H));
    // Red fills the left half and blue only the lower right quarter, which leaves the upper right
    // quarter undrawn for the last check.
    stage_->addChild(filledRect(0x0000FF, 1, W / 2, H / 2, W / 2, H / 2));
    Engine::stage = std::make_shared<com::tessary::engine::FrameworkStage>(stage_, nullptr);

    auto shot = ScriptCamera::captureScreenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->get_width(), W);
    ASSERT_EQ(shot->get_height(), H);
    EXPECT_TRUE(shot->get_transparent());
    EXPECT_TRUE(near(shot->getPixel32(5, 5), 0xFF0000));
    // The colour given to near has no alpha byte, so opacity is checked by itself.
    EXPECT_EQ(shot->getPixel32(5, 5) >> 24, 0xFFu);
    EXPECT_TRUE(near(shot->getPixel32(W - 5, H - 5), 0x0000FF));
    EXPECT_EQ(shot->getPixel32(W - 5, 5) >> 24, 0u) << "nothing drawn there stays transparent";
}

}  // namespace
