// Text labels in the built-in font: rows of the lay-out in each mode, the
// label's size, where the layers put their glyphs, the setters' rules and
// the guarantee that every lay-out ends.

#include "com/tessary/graphics/fonts/Label.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "com/tessary/graphics/fonts/TextAlign.h"
#include "com/tessary/models/Font.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace label_test {

namespace {

using com::tessary::Engine;
using com::tessary::graphics::fonts::BitmapFont;
using com::tessary::graphics::fonts::Label;
using com::tessary::graphics::fonts::LabelPtr;
using com::tessary::graphics::fonts::TextAlign;
using Rows = std::vector<std::string>;

// A label as its constructor leaves it, so each test sets just what it is about.
LabelPtr label() { return std::make_shared<Label>(); }

// x of the first tile of a layer.
double firstX(const fw::TilemapPtr& map) { return map && map->get_numTiles() > 0 ? map->getTileAt(0)->x : -1; }
// A missing or empty layer gives -1, which no expected glyph position uses, so it cannot pass for
// a glyph at 0.
double firstY(const fw::TilemapPtr& map) { return map && map->get_numTiles() > 0 ? map->getTileAt(0)->y : -1; }

TEST(LabelLayout, NewLabelShowsNothing) {
    auto l = label();
    ASSERT_TRUE(l->get_font());
    EXPECT_EQ(l->get_font(), BitmapFont::fetch("default")) << "the built-in font";
    EXPECT_EQ(l->_fieldWidth, 1);
    EXPECT_TRUE(l->get_fixedWidth());
    EXPECT_TRUE(l->get_wordWrap());
    EXPECT_TRUE(l->rows().empty());
    // Without rows the label is just its field, one pixel wide, and its height does not fall below
    // 1.
    EXPECT_EQ(l->labelWidth(), 1);
    EXPECT_EQ(l->labelHeight(), 1);
    EXPECT_DOUBLE_EQ(l->get_width(), 1);
    // The constructor has already laid the label out, so nothing waits for an update().
    EXPECT_FALSE(l->_pendingTextChange);
    EXPECT_TRUE(l->get_cacheAsBitmap());
    // Widths below 1 are raised to 1, and the setter returns the width it really took.
    EXPECT_EQ(l->setWidth(0), 1);
    EXPECT_EQ(l->setWidth(-5), 1);
    EXPECT_EQ(l->_fieldWidth, 1);
    EXPECT_EQ(l->setWidth(30), 30);
}

TEST(LabelLayout, RowsOfEachMode) {
    // Text, room and switches with the rows they should give. "ab cd" is 5 + 5 + 3 + 4 + 5 = 22
    // wide: too much for 20, so each word gets its own row, but it fits in 30, where adding " ef"
    // would make 34. Without multiLine only the first row is kept. Without fixedWidth the width of
    // 1 is no limit, and rows end just at line breaks.
    struct Case {
        std::string text;
        int width;
        bool multiLine, wordWrap, fixedWidth;
        Rows rows;
    };
    // Built-in font: a, b, d, e 5 wide, c and f 4, the space 3.
    const std::vector<Case> cases = {
        {"ab cd ef", 20, true, true, true, {"ab", "cd", "ef"}},
        {"ab cd ef", 20, false, true, true, {"ab"}},
        {"ab cd ef", 30, true, true, true, {"ab cd", "ef"}},
        {"a abcdefgh b", 20, true, true, true, {"a", "b"}},  // the word too wide alone is dropped
        {"abcdefgh", 20, true, true, true, {}},
        {"ab\\ncd", 40, true, true, true, {"ab", "cd"}},
        {"ab\\ncd", 40, false, true, true, {"ab"}},
        {"ab\\n\\ncd", 40, true, true, true, {"ab", "", "cd"}},
        {"abcdef", 12, false, false, true, {"a"}},  // cut: what fitted minus its last character
        {"abcdef gh", 12, true, false, true, {"a"}},
        {"ab cdef", 16, false, false, true, {"ab"}},
        // The word fits, but not with its space: it ends the row whole.
        {"ab c", 12, false, false, true, {"ab"}},
        {"ab", 12, false, false, true, {"ab"}},
        // A word that adds no width where the row is full ends the row.
        {"ab  cd", 13, false, false, true, {"ab"}},
        {"ab ``` cd", 13, false, false, true, {"ab ```"}},
        {"ab cd", 40, false, false, true, {"ab cd"}},
        {"ab cd ef", 1, true, true, false, {"ab cd ef"}},
        {"ab\\ncd ef", 1, true, true, false, {"ab", "cd ef"}},
    };
    for (const auto& c : cases) {
        // A new label for each case, so no switch carries over from the one before.
        auto l = label();
        l->set_multiLine(c.multiLine);
        l->set_wordWrap(c.wordWrap);
        l->set_fixedWidth(c.fixedWidth);
        l->setWidth(c.width);
        // The text comes last, so it is laid out with every switch in place, and the rows are
        // there without a call to update().
        l->set_text(c.text);
        EXPECT_EQ(l->rows(), c.rows) << "\"" << c.text << "\" in " << c.width;
    }
}

TEST(LabelLayout, SizeFollowsRowsPaddingOutlineAndShadow) {
    // Each size is the text plus what surrounds it. In the first case one row at font scale 2 is
    // 14 high; padding 1 and the outline add 2 each, giving 18, and the width is 40 + 2 + 2. In
    // the second the shadow adds 1 to the height and nothing to the width. In the third, two rows
    // of 7 with 3 between them and padding 2 on both sides make 21.
    struct Case {
        std::string text;
        int width;
        bool fixedWidth;
        double fontScale;
        bool outline, shadow;
        int padding, lineSpacing;
        int wantWidth, wantHeight;
    };
    const std::vector<Case> cases = {
        {"A", 40, true, 2, true, false, 1, 0, 40 + 2 + 2, 18},
        {"A", 40, true, 1, false, true, 0, 0, 40, 8},
        {"ab\\ncd", 40, true, 1, false, false, 2, 3, 44, 4 + 14 + 3},
        {"ab cd\\nabc", 1, false, 1, false, false, 1, 0, 22 + 2, 2 + 14},  // grows to the widest line
        {"", 1, false, 1, false, false, 0, 0, 1, 7},
        {"abcdefgh", 20, true, 1, true, true, 3, 0, 20 + 6, 6 + 1},  // no rows, only the shadow flag left
    };
    for (const auto& c : cases) {
        auto l = label();
        l->set_multiLine(true);
        l->set_fixedWidth(c.fixedWidth);
        l->setWidth(c.width);
        l->set_fontScale(c.fontScale);
        // Either setter clears the other flag, even when it turns its own off.
        if (c.outline) l->set_outline(true);
        // In the last case both are asked for; the shadow is set second and wins, so the height is
        // 6 of padding plus 1 and has no share from the outline.
        if (c.shadow) l->set_shadow(true);
        l->set_padding(c.padding);
        l->set_lineSpacing(c.lineSpacing);
        l->set_text(c.text);
        EXPECT_EQ(l->labelWidth(), c.wantWidth) << c.text;
        EXPECT_EQ(l->labelHeight(), c.wantHeight) << c.text;
    }
}

TEST(LabelLayout, LayersPlaceTheirGlyphsByAlignment) {
    // Where the first tile of each layer should be. Centred, (40 - 5) / 2 is rounded down to 17,
    // and the outline moves it to 18. Right-aligned, 40 - 5 plus padding 1 gives 36. Alignments of
    // 0 and 7 are laid out like LEFT. The shadow position is compared just in the shadow case; the
    // -1 elsewhere is a filler.
    struct Case {
        int alignment;
        bool outline, shadow;
        int padding;
        double charX, charY, shadowX, shadowY;
    };
    // "A" (5 wide) in a field of 40.
    const std::vector<Case> cases = {
        {TextAlign::LEFT, false, false, 0, 0, 0, -1, -1},
        {0, false, false, 2, 2, 2, -1, -1},
        {7, false, false, 0, 0, 0, -1, -1},
        {TextAlign::CENTER, false, false, 0, 17, 0, -1, -1},
        {TextAlign::RIGHT, false, false, 1, 36, 1, -1, -1},
        {TextAlign::LEFT, false, true, 1, 1, 1, 2, 2},
        {TextAlign::LEFT, true, false, 1, 2, 2, -1, -1},
        {TextAlign::CENTER, true, false, 0, 18, 1, -1, -1},
    };
    for (const auto& c : cases) {
        auto l = label();
        l->setWidth(40);
        l->set_alignment(c.alignment);
        if (c.outline) l->set_outline(true);
        if (c.shadow) l->set_shadow(true);
        l->set_padding(c.padding);
        l->set_text("A");
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " outline " << c.outline << " shadow " << c.shadow);
        EXPECT_DOUBLE_EQ(firstX(l->_characterTilemap), c.charX);
        EXPECT_DOUBLE_EQ(firstY(l->_characterTilemap), c.charY);
        if (c.shadow) {
            EXPECT_DOUBLE_EQ(firstX(l->_shadowTilemap), c.shadowX);
            EXPECT_DOUBLE_EQ(firstY(l->_shadowTilemap), c.shadowY);
        }
        // There is one layer for the characters and one more for an outline or a shadow; a layer
        // that is switched off is not kept as an empty child.
        EXPECT_EQ(l->get_numChildren(), 1 + (c.outline ? 1 : 0) + (c.shadow ? 1 : 0));
        if (c.outline) {
            // One glyph, drawn once for each place of the three by three block around it.
            EXPECT_EQ(l->_outlineTilemap->get_numTiles(), 9);
        }
        // The last child is drawn over the others, so the outline and shadow must come before the
        // characters.
        EXPECT_EQ(l->getChildAt(l->get_numChildren() - 1), l->_characterTilemap) << "characters on top";
    }
}

