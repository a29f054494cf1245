/*
 * Follows HTML text from parsing into coloured runs to the vertices and batches DisplayRenderer
 * puts in a DrawList. Both tests start from the same small field, and only the layout test needs a
 * font.
 */
#include "framework/render/DisplayRenderer.h"
#include "framework/text/GlyphAtlas.h"
#include "framework/text/TextField.h"

#include <gtest/gtest.h>

namespace text_field_test {

using namespace fw;

namespace {
// Text outside a font tag takes the yellow set here, and the 70 by 50 size returns as the expected
// width and clip.
std::shared_ptr<TextField> overlayText() {
    auto t = std::make_shared<TextField>();
    t->set_defaultTextFormat(std::make_shared<TextFormat>("_sans", 9, 0xffff00, -2));
    t->set_multiline(true);
    t->set_width(70);
    t->set_height(50);
    return t;
}
}  // namespace

TEST(TextFieldTest, HtmlColoursAndBreaks) {
    auto t = overlayText();
    t->set_htmlText("FPS: <font color='#FF0000'>60</font><br>MEM: 12");
    // The runs are "FPS: ", "60", the break and "MEM: 12"; the break takes a run of its own.
    ASSERT_EQ(t->runs().size(), 4u);
    EXPECT_EQ(t->runs()[0].text, "FPS: ");
    EXPECT_EQ(t->runs()[0].color, 0xffff00u);
    EXPECT_EQ(t->runs()[1].color, 0xff0000u);
    EXPECT_TRUE(t->runs()[2].lineBreak);
    EXPECT_EQ(t->runs()[3].color, 0xffff00u);
    EXPECT_EQ(t->get_text(), "FPS: 60\nMEM: 12");
    EXPECT_EQ(t->get_width(), 70);
}

TEST(TextFieldTest, GlyphsAreLaidOutInTheirColoursAndClipped) {
    if (!GlyphAtlas::forSize(9)) GTEST_SKIP() << "no font at " << GlyphAtlas::defaultFontPath();
    auto t = overlayText();
    t->set_htmlText("<font color='#FF0000'>A</font><br>B");
    DisplayRenderer r;
    DrawList list;
    list.width = list.height = 100;
    r.build(*t, list);
    // Two glyphs of four vertices each, so index 4 starts the B.
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(list.vertices[0].r, 1);
    EXPECT_FLOAT_EQ(list.vertices[0].g, 0);
    // Red and yellow differ only in green, so this channel shows which colour a glyph got.
    EXPECT_FLOAT_EQ(list.vertices[4].g, 1);
    EXPECT_GT(list.vertices[4].y, list.vertices[0].y);  // the second line is lower
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].clip, (ClipRect{0, 0, 70, 50}));
}

}  // namespace text_field_test
