// Labels as they reach the screen through the GL renderer, in the sample
// game's AngelCode font and in the built-in font, over the sample meadow's
// sky at asset scales 1 and 2: each frame is compared with the picture the
// fonts' glyphs should give. Also text drawn into an image. Skipped
// without a display.

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "com/tessary/graphics/fonts/DefaultFontGenerator.h"
#include "com/tessary/graphics/fonts/Label.h"
#include "com/tessary/graphics/fonts/TextAlign.h"
#include "com/tessary/models/Font.h"
#include "com/tessary/models/GameModel.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"
#include "support/ContentFolder.h"
#include "support/SampleGamePixelTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace label_pixel_test {

namespace {

using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::graphics::fonts::BitmapFont;
using com::tessary::graphics::fonts::BitmapFontPtr;
using com::tessary::graphics::fonts::Label;
using com::tessary::graphics::fonts::TextAlign;
using com::tessary::models::Font;
using testsupport::GlPixelTest;

// The sample meadow's sky and its font resource.
constexpr std::uint32_t SKY = 0x9FD8FF;
constexpr int SAMPLE_FONT = 30;

// The picture a label should give, built from its font's glyph sheet.
class Picture {
public:
    // Starts as sky everywhere, so a pixel the label should leave alone is checked too.
    Picture() : px_(static_cast<std::size_t>(GlPixelTest::W * GlPixelTest::H), SKY) {}

    // Paints a solid rectangle without its right and bottom limits; parts beyond the frame are
    // dropped.
    void box(int x, int y, int w, int h, std::uint32_t rgb) {
        for (int v = y; v < y + h; ++v)
            for (int u = x; u < x + w; ++u)
                if (inside(u, v)) at(u, v) = rgb;
    }
    // The text's glyphs with the pen at (x, y), kept inside `clip`; tinted
    // glyph pixels take `rgb` by their luminance.
    void text(const BitmapFont& font, const std::string& s, int x, int y, const fw::Rectangle& clip, int rgb, bool tinted) {
        // The glyphs come from the font's own sheet, so the expected picture checks placing,
        // colouring and layering, not the artwork.
        auto sheet = font.getTileset()->get_bitmapData();
        double pen = x;
        // The unsigned type keeps codes above 127 from turning negative in the glyph lookup.
        for (unsigned char c : s) {
            auto g = font.glyph(c);
            // A character without a glyph draws nothing and does not move the pen.
            if (!g) continue;
            const fw::Rectangle& r = font.getTileset()->rect(g->tileID);
            for (int v = 0; v < r.height; ++v)
                for (int u = 0; u < r.width; ++u) {
                    const std::uint32_t p = sheet->getPixel32(static_cast<int>(r.x) + u, static_cast<int>(r.y) + v);
                    const int ax = static_cast<int>(pen) + g->xoffset + u, ay = y + g->yoffset + v;
                    // The clip is tested in the label's own coordinates, before the origin is
                    // added.
                    if ((p >> 24) == 0 || !clip.contains(ax, ay)) continue;
                    std::uint32_t colour = p & 0xFFFFFF;
                    if (tinted) {
                        // The three weights add up to 1, so a white glyph pixel takes `rgb`
                        // unchanged and a black one stays black. A grey of 128 has a luminance of
                        // about 0.5 and turns 0xFFFF00 into 0x808000.
                        const double lum = (0.212671 * ((p >> 16) & 255) + 0.71516 * ((p >> 8) & 255) + 0.072169 * (p & 255)) / 255;
                        colour = 0;
                        for (int shift : {16, 8, 0})
                            colour |= static_cast<std::uint32_t>(std::lround(((rgb >> shift) & 255) * lum)) << shift;
                    }
                    // Only here does the position become one in the frame. The glyph's alpha is
                    // scaled from 0..255 to 0..1 for the blend.
                    blend(ax + originX, ay + originY, colour, (p >> 24) / 255.0);
                }
            pen += g->xadvance;
        }
    }
    std::uint32_t get(int x, int y) const { return px_[static_cast<std::size_t>(y * GlPixelTest::W + x)]; }