TEST(LabelSetters, ChangesAndTheirRules) {
    auto l = label();
    l->setWidth(60);
    l->set_text("abc");
    // A lay-out replaces the character layer, so a changed pointer shows that one took place.
    // Holding the old layer keeps its address from being reused.
    auto layer = l->_characterTilemap;
    l->set_text("abc");
    EXPECT_EQ(l->_characterTilemap, layer) << "the same text again lays nothing out";
    l->set_autoUpperCase(true);
    EXPECT_EQ(l->get_text(), "ABC") << "turning it on upper-cases the text";
    l->set_text("xyz");
    EXPECT_EQ(l->get_text(), "XYZ");
    // Turning it off does not bring back the lower-case letters, since the text itself was
    // changed.
    l->set_autoUpperCase(false);
    EXPECT_EQ(l->get_text(), "XYZ");

    // Outline and shadow exclude each other: whichever is switched on last stays.
    l->set_shadow(true);
    l->set_outline(true);
    EXPECT_TRUE(l->get_outline());
    EXPECT_FALSE(l->get_shadow());
    l->set_shadow(true);
    EXPECT_FALSE(l->get_outline());

    // Negative values are stored without their sign. This setter returns the stored value, while
    // those for line spacing and font scale return the argument as it was given.
    EXPECT_EQ(l->set_letterSpacing(-3), 3);
    EXPECT_EQ(l->get_letterSpacing(), 3);
    EXPECT_EQ(l->set_lineSpacing(-3), -3);
    EXPECT_EQ(l->get_lineSpacing(), 3);
    EXPECT_EQ(l->set_fontScale(-2), -2);
    EXPECT_DOUBLE_EQ(l->get_fontScale(), 2);

    // The setters above have laid the label out again, so the layer to compare with is taken anew.
    layer = l->_characterTilemap;
    EXPECT_EQ(l->set_backgroundColor(0x112233), 0x112233);
    EXPECT_EQ(l->_characterTilemap, layer) << "no lay-out for the colour of a hidden box";
    EXPECT_TRUE(l->get_graphics()->isEmpty());
    l->set_background(true);
    EXPECT_NE(l->_characterTilemap, layer);
    EXPECT_FALSE(l->get_graphics()->isEmpty()) << "the box is drawn now";
    // The colour set while the box was hidden has been remembered and is the one drawn.
    EXPECT_EQ(l->get_graphics()->commands().front().fill->color, 0x112233u);

    layer = l->_characterTilemap;
    // The alpha is written into the tiles, so a new value needs a lay-out, and setting the same
    // value again does not.
    l->setAlpha(0.5);
    EXPECT_NE(l->_characterTilemap, layer);
    EXPECT_DOUBLE_EQ(l->_characterTilemap->getTileAt(0)->alpha, 0.5);
    layer = l->_characterTilemap;
    l->setAlpha(0.5);
    EXPECT_EQ(l->_characterTilemap, layer);
}

