// Full-screen passes as the engine's screen shaders use them: the first
// pass captures the frame before the stage renders, each pass draws the
// picture it holds into the next one's framebuffer or onto the screen, and
// the HUD shows through them or over them depending on its place.

#include "support/FullScreenPass.h"
#include "support/GlPixelTest.h"
#include "framework/display/Sprite.h"
#include "framework/gl/GlRenderContext.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <memory>

namespace screen_pass_test {

using namespace fw;
using testsupport::FullScreenPass;

namespace {

class ScreenPassTest : public testsupport::GlPixelTest {
protected:
    void SetUp() override {
        GlPixelTest::SetUp();
        if (IsSkipped()) return;
        gl_->clearColor(0, 0, 0, 1);
        // The scene: blue over the top half, green under it.
        scene_->addChild(filledRect(0x0000FF, 1, 0, 0, W, H / 2));
        scene_->addChild(filledRect(0x00FF00, 1, 0, H / 2, W, H / 2));
        hud_->addChild(filledRect(0xFFFFFF, 1, 4, 4, 8, 8));
        root_->addChild(scene_);
        root_->addChild(hud_);
        root_->addChild(shaderLayer_);
        stage_->addChild(root_);
    }
    std::shared_ptr<FullScreenPass> pass(const std::string& texel) {
        auto p = std::make_shared<FullScreenPass>(gl_, W, H, texel);
        EXPECT_TRUE(p->ok()) << texel;
        return p;
    }
    // A frame as the engine makes one: the first pass captures during the
    // frame event, then the stage renders.
    void frame(FullScreenPass* first) {
        renderer().beginFrame();
        if (first) first->capture();
        renderStage(false);
    }

    std::shared_ptr<GlRenderContext> gl_ = std::make_shared<GlRenderContext>();
    std::shared_ptr<Sprite> root_ = std::make_shared<Sprite>(), scene_ = std::make_shared<Sprite>(), hud_ = std::make_shared<Sprite>(),
                            shaderLayer_ = std::make_shared<Sprite>();
};

// Red to green, green to blue, blue to red.
const char* kRotate = "vec4(c.b, c.r, c.g, 1.0)";
// Only the red channel stays.
const char* kRedOnly = "vec4(c.r, 0.0, 0.0, 1.0)";

}  // namespace

TEST_F(ScreenPassTest, OnePassGetsTheWholeFrameTheRightWayUp) {
    auto rotate = pass(kRotate);
    shaderLayer_->addChild(rotate);
    frame(rotate.get());
    EXPECT_TRUE(near(pixel(32, 10), 0xFF0000));  // blue turned red, still on top
    EXPECT_TRUE(near(pixel(32, 50), 0x0000FF));
    EXPECT_TRUE(near(pixel(6, 6), 0xFFFFFF));    // the HUD went through it too
    // Without the pass the frame is the plain scene again.
    shaderLayer_->removeChildren();
    frame(nullptr);
    EXPECT_TRUE(near(pixel(32, 10), 0x0000FF));
}

TEST_F(ScreenPassTest, ChainedPassesApplyInOrderAndTheLastReachesTheScreen) {
    auto first = pass(kRotate), second = pass(kRedOnly);
    first->setTarget(second.get());
    shaderLayer_->addChild(first);
    shaderLayer_->addChild(second);
    frame(first.get());
    // Blue → red → red; green → blue → black; white → white → red.
    EXPECT_TRUE(near(pixel(32, 10), 0xFF0000));
    EXPECT_TRUE(near(pixel(32, 50), 0x000000));
    EXPECT_TRUE(near(pixel(6, 6), 0xFF0000));
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    // The other order gives another picture: blue and green → black,
    // white → red → green.
    auto redFirst = pass(kRedOnly), rotateLast = pass(kRotate);
    redFirst->setTarget(rotateLast.get());
    shaderLayer_->removeChildren();
    shaderLayer_->addChild(redFirst);
    shaderLayer_->addChild(rotateLast);
    frame(redFirst.get());
    EXPECT_TRUE(near(pixel(32, 10), 0x000000));
    EXPECT_TRUE(near(pixel(32, 50), 0x000000));
    EXPECT_TRUE(near(pixel(6, 6), 0x00FF00));
}

TEST_F(ScreenPassTest, SwappingHudAndShaderLayersPutsTheHudOverThePasses) {
    auto redOnly = pass(kRedOnly);
    shaderLayer_->addChild(redOnly);
    frame(redOnly.get());
    EXPECT_TRUE(near(pixel(6, 6), 0xFF0000));  // under the pass
    EXPECT_TRUE(near(pixel(32, 10), 0x000000));

    root_->swapChildren(hud_, shaderLayer_);
    frame(redOnly.get());
    EXPECT_TRUE(near(pixel(6, 6), 0xFFFFFF));  // over it, untouched
    EXPECT_TRUE(near(pixel(32, 10), 0x000000));
    EXPECT_TRUE(near(pixel(20, 20), 0x000000));

    root_->swapChildren(hud_, shaderLayer_);
    frame(redOnly.get());
    EXPECT_TRUE(near(pixel(6, 6), 0xFF0000));
}

}  // namespace screen_pass_test
