/*
 * Draws small scenes through the GL renderer, reads pixels back and compares them with colours
 * worked out by hand. Most tests put display objects on the fixture's stage_, call renderStage(),
 * then check pixel() through near(), whose optional last argument is the tolerance. pixel() reads
 * whichever framebuffer is bound, and drawCalls_ tells how well a frame was batched, so checks
 * have to follow the frame they concern. Later tests step below renderStage(): StageRenderer
 * repeats frames to watch vertex uploads, and a second GlRenderer is fed draw lists from walker_
 * to count the programs it builds.
 */
#include "support/GlPixelTest.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BlendMode.h"
#include "framework/display/DisplayObjectShader.h"
#include "framework/display/OpenGLView.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/display/Tilemap.h"
#include "framework/geom/ColorTransform.h"
#include "framework/gl/GlRenderer.h"
#include "framework/gl/VertexStream.h"
#include "framework/render/DisplayRenderer.h"
#include "framework/render/StageRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace gl_renderer_test {

using namespace fw;

namespace {

class GlRendererTest : public testsupport::GlPixelTest {};

// Shortens the fixture's static helper; calls read as rect(colour, alpha, x, y, width, height).
constexpr auto rect = &testsupport::GlPixelTest::filledRect;

// The four pixels are opaque and all different: red and green on top, blue and white below. A
// swapped column, a flipped row or a wrong wrap therefore shows up as a wrong colour. Each call
// makes a new image, so a test about batching has to call it once and share the result.
BitmapDataPtr checker() {
    auto bd = std::make_shared<BitmapData>(2, 2, true, 0);
    bd->setPixel32(0, 0, 0xFFFF0000);
    bd->setPixel32(1, 0, 0xFF00FF00);
    bd->setPixel32(0, 1, 0xFF0000FF);
    bd->setPixel32(1, 1, 0xFFFFFFFF);
    return bd;
}

}  // namespace

TEST_F(GlRendererTest, FillsWithAlphaAndParentAlpha) {
    // Half of 255 over the black background is 127.5, hence 0x80 in the red channel.
    stage_->addChild(rect(0xFF0000, 0.5, 0, 0, 32, 32));
    auto parent = std::make_shared<Sprite>();
    // The child is fully opaque itself, so the grey expected of it, 1 * 0.5 of white, can come
    // only from the parent's alpha.
    parent->set_alpha(0.5);
    auto child = rect(0xFFFFFF, 1, 32, 32, 32, 32);
    parent->addChild(child);
    stage_->addChild(parent);
    renderStage();
    EXPECT_TRUE(near(pixel(10, 10), 0x800000));
    EXPECT_TRUE(near(pixel(40, 40), 0x808080));
    EXPECT_TRUE(near(pixel(40, 10), 0x000000));  // cleared black
    // Invisible subtrees are skipped.
    parent->set_visible(false);
    // The flag shows only in a new frame, which also has to clear what the last one left at (40,
    // 40).
    renderStage();
    EXPECT_TRUE(near(pixel(40, 40), 0x000000));
}

TEST_F(GlRendererTest, VerticalGradientRunsTopToBottom) {
    auto s = std::make_shared<Shape>();
    Matrix box;
    // The quarter turn swings the gradient's axis from x to y, so the colour depends on the row
    // alone. The last check compares two pixels of one row for that reason.
    box.createGradientBox(W, H, std::numbers::pi / 2, 0, 0);
    auto colors = std::make_shared<rt::Array>(), alphas = std::make_shared<rt::Array>(), ratios = std::make_shared<rt::Array>();
    colors->push(0xFF0000);
    colors->push(0x0000FF);
    alphas->push(100);
    alphas->push(100);
    ratios->push(0);
    ratios->push(255);
    s->get_graphics()->beginGradientFill(Graphics::LINEAR, colors, alphas, ratios, std::make_shared<Matrix>(box), Graphics::PAD);
    s->get_graphics()->drawRect(0, 0, W, H);
    stage_->addChild(s);
    renderStage();
    // Pixel centres lie half a pixel inside the box, so the first and last rows miss the pure end
    // colours by about 255 * 0.5 / H levels. The tolerance of 6 leaves room for that.
    EXPECT_TRUE(near(pixel(5, 0), 0xFF0000, 6));
    EXPECT_TRUE(near(pixel(5, H - 1), 0x0000FF, 6));
    EXPECT_TRUE(near(pixel(50, H / 2), 0x800080, 6));
    // Same row, same colour.
    EXPECT_TRUE(near(pixel(0, 20), pixel(60, 20), 1));
}