TEST(LabelSetters, ColourTintsOnlyWhenUsed) {
    auto l = label();
    l->set_color(0xFF0000);
    // Even a label without text has a character layer, and the tint is a filter on that layer. Use
    // of the colour is on from the start.
    ASSERT_TRUE(l->_characterTilemap->get_filters());
    EXPECT_EQ(l->_characterTilemap->get_filters()->length(), 1);
    l->set_useColor(false);
    EXPECT_FALSE(l->_characterTilemap->get_filters());
}

TEST(LabelPosition, FollowsTheEngineScale) {
    auto l = label();
    Engine::SCALE = 2;
    l->labelX = 10;
    l->labelY = 4;
    // Writing the two fields directly does not move the label; this call does, multiplying them by
    // the scale.
    l->updatePosition();
    EXPECT_DOUBLE_EQ(l->get_x(), 20);
    EXPECT_DOUBLE_EQ(l->get_y(), 8);
    // The setter moves the label at once and keeps the unscaled value: labelX stays 3 while x
    // becomes 6.
    EXPECT_DOUBLE_EQ(l->set_labelX(3), 3);
    EXPECT_DOUBLE_EQ(l->get_x(), 6);
    EXPECT_DOUBLE_EQ(l->labelX, 3);
    // The anchor is subtracted after scaling and is not scaled itself: 3 * 2 - 1 = 5 and 4 * 2 - 2
    // = 6.
    l->cacheParentAnchor = std::make_shared<fw::Point>(1, 2);
    l->updateScale();
    EXPECT_DOUBLE_EQ(l->get_x(), 5);
    EXPECT_DOUBLE_EQ(l->get_y(), 6);
    // The scale is shared by the whole process. The checks above do not end the test when they
    // fail, so this line is reached and the next test starts at 1.
    Engine::SCALE = 1;
}

