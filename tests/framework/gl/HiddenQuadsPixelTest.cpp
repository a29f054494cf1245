// Leaving hidden quads out draws the same pixels as drawing them all.

#include "support/GlPixelTest.h"

#include "framework/display/Bitmap.h"
#include "framework/display/BlendMode.h"
#include "framework/display/DisplayObjectShader.h"
#include "framework/display/Sprite.h"
#include "framework/geom/Rectangle.h"
#include "framework/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hidden_quads_pixel_test {

using namespace fw;

namespace {

class HiddenQuadsPixelTest : public testsupport::GlPixelTest {
protected:
    // Both tests end with leaving out switched on, so it is switched off here, which gtest also
    // runs after a failed assertion.
    void TearDown() override { renderer().setLeaveOutHidden(false); }
};

// Opaque but for a transparent top left corner, a colour ramp.
BitmapDataPtr cornered(int size, std::uint32_t tint) {
    auto img = std::make_shared<BitmapData>(size, size, true, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Whole-number division sets the corner: at size 16 the limit is 3, so the six pixels
            // with x + y below 3 are transparent; at size 12 it is 2, so three are. What lies
            // under that corner shows through, so such an image does not cover its whole square.
            std::uint32_t a = x + y < size / 5 ? 0 : 0xFF;
            // Red grows with x and green with y, then the tint flips bits. With tint 0, pixel (8,
            // 4) at size 16 is 0xFF7F3F00, as 8 * 255 / 16 is 127 and 4 * 255 / 16 is 63.
            img->setPixel32(x, y, (a << 24) | (((std::uint32_t(x * 255 / size) << 16) | (std::uint32_t(y * 255 / size) << 8)) ^ tint));
        }
    }
    return img;
}

struct Scene {
    std::string name;
    // Called once per run on an emptied stage, so it must build the same tree each time; each
    // Steps is therefore local to its builder.
    std::function<void(Stage&)> build;
};

// An object shader that draws its image with red and blue swapped.
const char* kSwapVertex = R"(attribute float alpha;
attribute vec4 openfl_Position;
attribute vec2 openfl_TexCoord;
varying vec2 vUv;
uniform mat4 openfl_Matrix;
void main(void) {
    vUv = openfl_TexCoord;
    gl_Position = openfl_Matrix * openfl_Position;
}
)";
const char* kSwapFragment = R"(varying vec2 vUv;
uniform sampler2D texture0;
void main(void) {
    gl_FragColor = texture2D(texture0, vUv).bgra;
}
)";

// A generator of positions, the same in both runs.
struct Steps {
    std::uint32_t seed = 7;
    // Unsigned overflow wraps, the low eight bits are dropped and the other 24 become a fraction
    // from 0 up to, but not including, 1. The first call turns seed 7 into 1025555898, a fraction
    // of about 0.2388, so next(72) gives about 17.19.
    double next(double range) { return double((seed = seed * 1664525u + 1013904223u) >> 8) / double(1u << 24) * range; }
};

}  // namespace