TEST_F(GlRendererTest, BitmapFillRepeatTranslateAndClamp) {
    auto bd = checker();
    auto repeat = std::make_shared<Shape>();
    repeat->get_graphics()->beginBitmapFill(bd);
    repeat->get_graphics()->drawRect(0, 0, 8, 8);
    auto shifted = std::make_shared<Shape>();
    // The matrix maps bitmap to shape, so a shape x samples the bitmap at x - 1. The pattern
    // counts from the shape's origin and not from the rectangle's left edge: at x 16 it reads 15,
    // and 15 mod 2 is column 1, green; at x 17 it reads 16, column 0, red.
    shifted->get_graphics()->beginBitmapFill(bd, std::make_shared<Matrix>(1, 0, 0, 1, 1, 0), true);
    shifted->get_graphics()->drawRect(16, 0, 8, 8);
    auto clamp = std::make_shared<Shape>();
    // The rectangle is 8 wide but the image only 2, so most of it lies outside the image. Stage
    // pixel (39, 0) is shape pixel (7, 0), which is held at column 1 of row 0, green.
    clamp->get_graphics()->beginBitmapFill(bd, nullptr, false);
    clamp->get_graphics()->drawRect(0, 0, 8, 8);
    clamp->set_x(32);
    stage_->addChild(repeat);
    stage_->addChild(shifted);
    stage_->addChild(clamp);
    renderStage();
    // Pixel (x, y) of the shape shows bitmap pixel (x mod 2, y mod 2).
    EXPECT_TRUE(near(pixel(0, 0), 0xFF0000));
    EXPECT_TRUE(near(pixel(3, 0), 0x00FF00));
    EXPECT_TRUE(near(pixel(4, 5), 0x0000FF));
    EXPECT_TRUE(near(pixel(7, 7), 0xFFFFFF));
    // Translated by one: shape x 16 (even) shows bitmap column 1.
    EXPECT_TRUE(near(pixel(16, 0), 0x00FF00));
    EXPECT_TRUE(near(pixel(17, 0), 0xFF0000));
    // No repeat: the edge pixels continue.
    EXPECT_TRUE(near(pixel(32, 0), 0xFF0000));
    EXPECT_TRUE(near(pixel(39, 0), 0x00FF00));
    EXPECT_TRUE(near(pixel(32, 7), 0x0000FF));
    EXPECT_TRUE(near(pixel(39, 7), 0xFFFFFF));
}

TEST_F(GlRendererTest, BitmapSmoothingAndLiveContent) {
    auto bd = std::make_shared<BitmapData>(2, 1, true, 0);
    bd->setPixel32(0, 0, 0xFF000000);
    bd->setPixel32(1, 0, 0xFFFFFFFF);
    auto sharp = std::make_shared<Bitmap>(bd);
    sharp->set_scaleX(16);
    sharp->set_scaleY(16);
    // Shares the image with the sharp bitmap and differs in the last argument, smoothing. One
    // image thus has to be drawn with both filters in the same frame.
    auto soft = std::make_shared<Bitmap>(bd, "auto", true);
    soft->set_scaleX(16);
    soft->set_scaleY(16);
    soft->set_y(32);
    stage_->addChild(sharp);
    stage_->addChild(soft);
    renderStage();
    // At a scale of 16 the border between the two image pixels falls exactly at x 16, so
    // unsmoothed drawing changes from black to white between pixels 15 and 16.
    EXPECT_TRUE(near(pixel(15, 8), 0x000000));
    EXPECT_TRUE(near(pixel(16, 8), 0xFFFFFF));
    // The centre of pixel 16 is 16.5 / 16 = 1.03 in image units. Between the image pixel centres
    // at 0.5 and 1.5 that is 53% of the way to white, about 0x87, which the tolerance of 12
    // accepts as mid grey.
    EXPECT_TRUE(near(pixel(16, 40), 0x808080, 12));
    // A CPU write shows on the next frame.
    bd->setPixel32(0, 0, 0xFFFF0000);
    renderStage();
    EXPECT_TRUE(near(pixel(2, 8), 0xFF0000));
}

TEST_F(GlRendererTest, TilemapOrderAndClip) {
    auto sheet = std::make_shared<BitmapData>(16, 8, true, 0xFFFF0000);
    // Left half red, right half green. Tile ids follow the order of the addRect() calls below, so
    // id 0 is red and id 1 is green.
    sheet->fillRect(std::make_shared<Rectangle>(8, 0, 8, 8), 0xFF00FF00);
    auto ts = std::make_shared<Tileset>(sheet);
    ts->addRect(std::make_shared<Rectangle>(0, 0, 8, 8));
    ts->addRect(std::make_shared<Rectangle>(8, 0, 8, 8));
    auto map = std::make_shared<Tilemap>(20, 20, ts, false);
    map->set_x(10);
    map->set_y(10);
    map->addTile(std::make_shared<Tile>(0, 0, 0));
    map->addTile(std::make_shared<Tile>(1, 4, 4));    // over the first
    map->addTile(std::make_shared<Tile>(0, 16, 16));  // cut at 20
    stage_->addChild(map);
    renderStage();
    EXPECT_TRUE(near(pixel(11, 11), 0xFF0000));
    // Stage pixel 16 is map pixel 6, which both the first tile (0 to 8) and the second (4 to 12)
    // cover. The tile added later wins.
    EXPECT_TRUE(near(pixel(16, 16), 0x00FF00));
    EXPECT_TRUE(near(pixel(29, 29), 0xFF0000));
    // The third tile would reach map pixel 24, stage 34, but the map is 20 wide and ends at stage
    // 30. Pixel 29 is therefore still red and 31 is background.
    EXPECT_TRUE(near(pixel(31, 31), 0x000000));
    // Overlapping tiles and the cut at the map's edge must not split the batch.
    EXPECT_EQ(drawCalls_, 1u);
}