    // Frame position of the label's top left corner; it must be set before text() is called, as
    // box() does not use it.
    int originX = 0, originY = 0;

private:
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < GlPixelTest::W && y < GlPixelTest::H; }
    std::uint32_t& at(int x, int y) { return px_[static_cast<std::size_t>(y * GlPixelTest::W + x)]; }
    // Mixes a colour over what is already there, channel by channel, so calls have to come in
    // painting order. With alpha 0.2, a channel of 255 over the sky's green of 216 gives 51 +
    // 172.8, rounded to 224.
    void blend(int x, int y, std::uint32_t rgb, double a) {
        if (!inside(x, y)) return;
        std::uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            const double s = (rgb >> shift) & 255, d = (at(x, y) >> shift) & 255;
            out |= static_cast<std::uint32_t>(std::lround(s * a + d * (1 - a))) << shift;
        }
        at(x, y) = out;
    }
    std::vector<std::uint32_t> px_;
};

// One label set-up and where its text should land. The expected position is in the label's own
// pixels and holds at both scales.
struct Case {
    const char* name;
    bool sampleFont;
    std::string text;
    int alignment;
    bool fixedWidth;
    // The field width is the room for the text alone; padding and outline are added around it.
    int fieldWidth, padding, lineSpacing;
    int color;
    bool useColor;
    // -1: not drawn.
    int outline, shadow, background;
    // Given in units of the asset scale: the test multiplies them by the scale to find the label
    // in the frame.
    int labelX, labelY;
    // Where the character layer starts inside the label (worked out by hand).
    int charX, charY;
};

const std::vector<Case>& cases() {
    // Built on the first call and kept, so the reference handed out stays valid. In the texts,
    // "\\n" is a backslash followed by an n, the form in which a label takes a line break.
    static const std::vector<Case> all = {
        {"sample font", true, "Hi", TextAlign::LEFT, false, 1, 0, 0, 0xFFFF00, true, -1, -1, -1, 2, 2, 0, 0},
        {"sample font, outline and box", true, "Go", TextAlign::LEFT, false, 1, 1, 0, 0xFFFFFF, true, 0x000000, -1, 0x404040, 1, 1, 2, 2},
        {"left", false, "Left", TextAlign::LEFT, true, 50, 0, 0, 0xC00000, true, -1, -1, -1, 3, 5, 0, 0},
        // "Mid" is 13 wide: (50 - 13) / 2 rounded down.
        {"centre, shadow and box", false, "Mid", TextAlign::CENTER, true, 50, 0, 0, 0xFFFFFF, true, -1, 0x000000, 0x305030, 3, 4, 18, 0},
        // "Right" is 21 wide, and the outline moves it one on and one down.
        {"right and outline", false, "Right", TextAlign::RIGHT, true, 50, 0, 0, 0xFFFF00, true, 0x0000FF, -1, -1, 3, 3, 30, 1},
        {"two rows", false, "ab\\ncd", TextAlign::LEFT, true, 30, 1, 2, 0x000080, true, -1, -1, 0xFFFFFF, 2, 2, 1, 1},
        {"own colours", false, "Hi", TextAlign::LEFT, true, 30, 0, 0, 0xFF0000, false, -1, -1, -1, 4, 4, 0, 0},
    };
    return all;
}

// Adds the built-in font to the sample game's set-up and clears the font resource's static state
// afterwards.
class LabelPixelTest : public testsupport::SampleGamePixelTest {
protected:
    void SetUp() override {
        SampleGamePixelTest::SetUp();
        // A skip in the base class returns from its SetUp only, so it has to be asked for here
        // before going on.
        if (IsSkipped()) return;
        if (!BitmapFont::fetch("default")) com::tessary::graphics::fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
    }
    void TearDown() override {
        SampleGamePixelTest::TearDown();
        // Runs after the base class has taken down its part, so the next test starts without
        // leftovers in Font.
        Font::resetStatics();
    }
};