TEST_F(HiddenQuadsPixelTest, DrawsTheSamePixelsAsDrawingEverything) {
    const std::vector<Scene> scenes = {
        {"a pile of sprites at whole pixels, two images in turn, two layers",
         [](Stage& stage) {
             auto a = cornered(16, 0), b = cornered(12, 0x00FFFF);
             Steps r;
             for (int layer = 0; layer < 2; ++layer) {
                 auto parent = std::make_shared<Sprite>();
                 stage.addChild(parent);
                 for (int i = 0; i < 150; ++i) {
                     auto s = std::make_shared<Bitmap>(i % 3 ? a : b);
                     // Cutting to int before subtracting gives whole positions from -8 to 63; the
                     // first value, 17.19, becomes 9.
                     s->set_x(int(r.next(72)) - 8);
                     s->set_y(int(r.next(72)) - 8);
                     parent->addChild(s);
                 }
             }
         }},
        {"between pixels, scaled, flipped, rotated, smoothed",
         [](Stage& stage) {
             auto a = cornered(16, 0x102030);
             Steps r;
             for (int i = 0; i < 200; ++i) {
                 auto s = std::make_shared<Bitmap>(a, "never", i % 4 == 0);
                 s->set_x(r.next(70) - 6);
                 s->set_y(r.next(70) - 6);
                 if (i % 5 == 1) s->set_scaleX(1.5 + r.next(2));
                 if (i % 5 == 2) s->set_scaleY(0.4 + r.next(1));
                 // Replaces the stretch set above where both apply, as for i = 31; i = 17 keeps
                 // its own scaleY and is flipped as well.
                 if (i % 7 == 3) s->set_scaleX(-1);
                 if (i % 11 == 4) s->set_rotation(r.next(90));
                 stage.addChild(s);
             }
         }},
        {"under faded, blended, shaded and clipped ones, over a solid fill",
         [](Stage& stage) {
             stage.addChild(filledRect(0x336699, 1, 0, 0, 64, 64));
             auto a = cornered(16, 0x405060);
             auto shader = std::make_shared<DisplayObjectShader>();
             shader->set_glVertexSource(kSwapVertex);
             shader->set_glFragmentSource(kSwapFragment);
             auto clip = std::make_shared<Sprite>();
             // Spans 4 to 34 by 4 to 30, while the children lie anywhere from -6 to 63 on both
             // axes, so some are cut at an edge and others fall outside.
             clip->set_scrollRect(std::make_shared<Rectangle>(4, 4, 30, 26));
             clip->set_x(10);
             clip->set_y(12);
             Steps r;
             const int modes[] = {BlendMode::NORMAL, BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::ERASE, BlendMode::SCREEN, BlendMode::INVERT};
             for (int i = 0; i < 240; ++i) {
                 auto s = std::make_shared<Bitmap>(a);
                 s->set_x(int(r.next(70)) - 6);
                 s->set_y(int(r.next(70)) - 6);
                 // The last ones over the pile, where what they let through shows.
                 const bool late = i >= 160;
                 if (late && i % 3 == 1) s->set_alpha(0.5);
                 // Steps through the six modes one late sprite at a time: i = 161 gives 53 % 6 =
                 // 5, INVERT, then 164 gives NORMAL and 167 gives ADD.
                 if (late && i % 3 == 2) s->set_blendMode(modes[(i / 3) % 6]);
                 if (i % 13 == 5) s->set_shader(shader);
                 if (i % 4 == 3) {
                     clip->addChild(s);
                 } else {
                     stage.addChild(s);
                 }
                 // Depth follows the place in the tree, not the order of creation: sprite 3, a
                 // child of the clip, is drawn after sprite 120, and sprite 239, also in the clip,
                 // before sprite 124.
                 if (i == 120) stage.addChild(clip);
             }
             stage.addChild(filledRect(0xC08040, 1, 20, 20, 9, 9));
             stage.addChild(filledRect(0x80C040, 0.5, 24, 24, 9, 9));
         }},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        std::vector<std::uint32_t> frames[2];
        std::size_t hidden[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            renderer().setLeaveOutHidden(k == 1);
            // The switch is set and the tree rebuilt before rendering, and the pixels and the
            // count are read after it, so the two runs differ in the switch alone.
            stage_->removeChildren();
            scene.build(*stage_);
            renderStage();
            frames[k] = frame();
            hidden[k] = renderer().lastHiddenQuads();
        }
        EXPECT_EQ(hidden[0], 0u);
        // Without this the comparison below could pass on a scene where nothing was left out at
        // all.
        EXPECT_GT(hidden[1], 0u);
        int differing = 0;
        for (std::size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
        EXPECT_EQ(differing, 0) << "of " << frames[0].size() << " pixels, " << hidden[1] << " quads left out";
    }
}

// A batch whose every quad is hidden takes no draw call; the order of what
// is left, across images and layers, is kept.
TEST_F(HiddenQuadsPixelTest, AHiddenBatchTakesNoDrawCall) {
    auto under = cornered(16, 0x00FF00), over = cornered(16, 0xFF0000);
    // The sprites start at x 20 to 27 and y 20 to 24 and are 16 wide, so they reach 43 by 40 at
    // most, inside the fill that spans 10 to 50 both ways.
    for (int i = 0; i < 80; ++i) {
        auto s = std::make_shared<Bitmap>(under);
        s->set_x(20 + i % 8);
        s->set_y(20 + i % 5);
        stage_->addChild(s);
    }
    auto top = std::make_shared<Sprite>();
    stage_->addChild(top);
    top->addChild(filledRect(0x0000FF, 1, 10, 10, 40, 40));
    auto last = std::make_shared<Bitmap>(over);
    last->set_x(30);
    last->set_y(30);
    top->addChild(last);
    renderer().setLeaveOutHidden(false);
    renderStage();
    const auto all = frame();
    EXPECT_EQ(drawCalls_, 3u);
    renderer().setLeaveOutHidden(true);
    // The same tree is rendered again with only the switch changed, so the batch of 80 sprites
    // accounts for the missing draw call.
    renderStage();
    EXPECT_EQ(frame(), all);
    EXPECT_EQ(drawCalls_, 2u) << "the fill and the last sprite";
    EXPECT_EQ(renderer().lastHiddenQuads(), 80u);
    EXPECT_TRUE(near(pixel(12, 12), 0x0000FF));
    EXPECT_TRUE(near(pixel(30, 30), 0x0000FF)) << "the last sprite's transparent corner shows the fill";
}

}  // namespace hidden_quads_pixel_test