TEST_F(GlRendererTest, ScrollRectClipsAndShifts) {
    auto s = std::make_shared<Sprite>();
    s->get_graphics()->beginFill(0x0000FF);
    s->get_graphics()->drawRect(0, 0, 100, 100);
    s->get_graphics()->beginFill(0xFFFF00);
    s->get_graphics()->drawRect(20, 20, 4, 4);
    // The rectangle's corner, local (20, 20), lands on the sprite's own position, (5, 5). Local 20
    // to 30 becomes stage 5 to 15: the yellow square starts at 5, stage 10 shows local 25 in blue,
    // and 4 and 15 fall just outside.
    s->set_scrollRect(std::make_shared<Rectangle>(20, 20, 10, 10));
    s->set_x(5);
    s->set_y(5);
    stage_->addChild(s);
    renderStage();
    EXPECT_TRUE(near(pixel(5, 5), 0xFFFF00));
    EXPECT_TRUE(near(pixel(10, 10), 0x0000FF));
    EXPECT_TRUE(near(pixel(14, 14), 0x0000FF));
    EXPECT_TRUE(near(pixel(15, 15), 0x000000));
    EXPECT_TRUE(near(pixel(4, 4), 0x000000));
}

TEST_F(GlRendererTest, BlendModes) {
    // Expected values are worked out per channel. MULTIPLY: 0x40 * 0x80 / 255 = 0x20. SCREEN: 128
    // + 128 - 128 * 128 / 255 = 192, 0xC0. SUBTRACT takes the upper colour from the lower: 0xFF -
    // 0x40 = 0xBF. LIGHTEN and DARKEN pick the larger or smaller value of each channel separately,
    // so the result can be a colour that neither rectangle has.
    struct Case {
        int mode;
        std::uint32_t under, over, expect;
    } cases[] = {
        {BlendMode::NORMAL, 0x808080, 0x00FF00, 0x00FF00},
        {BlendMode::ADD, 0x800000, 0x008040, 0x808040},
        {BlendMode::MULTIPLY, 0x80FF40, 0xFF8080, 0x808020},
        {BlendMode::SCREEN, 0x800000, 0x800000, 0xC00000},
        {BlendMode::SUBTRACT, 0xFF8040, 0x404040, 0xBF4000},
        {BlendMode::LIGHTEN, 0x800080, 0x408040, 0x808080},
        {BlendMode::DARKEN, 0x800080, 0x408040, 0x400040},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty stage; otherwise the rectangles of the case before would
        // still lie underneath.
        stage_->removeChildren();
        stage_->addChild(rect(c.under, 1, 0, 0, 16, 16));
        auto top = rect(c.over, 1, 0, 0, 16, 16);
        top->set_blendMode(c.mode);
        stage_->addChild(top);
        renderStage();
        EXPECT_TRUE(near(pixel(8, 8), c.expect)) << "mode " << c.mode;
    }
    // A container's mode reaches descendants without their own.
    stage_->removeChildren();
    stage_->addChild(rect(0x800000, 1, 0, 0, 16, 16));
    auto group = std::make_shared<Sprite>();
    group->set_blendMode(BlendMode::ADD);
    // The child sets no mode of its own. Drawn normally it would cover the red and leave 0x008000.
    group->addChild(rect(0x008000, 1, 0, 0, 16, 16));
    stage_->addChild(group);
    renderStage();
    EXPECT_TRUE(near(pixel(8, 8), 0x808000));
}

TEST(GlRendererBlendTest, MinMaxEquationsNeedTheExtensionOnlyOnEs2) {
    struct Case {
        const char* version;
        const char* extensions;
        bool expect;
    } cases[] = {
        {"2.1 Mesa 23.2.1", nullptr, true},
        {"4.6 (Compatibility Profile) Mesa 23.2.1", "", true},
        {"OpenGL ES 2.0 Mesa 23.2.1", "GL_OES_rgb8_rgba8 GL_EXT_blend_minmax GL_EXT_texture_format_BGRA8888", true},
        {"OpenGL ES 2.0 Mesa 23.2.1", "GL_EXT_blend_minmax", true},
        {"OpenGL ES 2.0", "GL_OES_rgb8_rgba8 GL_EXT_texture_format_BGRA8888", false},
        {"OpenGL ES 2.0", "GL_EXT_blend_minmax_extra", false},
        {"OpenGL ES 2.0", nullptr, false},
        {"OpenGL ES 3.2 Mesa", "", true},
        {nullptr, "GL_EXT_blend_minmax", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlRenderer::blendMinMaxSupported(c.version, c.extensions), c.expect)
            << (c.version ? c.version : "null") << " / " << (c.extensions ? c.extensions : "null");
    }
}

TEST_F(GlRendererTest, NonConvexPolygonAndStroke) {
    auto s = std::make_shared<Shape>();
    auto* g = s->get_graphics().get();
    // An L: the notch at the top right stays empty.
    g->moveTo(0, 0);
    g->beginFill(0xFFFFFF);
    g->lineTo(40, 0);
    g->lineTo(40, 10);
    g->lineTo(10, 10);
    g->lineTo(10, 40);
    g->lineTo(0, 40);
    g->lineTo(0, 0);
    g->endFill();
    g->lineStyle(4, 0xFF0000, 1);
    g->moveTo(20, 50);
    g->lineTo(60, 50);
    stage_->addChild(s);
    renderStage();
    EXPECT_TRUE(near(pixel(5, 35), 0xFFFFFF));
    EXPECT_TRUE(near(pixel(35, 5), 0xFFFFFF));
    EXPECT_TRUE(near(pixel(30, 30), 0x000000));
    EXPECT_TRUE(near(pixel(40, 50), 0xFF0000));
    EXPECT_TRUE(near(pixel(40, 55), 0x000000));
}