TEST(LabelFont, WithoutFontNothingIsLaidOutUntilOneIsSet) {
    auto l = label();
    l->setWidth(60);
    l->set_text("ab");
    // Kept here because the label is about to lose its font and needs it back later.
    auto font = l->get_font();
    l->set_font(nullptr);
    EXPECT_TRUE(l->_pendingTextChange) << "skipped for want of a font";
    l->set_text("cd");
    l->update();
    // Neither the new text nor update() can lay anything out without a font, so the rows of the
    // last lay-out remain.
    EXPECT_EQ(l->rows(), Rows{"ab"});
    // Setting a font makes up for the lay-out that was put off, using the latest text.
    l->set_font(font);
    EXPECT_EQ(l->rows(), Rows{"cd"});
    EXPECT_FALSE(l->_pendingTextChange);

    // Destroying drops the font, the children and the layers, but a label that is given a font
    // again afterwards works as before.
    l->destroy();
    EXPECT_FALSE(l->get_font());
    EXPECT_EQ(l->get_numChildren(), 0);
    EXPECT_FALSE(l->_characterTilemap);
    l->set_text("ef");
    EXPECT_EQ(l->get_numChildren(), 0);
    l->set_font(font);
    EXPECT_EQ(l->rows(), Rows{"ef"});
}

TEST(LabelFont, FollowsItsFontResource) {
    auto resource = std::make_shared<com::tessary::models::Font>();
    // A font without glyphs is enough, as the test compares just which font the label holds.
    auto other = std::make_shared<BitmapFont>();
    resource->font = BitmapFont::fetch("default");
    auto l = label();
    // The label starts with a different font, so the switch to the resource's font can be seen.
    l->set_font(other);
    l->set_tessaryFont(resource);
    EXPECT_EQ(l->get_font(), resource->font);
    // Changing the resource does not notify the label; it reads the font again in updateScale().
    resource->font = other;
    l->updateScale();
    EXPECT_EQ(l->get_font(), other) << "whatever the resource holds now";
    l->set_tessaryFont(nullptr);
    EXPECT_EQ(l->get_font(), other) << "no resource: the glyphs stay";
}