TEST_F(LabelPixelTest, LabelsInBothFontsAtEachAssetScale) {
    int sampleHeight = 0;
    for (int scale : {1, 2}) {
        // The scale and the folder name, "1x" or "2x", belong together and are set before the
        // graphics are loaded again; the frames are then drawn at that scale.
        Engine::SCALE = scale;
        Engine::IMG_BASE = std::to_string(scale) + "x";
        auto resource = std::dynamic_pointer_cast<Font>(Data::get()->resource(SAMPLE_FONT));
        ASSERT_TRUE(resource);
        // The resource object is shared by both rounds, so its glyphs have to be loaded again for
        // each scale.
        resource->reloadGraphics(-1);
        ASSERT_TRUE(resource->font);
        ASSERT_GT(resource->font->get_numLetters(), 0);
        // The 2x folder holds the same font drawn twice as large; the
        // space glyph sits one pixel down at either scale.
        if (scale == 1) sampleHeight = resource->getHeight();
        // Only the part below the one-pixel offset doubles: a height of 15 at scale 1 would be 2 *
        // 14 + 1 = 29 at scale 2. At scale 1 the formula gives the height itself.
        EXPECT_EQ(resource->getHeight(), (sampleHeight - 1) * scale + 1);
        for (const Case& c : cases()) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
            // With a null font the label picks its own; the test reads that back through
            // get_font() below, so both kinds of case share the code that follows.
            auto label = std::make_shared<Label>(c.sampleFont ? resource->font : nullptr);
            if (c.sampleFont) label->set_tessaryFont(resource);
            label->set_multiLine(true);
            label->set_fixedWidth(c.fixedWidth);
            label->setWidth(c.fieldWidth);
            label->set_alignment(c.alignment);
            label->set_padding(c.padding);
            label->set_lineSpacing(c.lineSpacing);
            label->set_color(c.color);
            label->set_useColor(c.useColor);
            // No case asks for both outline and shadow, because switching one on switches the
            // other off.
            if (c.outline >= 0) {
                label->set_outline(true);
                label->set_outlineColor(c.outline);
            }
            if (c.shadow >= 0) {
                label->set_shadow(true);
                label->set_shadowColor(c.shadow);
            }
            if (c.background >= 0) {
                label->set_background(true);
                label->set_backgroundColor(c.background);
            }
            label->set_text(c.text);
            label->set_labelX(c.labelX);
            label->set_labelY(c.labelY);

            // A new stage for each case keeps the previous label out of the frame.
            stage_ = std::make_shared<fw::Stage>(W, H);
            // The sky lies below the label and matches the colour the expected picture starts
            // with.
            stage_->addChild(filledRect(SKY, 1, 0, 0, W, H));
            stage_->addChild(label);
            renderStage();
            const auto frame = GlPixelTest::frame();

            const BitmapFont& font = *label->get_font();
            Picture want;
            // The scale moves the label's corner but not what is inside it: at scale 2 a label at
            // (2, 2) starts at pixel (4, 4), while its characters keep their offset from that
            // corner.
            want.originX = c.labelX * scale;
            want.originY = c.labelY * scale;
            // Glyph pixels outside the label's own size are not expected to show.
            const fw::Rectangle clip(0, 0, label->labelWidth(), label->labelHeight());
            if (c.background >= 0) want.box(want.originX, want.originY, label->labelWidth(), label->labelHeight(), static_cast<std::uint32_t>(c.background));
            // The spacing is added unscaled. With the built-in font, 7 high, and a spacing of 2,
            // rows lie 9 apart, so the two-row case starts its rows at y 1 and 10.
            const int rowStep = font.getFontHeight() + c.lineSpacing;
            // Each line of the case's text is one row.
            std::vector<std::string> lines{""};
            for (std::size_t i = 0; i < c.text.size(); ++i) {
                // At the last character compare() sees a single character, which cannot equal the
                // pair, so no bounds check is needed.
                if (c.text.compare(i, 2, "\\n") == 0) {
                    lines.emplace_back();
                    // Skips the n of the pair; the loop's own step skips the backslash.
                    ++i;
                } else {
                    lines.back() += c.text[i];
                }
            }
            // Stops the test when the rows differ, as every pixel of the text would then be
            // reported as wrong for the same reason.
            ASSERT_EQ(label->rows(), lines);
            for (std::size_t r = 0; r < lines.size(); ++r) {
                const int y = c.charY + static_cast<int>(r) * rowStep;
                // The outline is the text drawn nine times, shifted by -1, 0 and 1 in both
                // directions, and always tinted, even when the characters keep their own colours.
                if (c.outline >= 0)
                    for (int py = 0; py < 3; ++py)
                        for (int px = 0; px < 3; ++px) want.text(font, lines[r], c.charX - 1 + px, y - 1 + py, clip, c.outline, true);
                if (c.shadow >= 0) want.text(font, lines[r], c.charX + 1, y + 1, clip, c.shadow, true);
                // Painted last, so the characters cover the middle copy of the outline and the
                // shadow's overlap.
                want.text(font, lines[r], c.charX, y, clip, c.color, c.useColor);
            }
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const std::uint32_t got = frame[static_cast<std::size_t>(y * W + x)];
                    auto ok = near(got, want.get(x, y));
                    // The first five wrong pixels are reported one by one; the rest are just
                    // counted, so a misplaced label does not flood the log.
                    if (!ok && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << ": " << ok.message();
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(LabelPixelTest, TextDrawnIntoAnImageTakesTheColourOnItsWhitePixels) {
    auto font = BitmapFont::fetch("default");
    for (bool useColor : {true, false}) {
        SCOPED_TRACE(useColor ? "coloured" : "own colours");
        auto image = std::make_shared<fw::BitmapData>(16, 10, true, 0xFF000000);
        // The glyph's top left corner lands at (2, 1), so the ink in column 1 of A's first row is
        // pixel (3, 1) of the image.
        font->renderToImg(image, "A", 0xFF0000, 1, 2, 1, 0, 1, 0, useColor);
        // A: .##.. / #..#. / #..#. / ####. / #..#.
        EXPECT_TRUE(near(image->getPixel32(3, 1), useColor ? 0xFF0000 : 0xFFFFFF));
        EXPECT_TRUE(near(image->getPixel32(2, 2), useColor ? 0xFF0000 : 0xFFFFFF));
        EXPECT_TRUE(near(image->getPixel32(5, 4), useColor ? 0xFF0000 : 0xFFFFFF));
        EXPECT_TRUE(near(image->getPixel32(2, 1), 0x000000)) << "no ink";
        EXPECT_TRUE(near(image->getPixel32(3, 2), 0x000000));
        EXPECT_TRUE(near(image->getPixel32(6, 4), 0x000000)) << "the glyph's empty column";
        // The colours above are written without alpha, so the opacity is checked by itself.
        EXPECT_EQ(image->getPixel32(3, 1) >> 24, 0xFFu);
    }

    // The backslash is a hollow box of three by five ink pixels.
    auto image = std::make_shared<fw::BitmapData>(8, 8, true, 0xFF000000);
    font->renderToImg(image, "\\", 0xFFFFFF, 1, 1, 1, 0, 1);
    // Goes one column and one row beyond the 4 by 6 glyph, to see that nothing is drawn outside
    // it.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) {
            // Columns 0 to 2 and rows 0 to 4 carry ink, except the middle column in rows 1 to 3:
            // (1, 2) is empty and (1, 4) is the bottom edge.
            const bool ink = x < 3 && y < 5 && (x != 1 || y == 0 || y == 4);
            EXPECT_TRUE(near(image->getPixel32(1 + x, 1 + y), ink ? 0xFFFFFF : 0x000000)) << x << "," << y;
        }
}

}  // namespace

}  // namespace label_pixel_test