TEST_F(GlRendererTest, ManyBitmapsOfOneImageAreOneDrawCall) {
    auto bd = checker();
    for (int i = 0; i < 200; ++i) {
        // The bitmaps have different positions but share one image and the same drawing state,
        // which is all that joining them into one draw may depend on.
        auto b = std::make_shared<Bitmap>(bd);
        b->set_x(i % 60);
        b->set_y(i / 4 % 60);
        stage_->addChild(b);
    }
    renderStage();
    EXPECT_EQ(drawCalls_, 1u);
}

TEST_F(GlRendererTest, FramebufferBoundBeforeRenderingGetsTheFrame) {
    stage_->addChild(rect(0x00FF00, 1, 0, 0, W, H));
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, W, H, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    // Has to come before the framebuffer is bound below: beginFrame() goes back to the default
    // framebuffer and would undo the binding.
    renderer().beginFrame();
    // The capture pass: during the frame event, before the stage renders.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Red stands for "nothing was drawn here". If the stage went to another framebuffer, the pixel
    // read below would be red instead of green.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The false goes with the explicit beginFrame() above. Starting another frame here would drop
    // the binding under test.
    renderStage(false);
    GLint still = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &still);
    EXPECT_EQ(static_cast<GLuint>(still), fbo);
    EXPECT_TRUE(near(pixel(3, 3), 0x00FF00));
    // The next frame starts on the default framebuffer again.
    renderer().beginFrame();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &still);
    EXPECT_EQ(still, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
}

TEST_F(GlRendererTest, GlViewRunsInDisplayOrderAndKeepsItsFramebuffer) {
    // A red background tells three outcomes apart: red if the view did not run, green if it ran
    // after this rectangle, and blue only where a later object is drawn.
    stage_->addChild(rect(0xFF0000, 1, 0, 0, W, H));
    auto view = std::make_shared<OpenGLView>();
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, W, H, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // Back to the default framebuffer, so that only the closure redirects the drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int calls = 0;
    // The closure holds calls and fbo by reference, so the view must not be rendered after this
    // test returns.
    view->set_render(rt::makeClosure("render", 1, [&](std::vector<rt::Dynamic>& a) {
        ++calls;
        EXPECT_EQ(a[0].as<Rectangle>()->width, W);
        // Paint the screen green, then send what follows to the framebuffer.
        glUseProgram(0);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Leaves a tiny viewport behind on purpose, along with no program and other clear colours.
        // The renderer has to set up its own state again before it draws the blue square; in a 5
        // by 5 viewport the whole stage would shrink into that corner.
        glViewport(0, 0, 5, 5);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return rt::Dynamic();
    }));
    stage_->addChild(view);
    stage_->addChild(rect(0x0000FF, 1, 0, 0, 8, 8));
    renderStage();
    EXPECT_EQ(calls, 1);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), fbo);
    // The blue square went into the framebuffer, whole (the viewport was restored).
    EXPECT_TRUE(near(pixel(4, 4), 0x0000FF));
    EXPECT_TRUE(near(pixel(20, 20), 0x000000));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The default framebuffer keeps the view's green over the red. At (4, 4) it is green too,
    // because the blue square was drawn after the switch and never reached it.
    EXPECT_TRUE(near(pixel(20, 20), 0x00FF00));
    EXPECT_TRUE(near(pixel(4, 4), 0x00FF00));
    // Drawing into an image leaves views out.
    auto image = std::make_shared<BitmapData>(W, H, false, 0);
    image->draw(stage_);
    EXPECT_EQ(calls, 1);
    // Red and not green: the stage is drawn into the image without running the view's closure.
    EXPECT_TRUE(near(image->getPixel32(20, 20), 0xFF0000));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
}

namespace {
// The test shader's vertex stage passes the object's alpha and texture position on.
// colorMultipliers and openfl_HasColorTransform are declared but not used, and a GLSL linker may
// drop such names, so they may have no location.
const char* kMatrixVertex = R"(attribute float alpha;
attribute vec4 openfl_Position;
attribute vec2 openfl_TexCoord;
attribute vec4 colorMultipliers;
varying float vAlpha;
varying vec2 openfl_vTexCoord;
uniform mat4 openfl_Matrix;
uniform bool openfl_HasColorTransform;
void main(void) {
    vAlpha = alpha;
    openfl_vTexCoord = openfl_TexCoord;
    gl_Position = openfl_Matrix * openfl_Position;
}
)";
// The texture holds premultiplied colour, so the shader divides by alpha, applies the matrix and
// offsets, and multiplies back by the new alpha and the object's. Fully transparent pixels leave
// early because the division would be by zero. The vector stands left of the matrix, so each
// result channel is its dot product with one matrix column; the first four values uploaded, one
// column to GLSL, thus make up red.
const char* kMatrixFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying float vAlpha;
varying vec2 openfl_vTexCoord;
uniform sampler2D texture0;
uniform mat4 uMultipliers;
uniform vec4 uOffsets;
void main(void) {
    vec4 s = texture2D(texture0, openfl_vTexCoord);
    if (s.a == 0.0) {
        gl_FragColor = vec4(0.0);
    } else {
        vec4 u = vec4(s.rgb / s.a, s.a);
        vec4 v = uOffsets + u * uMultipliers;
        gl_FragColor = vec4(v.rgb * v.a * vAlpha, v.a * vAlpha);
    }
}
)";
}  // namespace