TEST(LabelByName, PropertiesGoThroughTheSetters) {
    std::vector<rt::Dynamic> none;
    auto obj = rt::ClassRegistry::instance().createInstance("com.tessary.graphics.fonts.Label", none);
    auto l = std::dynamic_pointer_cast<Label>(obj);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->get_font(), BitmapFont::fetch("default"));
    l->setFieldByName("fixedWidth", false);
    l->setFieldByName("text", "ab\\ncd");
    // A label shows one line unless multiLine is set, so the second row is left out.
    EXPECT_EQ(l->rows(), Rows{"ab"});
    // The backslash and n of the given text have become a real line break in the stored one.
    EXPECT_EQ(l->getFieldByName("text").toString(), "ab\ncd");
    l->setFieldByName("_text", "zz");
    EXPECT_EQ(l->rows(), Rows{"ab"}) << "an underscore field is written directly";
    // Written as fields, the two flags skip the rule that one clears the other, and nothing is
    // laid out until updateBitmapData() is called. The three children are then both extra layers
    // and the characters.
    l->setFieldByName("_outline", true);
    l->setFieldByName("_shadow", true);
    l->updateBitmapData();
    EXPECT_EQ(l->get_numChildren(), 3) << "both on when written as fields";
    // The result is what the setter returned, 4, and not the value passed in.
    EXPECT_EQ(l->setFieldByName("letterSpacing", -4).toInt(), 4);
    EXPECT_EQ(rt::ClassRegistry::instance().resolveClass("com.tessary.graphics.fonts.TextAlign")->getStatic("CENTER").value.toInt(), 3);
}

// Random texts with double blanks, glyph-less words and line breaks, at
// random widths and switches: every lay-out ends within a bound on its
// row-building steps (each step places a word or takes words away).
TEST(LabelLayout, EveryLayoutEnds) {
    // A fixed seed, so a failing text comes up again on the next run with the same standard
    // library.
    std::mt19937 rng(20240517);
    // The backtick has no glyph, which lets words mix drawn characters with ones that add no
    // width.
    const std::string pool = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789.,!?`\x01\x7f~";
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One label serves all rounds, so a lay-out also has to cope with what the last round left
    // behind.
    auto l = label();
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int words = pick(0, 12);
        for (int w = 0; w < words; ++w) {
            // Words may be empty, so several separators can follow each other, and a text can end
            // in one.
            if (w > 0) text += pick(0, 6) == 0 ? "\n" : pick(0, 3) == 0 ? "  " : " ";
            const int len = pick(0, 9);
            const bool glyphless = pick(0, 5) == 0;
            for (int k = 0; k < len; ++k) text += glyphless ? '`' : pool[static_cast<std::size_t>(pick(0, static_cast<int>(pool.size()) - 1))];
        }
        l->set_multiLine(pick(0, 1) == 1);
        l->set_wordWrap(pick(0, 1) == 1);
        l->set_fixedWidth(pick(0, 4) != 0);
        l->set_letterSpacing(pick(0, 3) == 0 ? pick(1, 2) : 0);
        l->set_fontScale(pick(0, 3) == 0 ? 2 : 1);
        // Includes widths below 1, which the setter raises.
        l->setWidth(pick(-2, 90));
        l->set_text(text);
        // Lays out once more even if the text equals the last one, in which case set_text() does
        // nothing.
        l->updateBitmapData();
        int spaces = 0, lines = 1;
        for (char c : text) {
            spaces += c == ' ';
            lines += c == '\n';
        }
        // There are at most spaces + lines words, counting empty ones. Each may be placed once and
        // taken away once, and every line may need one step more. "ab  cd" has two spaces on one
        // line, so its bound is 2 * 3 + 1 = 7.
        const int bound = 2 * (spaces + lines) + lines;
        ASSERT_LE(l->layoutSteps(), bound) << "\"" << text << "\" width " << l->_fieldWidth;
        for (const auto& row : l->rows()) {
            // Without a fixed width the field grows with the text, so only fixed labels have a
            // limit to keep. The row is measured with the label's own spacing and scale, as the
            // lay-out has to count them in.
            if (l->get_fixedWidth()) {
                EXPECT_LE(l->get_font()->getTextWidth(row, l->get_letterSpacing(), l->get_fontScale()), l->_fieldWidth)
                    << "\"" << text << "\" row \"" << row << "\"";
            }
        }
    }
}

}  // namespace

}  // namespace label_test
