/*
 * Checks drawing display objects and images into a bitmap with OpenGL, by comparing pixels with
 * the screen or with values worked out by hand. A draw changes the bitmap's texture and leaves its
 * CPU copy stale; the next CPU read fetches the pixels once, and a CPU write is uploaded before
 * the following draw. The tests follow that path through blending, colour transforms, layers and
 * clips, and count the read-backs. Images whose pixels exist only in a texture are checked by
 * showing them on the stage.
 */
#include "support/GlPixelTest.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BlendMode.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/display/Tilemap.h"
#include "framework/display/Transform.h"
#include "framework/geom/ColorTransform.h"
#include "framework/gl/GlRenderContext.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace bitmap_data_draw_test {

using namespace fw;

namespace {

class BitmapDataDrawTest : public testsupport::GlPixelTest {
protected:
    // Renders the stage and returns the finished frame, row by row from the top, W pixels to a
    // row; pixel (x, y) is at y * W + x.
    std::vector<std::uint32_t> screen() {
        renderStage();
        return frame();
    }
};

// A short name for the fixture's helper. The arguments are colour, alpha, x, y, width and height.
constexpr auto rect = &testsupport::GlPixelTest::filledRect;

}  // namespace

TEST_F(BitmapDataDrawTest, TreeDrawnIntoImageMatchesTheScreen) {
    stage_->addChild(rect(0x3366CC, 1, 0, 0, 40, 30));
    auto img = std::make_shared<BitmapData>(4, 4, true, 0xFFFF8800);
    // Makes the top left quarter green and leaves the rest orange, so a flipped or shifted image
    // is noticed.
    img->fillRect(std::make_shared<Rectangle>(0, 0, 2, 2), 0xFF00FF00);
    auto bmp = std::make_shared<Bitmap>(img);
    Matrix m;
    // The 4 by 4 image ends up 12 by 8 with its corner at (30, 10); its green part covers x 30 to
    // 36 and y 10 to 14.
    m.scale(3, 2);
    m.translate(30, 10);
    bmp->get_transform()->set_matrix(std::make_shared<Matrix>(m));
    stage_->addChild(bmp);
    auto faded = std::make_shared<Sprite>();
    faded->set_alpha(0.5);
    faded->addChild(rect(0xFFFFFF, 1, 5, 5, 20, 20));
    stage_->addChild(faded);
    auto add = rect(0x404000, 1, 10, 20, 30, 20);
    add->set_blendMode(BlendMode::ADD);
    stage_->addChild(add);
    auto mul = rect(0x80FF80, 1, 35, 0, 20, 40);
    mul->set_blendMode(BlendMode::MULTIPLY);
    stage_->addChild(mul);
    auto ts = std::make_shared<Tileset>(img);
    ts->addRect(std::make_shared<Rectangle>(0, 0, 2, 2));
    // At (50, 30) and 10 by 10, the map shows x 50 to 60 and y 30 to 40.
    auto map = std::make_shared<Tilemap>(10, 10, ts, false);
    map->set_x(50);
    map->set_y(30);
    // The tile is 2 by 2 and scaled by 3, so it covers 6 by 6 pixels from the map's corner.
    map->addTile(std::make_shared<Tile>(0, 0, 0, 3, 3));
    map->addTile(std::make_shared<Tile>(0, 8, 8, 3, 3));  // cut by the map's clip
    stage_->addChild(map);
    auto poly = std::make_shared<Shape>();
    auto* g = poly->get_graphics().get();
    // The corner at (10, 40) points inwards, so the outline is concave and filling its hull would
    // colour too much.
    g->moveTo(0, 47);
    g->beginFill(0xFF00FF);
    g->lineTo(20, 32);
    g->lineTo(10, 40);
    g->lineTo(25, 47);
    g->endFill();
    stage_->addChild(poly);

    auto onScreen = screen();
    // Starts opaque black to match the empty parts of the screen; otherwise the bare pixels would
    // differ.
    auto image = std::make_shared<BitmapData>(W, H, false, 0xFF000000);
    image->draw(stage_);
    int mismatches = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            std::uint32_t s = onScreen[static_cast<std::size_t>(y) * W + x];
            if (!near(s, image->getPixel32(x, y))) {
                // Reports the first four differing pixels only, while the count goes on for the
                // check after the loop.
                if (++mismatches < 5) ADD_FAILURE() << "at " << x << "," << y << std::hex << " screen " << s << " image " << image->getPixel32(x, y);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Spot checks that the scene is what it claims.
    EXPECT_TRUE(near(image->getPixel32(1, 1), 0xFF3366CC));
    EXPECT_TRUE(near(image->getPixel32(31, 11), 0xFF00FF00));
    // Inside the first tile, and also under the multiplied rectangle, which was added earlier and
    // so lies below the map.
    EXPECT_TRUE(near(image->getPixel32(51, 31), 0xFF00FF00));
    // The second tile would cover x 58 to 64 and y 38 to 44, this pixel included, if the map did
    // not clip it.
    EXPECT_TRUE(near(image->getPixel32(61, 41), 0xFF000000));
}

TEST_F(BitmapDataDrawTest, DrawCompositesOverContentAndShowsOnScreen) {
    auto target = std::make_shared<BitmapData>(8, 8, true, 0xFF0000FF);
    auto half = rect(0xFF0000, 0.5, 0, 0, 4, 8);
    half->set_x(100);  // its own position does not count
    target->draw(half);
    // Half red over opaque blue: 255 * 0.5 is about 0x80 red and leaves 0x7F blue, and the alpha
    // stays full.
    EXPECT_TRUE(near(target->getPixel32(1, 1), 0xFF80007F));
    // The source is 4 wide, so x = 6 is outside it and must keep its exact value.
    EXPECT_EQ(target->getPixel32(6, 1), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(6, 1) >> 24, 0xFFu);

    // Rows stay the right way up on the way back to the screen.
    target->fillRect(std::make_shared<Rectangle>(0, 0, 8, 1), 0xFFFFFFFF);
    // White on the first row and green on the last would change places if the image were flipped
    // on its way through the texture.
    target->draw(rect(0x00FF00, 1, 0, 7, 8, 1));
    stage_->addChild(std::make_shared<Bitmap>(target));
    auto px = screen();
    EXPECT_TRUE(near(px[0], 0xFFFFFFFF));
    EXPECT_TRUE(near(px[7 * W], 0xFF00FF00));
}

TEST_F(BitmapDataDrawTest, ImageSourceThroughMatrixAndColorTransform) {
    auto src = std::make_shared<BitmapData>(4, 1, true, 0);
    // Red steps through 0, 60, 120 and 180, so each pixel can be told from its neighbours.
    for (int x = 0; x < 4; ++x) src->setPixel32(x, 0, 0xFF000000u | std::uint32_t(x * 60) << 16);
    auto flipped = std::make_shared<BitmapData>(4, 1, true, 0);
    Matrix flip;
    // Maps x to 4 - x. That holds for pixel edges, so the pixel in column x comes from column 3 -
    // x.
    flip.scale(-1, 1);
    flip.translate(4, 0);
    flipped->draw(src, std::make_shared<Matrix>(flip));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(flipped->getPixel32(x, 0), src->getPixel32(3 - x, 0)) << x;

    auto tinted = std::make_shared<BitmapData>(4, 1, true, 0);
    tinted->draw(src, nullptr, std::make_shared<ColorTransform>(0.5, 1, 1, 1, 0, 100, 0, 0));
    // Pixel 2 has red 120: 120 * 0.5 = 60, which is 0x3C, and green is 0 + 100, which is 0x64.
    EXPECT_TRUE(near(tinted->getPixel32(2, 0), 0xFF3C6400));

    // Erasing through a mask: the image in a layer, the mask over it.
    auto holder = std::make_shared<Sprite>();
    auto imageBmp = std::make_shared<Bitmap>(src);
    imageBmp->set_blendMode(BlendMode::LAYER);
    // The first mask pixel is opaque and the second has alpha 0x80. Moved right by 1, they lie
    // over image pixels 1 and 2.
    auto mask = std::make_shared<BitmapData>(2, 1, true, 0xFF000000);
    mask->setPixel32(1, 0, 0x80000000);
    auto maskBmp = std::make_shared<Bitmap>(mask);
    maskBmp->set_x(1);
    maskBmp->set_blendMode(BlendMode::ERASE);
    holder->addChild(imageBmp);
    holder->addChild(maskBmp);
    auto erased = std::make_shared<BitmapData>(4, 1, true, 0);
    erased->draw(holder);
    EXPECT_EQ(erased->getPixel32(0, 0), src->getPixel32(0, 0));
    EXPECT_EQ(erased->getPixel32(1, 0), 0u);
    // What is left is 255 - 128 = 127, or 0x7F.
    EXPECT_NEAR(int(erased->getPixel32(2, 0) >> 24), 0x7F, 2);
    // The alphas here are 0x7F and 0xFF, so near compares the colour channels only. That is why
    // alpha has checks of its own.
    EXPECT_TRUE(near(erased->getPixel32(2, 0), src->getPixel32(2, 0)));
    EXPECT_EQ(erased->getPixel32(3, 0), src->getPixel32(3, 0));

    // A clip leaves the rest alone.
    auto clipped = std::make_shared<BitmapData>(4, 1, true, 0);
    // The empty fourth argument stands for no blend mode; the rectangle after it lets only columns
    // 2 and 3 be drawn.
    clipped->draw(src, nullptr, nullptr, rt::Dynamic(), std::make_shared<Rectangle>(2, 0, 2, 1));
    EXPECT_EQ(clipped->getPixel32(1, 0), 0u);
    EXPECT_EQ(clipped->getPixel32(3, 0), src->getPixel32(3, 0));
}

TEST_F(BitmapDataDrawTest, DisplayObjectSourceTakesColorOffsetsOnStraightColour) {
    // The expected values come from colour not multiplied by alpha. In the first row red is 255 *
    // 0.5, about 0x80, and green 100, or 0x64. In the second the alpha is 127.5 + 64, about 0xBF,
    // while blue stays at 0xFF.
    struct Case {
        std::uint32_t color;
        double alpha;
        ColorTransform ct;
        std::uint32_t expect;
    } cases[] = {
        {0xFF0000, 1, ColorTransform(0.5, 1, 1, 1, 0, 100, 0, 0), 0xFF806400},
        {0x0000FF, 0.5, ColorTransform(1, 1, 1, 1, 0, 0, 0, 64), 0xBF0000FF},
        {0x808080, 1, ColorTransform(1, 1, 1, 1, 200, -200, 0, 0), 0xFFFF0080},  // clamped per channel
        {0x00FF00, 1, ColorTransform(1, 1, 1, 0.5, 0, 0, 0, 0), 0x8000FF00},
    };
    for (const auto& c : cases) {
        // Transparent at the start, so the pixel read back is the source's own and nothing is
        // blended in.
        auto target = std::make_shared<BitmapData>(4, 4, true, 0);
        auto shape = rect(c.color, c.alpha, 0, 0, 2, 4);
        target->draw(shape, nullptr, std::make_shared<ColorTransform>(c.ct));
        std::uint32_t got = target->getPixel32(1, 1);
        EXPECT_TRUE(near(got, c.expect)) << std::hex << got << " vs " << c.expect;
        EXPECT_NEAR(int(got >> 24), int(c.expect >> 24), 2) << std::hex << got;
        EXPECT_EQ(target->getPixel32(3, 1), 0u) << "outside the source nothing changes";
    }
    // Offsets stay with that draw: the next one without a transform is plain.
    auto target = std::make_shared<BitmapData>(4, 4, true, 0);
    // Black plus a red offset of 255 gives full red. If the offset lingered, the blue drawn next
    // would come out as magenta.
    target->draw(rect(0x000000, 1, 0, 0, 4, 4), nullptr, std::make_shared<ColorTransform>(1, 1, 1, 1, 255, 0, 0, 0));
    target->draw(rect(0x0000FF, 1, 2, 0, 2, 4));
    EXPECT_TRUE(near(target->getPixel32(0, 0), 0xFFFF0000));
    EXPECT_TRUE(near(target->getPixel32(3, 0), 0xFF0000FF));
}

TEST_F(BitmapDataDrawTest, LayerGroupKeepsItsErasingChildOffWhatIsUnderIt) {
    auto red = std::make_shared<BitmapData>(4, 1, true, 0xFFFF0000);
    auto mask = std::make_shared<BitmapData>(2, 1, true, 0xFF000000);
    auto group = std::make_shared<Sprite>();
    group->addChild(std::make_shared<Bitmap>(red));
    auto eraser = std::make_shared<Bitmap>(mask);
    // Puts the two mask pixels over columns 1 and 2 of the red image, leaving 0 and 3 as they
    // were.
    eraser->set_x(1);
    eraser->set_blendMode(BlendMode::ERASE);
    group->addChild(eraser);

    auto under = std::make_shared<BitmapData>(4, 1, true, 0xFF0000FF);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(group);
    // As a layer the group is put together on its own, erased there, and only then blended at half
    // strength. Columns 0 and 3 become half red over blue.
    group->set_blendMode(BlendMode::LAYER);
    group->set_alpha(0.5);
    under->draw(holder);
    EXPECT_TRUE(near(under->getPixel32(0, 0), 0xFF80007F));
    EXPECT_EQ(under->getPixel32(1, 0), 0xFF0000FFu) << "the hole shows what was under the group";
    EXPECT_EQ(under->getPixel32(2, 0), 0xFF0000FFu);
    EXPECT_TRUE(near(under->getPixel32(3, 0), 0xFF80007F));

    // Without the layer the erase reaches through to the image.
    group->set_blendMode(rt::Dynamic());
    group->set_alpha(1);
    auto through = std::make_shared<BitmapData>(4, 1, true, 0xFF0000FF);
    through->draw(holder);
    EXPECT_EQ(through->getPixel32(0, 0), 0xFFFF0000u);
    // The eraser now works on the image itself and takes the blue away with the red, so the alpha
    // is 0.
    EXPECT_EQ(through->getPixel32(1, 0) >> 24, 0u);
}

TEST_F(BitmapDataDrawTest, DrawRestoresTheBoundFramebuffer) {
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, W, H, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    // A framebuffer other than 0 is bound, so a draw that merely went back to the default one
    // would fail.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // 17 by 13 matches neither the 4 by 4 image nor the frame, so a viewport left over from the
    // draw is noticed.
    glViewport(0, 0, 17, 13);
    auto target = std::make_shared<BitmapData>(4, 4, true, 0);
    target->draw(rect(0xFFFFFF, 1, 0, 0, 4, 4));
    // Shows that the draw really took place before the restored state is looked at.
    EXPECT_EQ(target->getPixel32(2, 2), 0xFFFFFFFFu);
    GLint bound = 0, vp[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(static_cast<GLuint>(bound), fbo);
    EXPECT_EQ(vp[2], 17);
    EXPECT_EQ(vp[3], 13);
    // The default framebuffer goes back before the test deletes its own objects.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
}

TEST_F(BitmapDataDrawTest, DrawsStayInTheTextureUntilTheNextCpuRead) {
    auto target = std::make_shared<BitmapData>(8, 8, true, 0xFF0000FF);
    // The counter belongs to the renderer and may not start at 0, so the checks use the difference
    // from here.
    const std::size_t before = renderer().readBackCount();
    // The draws overlap: red on the left half, green over its left part, white along the top row.
    // Row 4 is then green, red and blue, and row 0 is white.
    target->draw(rect(0xFF0000, 1, 0, 0, 4, 8));
    target->draw(rect(0x00FF00, 1, 0, 0, 2, 8));
    target->draw(rect(0xFFFFFF, 1, 0, 0, 8, 1));
    EXPECT_TRUE(target->cpuCopyStale());
    // Drawn on screen straight from its texture.
    stage_->addChild(std::make_shared<Bitmap>(target));
    auto px = screen();
    EXPECT_TRUE(near(px[4 * W + 1], 0x00FF00));
    EXPECT_TRUE(near(px[4 * W + 3], 0xFF0000));
    EXPECT_TRUE(near(px[4 * W + 6], 0x0000FF));
    EXPECT_TRUE(near(px[5], 0xFFFFFF));
    // Three draws and a rendered frame have not needed the CPU copy.
    EXPECT_EQ(renderer().readBackCount(), before);

    // The first read fetches the pixels once; later reads use them.
    EXPECT_EQ(target->getPixel32(1, 4), 0xFF00FF00u);
    EXPECT_EQ(renderer().readBackCount(), before + 1);
    EXPECT_FALSE(target->cpuCopyStale());
    EXPECT_EQ(target->getPixel32(3, 4), 0xFFFF0000u);
    EXPECT_EQ(target->getPixel32(6, 4), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(5, 0), 0xFFFFFFFFu);
    EXPECT_EQ(renderer().readBackCount(), before + 1);

    // A CPU write reaches the texture before the next draw composites over it.
    target->setPixel32(6, 6, 0xFFFFFF00);
    target->draw(rect(0x000000, 1, 0, 7, 8, 1));
    EXPECT_EQ(target->getPixel32(6, 6), 0xFFFFFF00u);
    EXPECT_EQ(target->getPixel32(6, 7), 0xFF000000u);
    EXPECT_EQ(target->getPixel32(6, 5), 0xFF0000FFu);
}

TEST_F(BitmapDataDrawTest, EveryCpuReaderSeesTheDrawnPixels) {
    const std::uint32_t drawn = 0xFFFF8000;
    struct Case {
        const char* name;
        // Reads in one particular way; a result other than the drawn colour means that this way
        // missed the fetch.
        std::function<std::uint32_t(const BitmapDataPtr&)> read;  // pixel (1, 1) as the reader sees it
    } cases[] = {
        {"getPixel32", [](const BitmapDataPtr& b) { return b->getPixel32(1, 1); }},
        {"getPixel", [](const BitmapDataPtr& b) { return 0xFF000000u | static_cast<std::uint32_t>(b->getPixel(1, 1)); }},
        {"getPixels",
         [](const BitmapDataPtr& b) {
             // The bytes come as alpha, red, green and blue. A wrong count gives 0, which fails
             // the comparison without reading past the end.
             auto v = b->getPixels(std::make_shared<Rectangle>(1, 1, 1, 1));
             return v.size() == 4 ? (std::uint32_t(v[0]) << 24) | (std::uint32_t(v[1]) << 16) | (std::uint32_t(v[2]) << 8) | v[3] : 0u;
         }},
        {"copyPixels source",
         [](const BitmapDataPtr& b) {
             auto other = std::make_shared<BitmapData>(4, 4, true, 0);
             other->copyPixels(b, b->get_rect(), std::make_shared<Point>(0, 0));
             return other->getPixel32(1, 1);
         }},
        {"clone", [](const BitmapDataPtr& b) { return b->clone()->getPixel32(1, 1); }},
        {"png",
         [](const BitmapDataPtr& b) {
             // Goes through PNG bytes and back; a failed decode gives 0 and so fails the case.
             auto back = BitmapData::fromPngBytes(b->encodePng());
             return back ? back->getPixel32(1, 1) : 0u;
         }},
        {"scroll", [](const BitmapDataPtr& b) {
             // Column 2 was transparent before, so the colour can only have come from the drawn
             // pixel.
             b->scroll(1, 0);  // (1, 1) moves to (2, 1)
             return b->getPixel32(2, 1);
         }},
        {"setPixel32 elsewhere", [](const BitmapDataPtr& b) {
             // Both the drawing and the write must survive.
             b->setPixel32(3, 3, 0xFF000000);
             return b->getPixel32(3, 3) == 0xFF000000u ? b->getPixel32(1, 1) : 0u;
         }},
    };
    for (const auto& c : cases) {
        // A new image for each case, because the first read ends the stale state.
        auto target = std::make_shared<BitmapData>(4, 4, true, 0);
        // The left half only, so a write working on stale pixels shows.
        target->draw(rect(drawn & 0xFFFFFF, 1, 0, 0, 2, 4));
        // Without this check a reader could pass on a copy that was already current.
        ASSERT_TRUE(target->cpuCopyStale()) << c.name;
        EXPECT_EQ(c.read(target), drawn) << c.name;
        EXPECT_FALSE(target->cpuCopyStale()) << c.name;
    }
}

TEST_F(BitmapDataDrawTest, GpuOnlyImagesAreDrawnIntoAndShowIt) {
    using RC = RenderContext;
    auto gl = std::make_shared<GlRenderContext>();
    // As a texture-only image is made: nearest, clamped, RGBA without data.
    int tex = gl->createTexture();
    gl->bindTexture(RC::TEXTURE_2D, tex);
    for (int p : {RC::TEXTURE_WRAP_S, RC::TEXTURE_WRAP_T}) gl->texParameteri(RC::TEXTURE_2D, p, RC::CLAMP_TO_EDGE);
    // The default minification filter needs mipmaps, and this texture has only level 0, so it
    // could not be sampled without this.
    for (int p : {RC::TEXTURE_MIN_FILTER, RC::TEXTURE_MAG_FILTER}) gl->texParameteri(RC::TEXTURE_2D, p, RC::NEAREST);
    // No data is passed, so the contents are undefined until the first draw below covers all 16 by
    // 16 pixels.
    gl->texImage2D(RC::TEXTURE_2D, 0, RC::RGBA, 16, 16, 0, RC::RGBA, RC::UNSIGNED_BYTE);
    // Created empty; the size comes with the adopted texture.
    auto gpuOnly = std::make_shared<BitmapData>(0, 0, true, 0);
    gpuOnly->adoptTexture(gl, tex, 16, 16);
    gpuOnly->draw(rect(0xFF0000, 1, 0, 0, 16, 16));
    gpuOnly->draw(rect(0x0000FF, 1, 8, 0, 8, 16));
    EXPECT_FALSE(gpuOnly->get_readable());
    // An image without readable pixels answers 0, although red was drawn there.
    EXPECT_EQ(gpuOnly->getPixel32(1, 1), 0u);

    // One whose pixels were dropped after upload keeps them under the new drawing.
    auto dropped = std::make_shared<BitmapData>(8, 8, true, 0xFF00FF00);
    // Asking for the texture uploads the green pixels. This must come before the CPU buffer is
    // dropped, or they would be lost.
    EXPECT_GT(dropped->getTexture(gl), 0);
    dropped->disposeSoftwareBuffer();
    // Covers the top four rows only, so green must still show below them.
    dropped->draw(rect(0xFFFFFF, 1, 0, 0, 8, 4));
    EXPECT_FALSE(dropped->get_readable());

    auto a = std::make_shared<Bitmap>(gpuOnly);
    a->set_x(10);
    a->set_y(20);
    auto b = std::make_shared<Bitmap>(dropped);
    b->set_x(40);
    stage_->addChild(a);
    stage_->addChild(b);
    const std::size_t reads = renderer().readBackCount();
    auto px = screen();
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * W + x]; };
    // The first image covers x 10 to 26 and y 20 to 36, with blue starting at x = 18. The second
    // covers x 40 to 48 and y 0 to 8, white above y = 4 and green below. The two black samples lie
    // just outside the images.
    EXPECT_TRUE(near(at(12, 22), 0xFF0000));
    EXPECT_TRUE(near(at(20, 35), 0x0000FF));
    EXPECT_TRUE(near(at(30, 30), 0x000000));
    EXPECT_TRUE(near(at(41, 1), 0xFFFFFF));
    EXPECT_TRUE(near(at(41, 6), 0x00FF00));
    EXPECT_TRUE(near(at(49, 6), 0x000000));
    EXPECT_EQ(renderer().readBackCount(), reads);
    gpuOnly->dispose();  // deletes the texture it was given
}

}  // namespace bitmap_data_draw_test