TEST_F(GlRendererTest, ObjectShaderReachesBitmapsBelowAndCanBeCleared) {
    auto shader = std::make_shared<DisplayObjectShader>();
    shader->set_glVertexSource(kMatrixVertex);
    shader->set_glFragmentSource(kMatrixFragment);
    // The two sources declare five uniforms, yet only two parameters are expected.
    ASSERT_EQ(shader->parameters().size(), 2u);
    auto multipliers = shader->getFieldByName("uMultipliers").as<ShaderParameter>();
    ASSERT_TRUE(multipliers);
    // A parameter has no value until one is set. uOffsets stays unset throughout, and the expected
    // colours need it to act as zero, which is what GL gives a uniform after linking.
    EXPECT_EQ(multipliers->value, nullptr);
    // Red and green swapped, row by row as a colour matrix lists them.
    auto values = std::make_shared<rt::Array>();
    for (double v : {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}) values->push(v);
    multipliers->value = values;

    auto actor = std::make_shared<Sprite>();
    // The shader sits on the container while the pixels come from its child bitmap, so it has to
    // be handed down the tree, and so does the alpha on the next line.
    actor->set_shader(shader);
    actor->set_alpha(0.5);
    auto bmp = std::make_shared<Bitmap>(std::make_shared<BitmapData>(8, 8, true, 0xFFFF0000));
    actor->addChild(bmp);
    stage_->addChild(actor);
    auto plain = std::make_shared<Bitmap>(std::make_shared<BitmapData>(8, 8, true, 0xFFFF0000));
    plain->set_x(16);
    stage_->addChild(plain);
    renderStage();
    EXPECT_TRUE(near(pixel(4, 4), 0x008000));  // green at half alpha
    EXPECT_TRUE(near(pixel(20, 4), 0xFF0000));  // default program again after it

    actor->set_shader(nullptr);
    renderStage();
    // With the shader gone the same bitmap is plain red at half alpha; no swapped colour may
    // linger.
    EXPECT_TRUE(near(pixel(4, 4), 0x800000));

    // A program that does not build draws nothing and breaks nothing.
    auto broken = std::make_shared<DisplayObjectShader>();
    broken->set_glVertexSource(kMatrixVertex);
    broken->set_glFragmentSource("void main() { nonsense }");
    actor->set_shader(broken);
    // Has to exist before the frame is rendered, since the failed build writes its trace during
    // the render.
    rt::TraceCapture capture;
    renderStage();
    EXPECT_TRUE(near(pixel(4, 4), 0x000000));
    EXPECT_TRUE(near(pixel(20, 4), 0xFF0000));
}

TEST_F(GlRendererTest, CirclesFilledAndStroked) {
    auto s = std::make_shared<Shape>();
    auto* g = s->get_graphics().get();
    g->beginFill(0xFFFFFF);
    g->drawCircle(16, 16, 10);
    g->endFill();
    // The line straddles the radius and covers distances 9 to 11 from the centre. Pixels (58, 16)
    // and (48, 5) both have their centres about 10.5 away, while (52, 16) is only 4.5 away and
    // stays empty.
    g->lineStyle(2, 0xFF0000, 1);
    g->drawCircle(48, 16, 10);
    stage_->addChild(s);
    renderStage();
    // Pixel centres are at +0.5: distances 0, 8.5 and 9.2 are inside the
    // radius, 10.6 and 11.5 outside.
    for (auto [x, y] : {std::pair{16, 16}, {24, 16}, {16, 7}, {9, 9}}) EXPECT_TRUE(near(pixel(x, y), 0xFFFFFF)) << x << "," << y;
    for (auto [x, y] : {std::pair{23, 23}, {27, 16}, {7, 7}}) EXPECT_TRUE(near(pixel(x, y), 0x000000)) << x << "," << y;
    // The outline runs along the radius; an outline alone leaves the inside empty.
    EXPECT_TRUE(near(pixel(58, 16), 0xFF0000));
    EXPECT_TRUE(near(pixel(48, 5), 0xFF0000));
    EXPECT_TRUE(near(pixel(48, 16), 0x000000));
    EXPECT_TRUE(near(pixel(52, 16), 0x000000));
}

TEST_F(GlRendererTest, RoundRectCornersAreTheWholeEllipse) {
    // Corner ellipse 16 × 16: corners of radius 8 (not 16).
    auto s = std::make_shared<Shape>();
    auto* g = s->get_graphics().get();
    g->beginFill(0x00FF00);
    g->drawRoundRect(4, 34, 40, 24, 16, 16);
    g->endFill();
    // A flatter corner: 8 wide, 20 tall.
    g->beginFill(0x0000FF);
    // The radii are half the ellipse, 4 across and 10 down. The centre of pixel (50, 4) is 1.5 and
    // 9.5 from the corner's centre (52, 14): (1.5/4)² + (9.5/10)² = 1.04, just outside. Pixel (52,
    // 4) is already past the arc, on the straight top edge.
    g->drawRoundRect(48, 4, 12, 24, 8, 20);
    g->endFill();
    stage_->addChild(s);
    renderStage();
    // Pixel (7, 37) is the one that tells the two readings apart. Its centre is 6.4 from (12, 42),
    // the centre of a radius-8 corner, and so inside; from (20, 50), the centre of a radius-16
    // corner, it is 17.7 and would be cut off.
    struct Case {
        int x, y;
        std::uint32_t expect;
    } cases[] = {
        {20, 46, 0x00FF00},  // middle
        {4, 46, 0x00FF00},   // left edge, between the corners
        {12, 34, 0x00FF00},  // top edge where the corner arc ends
        {7, 37, 0x00FF00},   // inside a radius-8 corner, outside a radius-16 one
        {5, 35, 0x000000},   // cut off by the corner
        {43, 57, 0x000000},
        {42, 56, 0x000000},
        {54, 16, 0x0000FF},
        {48, 16, 0x0000FF},  // left edge at mid height: the corners end 10 down
        {48, 6, 0x000000},
        {50, 4, 0x000000},
        {52, 4, 0x0000FF},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(pixel(c.x, c.y), c.expect)) << c.x << "," << c.y;
}

TEST_F(GlRendererTest, TileAlphaMultipliesWithTheMapAndStacks) {
    auto sheet = std::make_shared<BitmapData>(16, 8, true, 0xFFFFFFFF);
    sheet->fillRect(std::make_shared<Rectangle>(8, 0, 8, 8), 0xFFFF0000);
    auto ts = std::make_shared<Tileset>(sheet);
    ts->addRect(std::make_shared<Rectangle>(0, 0, 8, 8));  // white
    ts->addRect(std::make_shared<Rectangle>(8, 0, 8, 8));  // red
    auto tile = [](int id, double x, double y, double alpha) {
        auto t = std::make_shared<Tile>(id, x, y);
        t->alpha = alpha;
        return t;
    };
    auto map = std::make_shared<Tilemap>(64, 32, ts, false);
    map->addTile(tile(0, 0, 0, 0.5));
    map->addTile(tile(0, 8, 0, 1));
    map->addTile(tile(1, 16, 0, 1));
    map->addTile(tile(0, 16, 0, 0.25));  // over the red one
    map->addTile(tile(0, 24, 0, 0));
    map->addTile(tile(0, 32, 0, 1.5));  // counts as 1
    stage_->addChild(map);
    auto faded = std::make_shared<Tilemap>(64, 8, ts, false);
    faded->set_alpha(0.5);
    faded->set_y(16);
    faded->addTile(tile(0, 0, 0, 0.5));
    stage_->addChild(faded);
    renderStage();
    EXPECT_TRUE(near(pixel(4, 4), 0x808080));
    EXPECT_TRUE(near(pixel(12, 4), 0xFFFFFF));
    // A quarter of white over red leaves red full and lifts the other two channels to 255 * 0.25 =
    // 64, 0x40.
    EXPECT_TRUE(near(pixel(20, 4), 0xFF4040));
    EXPECT_TRUE(near(pixel(28, 4), 0x000000));
    EXPECT_TRUE(near(pixel(36, 4), 0xFFFFFF));
    // Map and tile alpha multiply: 0.5 * 0.5 of white is 0x40.
    EXPECT_TRUE(near(pixel(4, 20), 0x404040));
    // One draw for each map, though both use the same tileset. Different tile alphas inside a map
    // must not split its batch.
    EXPECT_EQ(drawCalls_, 2u);
}

namespace {

// Sets the renderer's vertex path for one scope.
struct PathFor {
    GlRenderer& gl;
    PathFor(GlRenderer& r, GlRenderer::VertexPath p) : gl(r) { gl.setVertexPath(p); }
    // Sets Packed whatever path was in use before, so an inner scope would also end the outer
    // one's choice.
    ~PathFor() { gl.setVertexPath(GlRenderer::VertexPath::Packed); }
};

// Most of what the renderer draws: images rotated, scaled, smoothed and
// faded, vector fills (a repeating bitmap fill reaches past the image),
// blend modes, a clip, an object shader, and an image drawn into through a
// colour transform with offsets and a multiplier above one.
void buildMixedScene(Stage& stage) {
    stage.removeChildren();
    stage.addChild(testsupport::GlPixelTest::filledRect(0x204060, 1, 0, 0, 64, 64));
    auto big = std::make_shared<Bitmap>(checker(), "never", true);
    big->set_scaleX(9);
    big->set_scaleY(7);
    big->set_rotation(20);
    big->set_x(12);
    big->set_alpha(0.6);
    stage.addChild(big);
    auto fill = std::make_shared<Shape>();
    fill->get_graphics()->beginBitmapFill(checker(), std::make_shared<Matrix>(3, 0, 0, 3, 1, 0), true);
    fill->get_graphics()->drawRect(0, 30, 20, 20);
    stage.addChild(fill);
    int modes[] = {BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::SCREEN, BlendMode::SUBTRACT};
    for (int i = 0; i < 4; ++i) {
        // Partly transparent images, so that blending has real work to do. Each step adds 1 to
        // red, 2 to green and 3 to blue: i = 3 gives 0xC0A35639. The literals are unsigned because
        // the value uses the top bit.
        auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 10, true, 0xC0A05030u + 0x10203u * i));
        b->set_blendMode(modes[i]);
        b->set_x(22 + i * 10);
        b->set_y(30);
        stage.addChild(b);
    }
    auto clip = std::make_shared<Sprite>();
    // Shows only 12 by 9 pixels out of the middle of a 16 by 16 bitmap, so all four sides are cut.
    clip->set_scrollRect(std::make_shared<Rectangle>(3, 3, 12, 9));
    clip->set_x(44);
    clip->set_y(48);
    auto inside = std::make_shared<Bitmap>(checker());
    inside->set_scaleX(8);
    inside->set_scaleY(8);
    clip->addChild(inside);
    stage.addChild(clip);
    auto shader = std::make_shared<DisplayObjectShader>();
    shader->set_glVertexSource(kMatrixVertex);
    shader->set_glFragmentSource(kMatrixFragment);
    auto values = std::make_shared<rt::Array>();
    for (double v : {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}) values->push(v);
    shader->getFieldByName("uMultipliers").as<ShaderParameter>()->value = values;
    auto shaded = std::make_shared<Sprite>();
    shaded->set_shader(shader);
    shaded->set_alpha(0.7);
    shaded->set_y(52);
    shaded->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(12, 12, true, 0xFFE02010)));
    stage.addChild(shaded);
    auto drawn = std::make_shared<BitmapData>(16, 16, true, 0x40000000);
    // Before the 0.8 alpha, the transform turns 0x406080 into red 64 * 2 + 30 = 158, green 96 *
    // 0.5 = 48 and blue 128 - 40 = 88.
    drawn->draw(testsupport::GlPixelTest::filledRect(0x406080, 0.8, 2, 2, 12, 12), nullptr,
                std::make_shared<ColorTransform>(2, 0.5, 1, 1, 30, 0, -40, 0));
    auto shown = std::make_shared<Bitmap>(drawn);
    shown->set_x(20);
    shown->set_y(46);
    stage.addChild(shown);
}

}  // namespace

TEST_F(GlRendererTest, PackedPathDrawsWhatTheUnindexedPathDrew) {
    std::vector<std::uint32_t> frames[2];
    std::size_t calls[2] = {0, 0};
    const GlRenderer::VertexPath paths[2] = {GlRenderer::VertexPath::Unindexed, GlRenderer::VertexPath::Packed};
    for (int k = 0; k < 2; ++k) {
        PathFor path(renderer(), paths[k]);
        // Built again for each path, and after the path is set, so that any drawing the build
        // itself sets off falls under that path too.
        buildMixedScene(*stage_);
        renderStage();
        frames[k] = frame();
        calls[k] = drawCalls_;
    }
    int worst = 0, differing = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
        int d = 0;
        // Takes the largest difference over the four bytes of a pixel. The casts to int matter: an
        // unsigned subtraction would wrap round when the second frame is the brighter one.
        for (int shift : {24, 16, 8, 0}) d = std::max(d, std::abs(int((frames[0][i] >> shift) & 0xFF) - int((frames[1][i] >> shift) & 0xFF)));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    // 8-bit colour and 16-bit coordinates: at most a level of rounding.
    EXPECT_LE(worst, 1) << differing << " pixels differ";
    // The vertex format may change how quads are stored but not how they are grouped into draws.
    EXPECT_EQ(calls[0], calls[1]);
    EXPECT_TRUE(near(pixel(30, 5), 0x000000, 255)) << "the scene is drawn at all";
}

TEST_F(GlRendererTest, UnchangedFrameIsDrawnAgainWithoutUploadingVertices) {
    auto image = checker();
    std::vector<std::shared_ptr<Bitmap>> sprites;
    for (int i = 0; i < 5000; ++i) {
        auto b = std::make_shared<Bitmap>(image);
        // Sprites start at 0 to 59 in both directions and are 2 pixels wide, so none reaches
        // column or row 62, where the last part of the test draws.
        b->set_x(i % 60);
        b->set_y((i / 60) % 60);
        stage_->addChild(b);
        sprites.push_back(b);
    }
    StageRenderer frames(renderer());
    frames.beginFrame();
    frames.render(*stage_);
    // A running total over the renderer's life. An unchanged frame must leave it exactly as it is,
    // and the last check subtracts it to get the cost of a single frame.
    const std::size_t first = renderer().uploadedBytes();
    const auto shown = frame();
    for (int i = 0; i < 3; ++i) {
        frames.beginFrame();
        frames.render(*stage_);
        EXPECT_EQ(renderer().uploadedBytes(), first) << "frame " << i + 2;
        EXPECT_EQ(frame(), shown);
    }
    // The last sprite moves to a corner nothing else covers.
    stage_->addChild(rect(0xFFFF00, 1, 62, 62, 2, 2));
    sprites.back()->set_x(62);
    sprites.back()->set_y(62);
    // The yellow rectangle was added last and would hide the sprite, so the sprite goes to the end
    // of the draw order. The red top-left pixel of its image then has to show at (62, 62).
    stage_->setChildIndex(sprites.back(), stage_->get_numChildren() - 1);
    frames.beginFrame();
    frames.render(*stage_);
    // One change sends the whole frame again, not just the moved quad: 5000 sprites and the
    // rectangle, 4 vertices each, make 20004 vertices.
    EXPECT_EQ(renderer().uploadedBytes() - first, (5000 + 1) * 4 * sizeof(PackedVertex));
    EXPECT_TRUE(near(pixel(62, 62), 0xFF0000));
}

TEST_F(GlRendererTest, BatchPastTheReachOfShortIndicesIsDrawnWhole) {
    // More quads of one image than one indexed draw reaches.
    auto red = std::make_shared<BitmapData>(1, 1, true, 0xFFFF0000);
    const int n = int(VertexStream::MAX_QUADS) + 600;
    for (int i = 0; i < n; ++i) {
        auto b = std::make_shared<Bitmap>(red);
        b->set_x(i % 64);
        // The first MAX_QUADS sprites share row 0 and the other 600 fill rows 40 to 42, so a red
        // pixel there shows that the second draw happened. Columns repeat every 64 and rows every
        // 3, so 192 sprites cover every pair and 600 are enough to hit (33, 41).
        b->set_y(i < int(VertexStream::MAX_QUADS) ? 0 : 40 + (i % 3));
        stage_->addChild(b);
    }
    renderStage();
    EXPECT_EQ(drawCalls_, 2u);
    EXPECT_TRUE(near(pixel(10, 0), 0xFF0000));
    EXPECT_TRUE(near(pixel(33, 41), 0xFF0000));
    EXPECT_TRUE(near(pixel(33, 20), 0x000000));
}

// A software rasteriser spends much of a start-up building programs, so a
// renderer builds each the first time a frame needs it: the plain sprite
// program for the first frame that draws, the colour-offset one for the
// first batch with offsets, an object shader's for its first batch.
TEST_F(GlRendererTest, ProgramsAreBuiltOnlyWhenAFrameFirstNeedsThem) {
    // A renderer of its own, because the fixture's may already have built programs and its count
    // would not start at zero.
    GlRenderer fresh;
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ(fresh.programsBuilt(), 0u);
    auto frameOf = [&](bool offsets) {
        DrawList list;
        list.width = W;
        list.height = H;
        walker_.build(*stage_, list);
        if (offsets) {
            // Offsets are written straight into the batches instead of coming from a display
            // object. Batches with an object shader are passed over, so only those on the sprite
            // programs switch to the offset one.
            for (auto& b : list.batches) {
                if (b.shader) continue;
                b.hasOffsets = true;
                b.offsets[0] = 0.0f;
                b.offsets[1] = 128.0f / 255.0f;  // green raised by half
                b.offsets[2] = b.offsets[3] = 0.0f;
            }
        }
        fresh.beginFrame();
        fresh.render(list);
    };

    // The stage is still empty at this point.
    frameOf(false);  // nothing to draw: the clear needs no program
    EXPECT_EQ(fresh.programsBuilt(), 0u);

    auto red = std::make_shared<Bitmap>(std::make_shared<BitmapData>(8, 8, true, 0xFFFF0000));
    stage_->addChild(red);
    frameOf(false);
    EXPECT_EQ(fresh.programsBuilt(), 1u);
    EXPECT_TRUE(near(pixel(4, 4), 0xFF0000));
    frameOf(false);
    // The second identical frame reuses the program.
    EXPECT_EQ(fresh.programsBuilt(), 1u);

    frameOf(true);
    EXPECT_EQ(fresh.programsBuilt(), 2u);
    // Full red is unchanged, and green rises from 0 by 128 / 255 to 0x80.
    EXPECT_TRUE(near(pixel(4, 4), 0xFF8000));
    frameOf(false);  // back on the plain program, offsets gone
    EXPECT_TRUE(near(pixel(4, 4), 0xFF0000));

    auto shader = std::make_shared<DisplayObjectShader>();
    shader->set_glVertexSource(kMatrixVertex);
    shader->set_glFragmentSource(kMatrixFragment);
    auto values = std::make_shared<rt::Array>();
    for (double v : {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}) values->push(v);
    shader->getFieldByName("uMultipliers").as<ShaderParameter>()->value = values;
    auto shaded = std::make_shared<Sprite>();
    shaded->set_shader(shader);
    shaded->set_x(16);
    shaded->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(8, 8, true, 0xFFFF0000)));
    stage_->addChild(shaded);
    frameOf(false);
    // The shader's program is the third. The red bitmap beside it is drawn in the same frame with
    // the plain program, already built.
    EXPECT_EQ(fresh.programsBuilt(), 3u);
    EXPECT_TRUE(near(pixel(20, 4), 0x00FF00));  // red and green swapped
    EXPECT_TRUE(near(pixel(4, 4), 0xFF0000));
}

// A program that fails when first needed names the shader in its trace, is
// not tried again each frame, and the rest of the frame is still drawn.
TEST_F(GlRendererTest, AShaderThatFailsOnFirstUseIsNamedInItsTrace) {
    GlRenderer fresh;
    auto broken = std::make_shared<DisplayObjectShader>();
    broken->set_glVertexSource(kMatrixVertex);
    broken->set_glFragmentSource("void main() { nonsense }");
    auto shaded = std::make_shared<Sprite>();
    shaded->set_shader(broken);
    shaded->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(8, 8, true, 0xFFFF0000)));
    stage_->addChild(shaded);
    auto plain = std::make_shared<Bitmap>(std::make_shared<BitmapData>(8, 8, true, 0xFF0000FF));
    plain->set_x(16);
    stage_->addChild(plain);
    // Hides the fixture's frame() inside this test: here the name renders the stage with the fresh
    // renderer and returns no pixels.
    auto frame = [&] {
        DrawList list;
        list.width = W;
        list.height = H;
        walker_.build(*stage_, list);
        fresh.beginFrame();
        fresh.render(list);
    };
    rt::TraceCapture capture;
    frame();
    // Counts over all lines captured so far, so a result of 1 after the second frame means the
    // build was neither repeated nor reported again.
    const auto named = [&] {
        return std::count_if(capture.lines().begin(), capture.lines().end(), [](const rt::TraceCapture::Line& l) {
            return l.text.find("Shader compile failed (object shader, fragment stage)") != std::string::npos;
        });
    };
    EXPECT_EQ(named(), 1) << ::testing::PrintToString(capture.texts());
    EXPECT_TRUE(near(pixel(4, 4), 0x000000));
    EXPECT_TRUE(near(pixel(20, 4), 0x0000FF));
    frame();
    EXPECT_EQ(named(), 1);
    // The program that failed does not enter the count.
    EXPECT_EQ(fresh.programsBuilt(), 1u);  // the plain program alone
}

}  // namespace gl_renderer_test
