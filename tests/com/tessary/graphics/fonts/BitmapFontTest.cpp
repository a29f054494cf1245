// Bitmap fonts: measuring with the character-code escape, the AngelCode
// reader, the glyph-sheet scan, the tile output of a render and the store.

#include "com/tessary/graphics/fonts/BitmapFont.h"

#include "framework/display/Tilemap.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

namespace bitmap_font_test {

namespace {

using com::tessary::graphics::fonts::BitmapFont;
using com::tessary::graphics::fonts::BitmapFontPtr;

// "<char .../>" elements inside a BMFont description.
pugi::xml_document description(const std::string& chars) {
    pugi::xml_document doc;
    const std::string text = "<?xml version=\"1.0\"?><font><info face=\"t\" lspace=\"0\"/><common lineHeight=\"99\" base=\"80\"/>"
                             "<chars>" + chars + "</chars></font>";
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
    // used in a function that returns one.
    EXPECT_TRUE(doc.load_string(text.c_str()));
    return doc;
}

std::string glyphElement(int id, int x, int width, int height, int xadvance, int xoffset = 0, int yoffset = 0) {
    // y is fixed at 0, so glyphs lie side by side in one row and only x tells their rectangles
    // apart.
    return "<char id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" xoffset=\"" + std::to_string(xoffset) + "\" yoffset=\"" + std::to_string(yoffset) +
           "\" xadvance=\"" + std::to_string(xadvance) + "\"/>";
}

BitmapFontPtr load(const std::string& chars) {
    auto font = std::make_shared<BitmapFont>();
    // The sheet is plain white, as these tests look at metrics and rectangles and not at the
    // pixels of a glyph.
    font->loadAngelCode(std::make_shared<fw::BitmapData>(64, 16, true, 0xFFFFFFFF), description(chars));
    return font;
}

// A: 5, B: 5, C: 1, D: 2, space: 3.
BitmapFontPtr abcd() {
    // No width here is above its advance. A wider glyph would have its width taken as the advance
    // and change the sums.
    return load(glyphElement('A', 0, 4, 6, 5) + glyphElement('B', 5, 4, 6, 5) + glyphElement('C', 10, 1, 6, 1) +
                glyphElement('D', 11, 2, 6, 2) + glyphElement(' ', 13, 1, 1, 3));
}

TEST(BitmapFontMeasuring, WidthsOfTexts) {
    auto font = abcd();
    struct Case {
        std::string text;
        int spacing;
        double scale;
        int want;
    };
    // At scale 1 a width is the sum of the advances plus the spacing times one less than the
    // number of bytes. The scaled sum is rounded once at the end: "AB" at 1.5 is 7.5 + 7.5 = 15,
    // where rounding letter by letter would give 16. "A?B" is 10 plus two spacings of 1. Empty
    // text gives 0 and not a negative spacing.
    const std::vector<Case> cases = {
        {"", 0, 1, 0},
        {"", 4, 2, 0},
        {"A", 0, 1, 5},
        {"A", 7, 1.3, 7},          // one letter: rounded scaled advance, no spacing
        {"AB", 3, 1, 13},          // advances plus one spacing
        {"AB", 0, 1.5, 15},        // 5 and 5 at 1.5
        {"CD", 0, 0.5, 2},         // 3 at 0.5 rounds half up
        {"A B", 2, 1, 17},         // the space is a glyph too
        {"A?B", 1, 1, 12},         // a byte without a glyph adds spacing only
        {"~x0041", 0, 1, 5},       // the escape is one code
        {"~x0041", 2, 1, 15},      // but counts six bytes for spacing
        {"~x0041B", 0, 2, 20},
        {"~x41", 0, 1, 5},         // fewer digits at the end
        {"A~xZZ", 0, 1, 5},        // no hex digit: code 0, no glyph
        {"~x004", 0, 1, 0},        // code 4
        {"~A", 0, 1, 5},           // a tilde without x is code 126
        {"~", 0, 1, 0},
        {"~xa", 0, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(font->getTextWidth(c.text, c.spacing, c.scale), c.want) << "\"" << c.text << "\"";

    // Code 126 has a glyph of its own once one is given.
    auto tilde = load(glyphElement(126, 0, 3, 3, 4) + glyphElement('A', 3, 4, 6, 5));
    EXPECT_EQ(tilde->getTextWidth("~A"), 9);
    // The escape is recognised before the glyph for the tilde is looked up, so the tilde's advance
    // of 4 does not appear.
    EXPECT_EQ(tilde->getTextWidth("~x0041"), 5);
}

TEST(BitmapFontMeasuring, EscapesAboveOneByteReachTheirGlyph) {
    auto font = load(glyphElement(0x263A, 0, 6, 7, 8) + glyphElement(0xFF, 6, 2, 2, 3));
    EXPECT_EQ(font->getTextWidth("~x263A"), 8);
    EXPECT_EQ(font->getTextWidth("~x263a"), 8);
    // Read as a signed char, this byte would be -1 and miss the glyph stored under 255.
    EXPECT_EQ(font->getTextWidth("\xFF"), 3) << "bytes are unsigned codes";
    EXPECT_TRUE(font->containsCharacter("~x263A"));
    EXPECT_TRUE(font->containsCharacter("\xFF"));
}

TEST(BitmapFontAngelCode, ReadsTheGlyphElementsOnly) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<?xml version="1.0"?>
        <font>
          <info face="x" lspace="0"/>
          <common lineHeight="40"/>
          <chars count="5">
            <char id="65" x="1" y="2" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
            <kerning first="65" second="66"/>
            <char id="0x42" x="0x10" y="3" width="7" height="5" xoffset="2" yoffset="1" xadvance="4"/>
            <char id="32" x="20" y="0" width="0" height="0" xoffset="0" yoffset="9" xadvance="3"/>
            <char id="67" x="oops" y="0" width="3" xadvance="3"/>
            <char id="65" x="30" y="0" width="2" height="3" xoffset="0" yoffset="0" xadvance="2"/>
          </chars>
        </font>)"));
    auto image = std::make_shared<fw::BitmapData>(64, 16, true, 0xFFFFFFFF);
    BitmapFont font;
    font.loadAngelCode(image, doc);

    // The four different ids and the second 65 make five. The kerning element between them is
    // passed over.
    EXPECT_EQ(font.get_numLetters(), 5) << "the repeated id counts again";
    ASSERT_TRUE(font.getTileset());
    EXPECT_EQ(font.getTileset()->get_bitmapData(), image) << "one page: the image given";
    EXPECT_EQ(font.getTileset()->get_numRects(), 5) << "both rectangles of id 65 stay";
    auto a = font.glyph('A');
    ASSERT_TRUE(a);
    // Tiles are numbered from 0 in reading order, so the last element is 4. The first A keeps
    // rectangle 0, though no code leads to it any more.
    EXPECT_EQ(a->tileID, 4) << "the later glyph of an id wins";
    EXPECT_EQ(a->xadvance, 2);
    EXPECT_EQ(font.getTileset()->rect(0).x, 1);

    auto b = font.glyph('B');
    ASSERT_TRUE(b) << "hex id";
    EXPECT_EQ(font.getTileset()->rect(b->tileID).x, 16) << "hex x";
    // The width 7 is above the given advance of 4, so it takes its place, and the x offset of 2 is
    // dropped with it.
    EXPECT_EQ(b->xadvance, 7) << "a width above the advance becomes the advance";
    EXPECT_EQ(b->xoffset, 0) << "with no x offset";
    EXPECT_EQ(b->yoffset, 1);

    auto space = font.glyph(' ');
    ASSERT_TRUE(space);
    // The description says 9 for this glyph.
    EXPECT_EQ(space->yoffset, 1) << "the space always sits one down";
    EXPECT_EQ(font.getTileset()->rect(space->tileID).width, 1) << "zero sizes become 1";
    EXPECT_EQ(font.getTileset()->rect(space->tileID).height, 1);

    auto c = font.glyph('C');
    ASSERT_TRUE(c);
    EXPECT_EQ(font.getTileset()->rect(c->tileID).x, 0) << "not a number: 0";
    EXPECT_EQ(font.getTileset()->rect(c->tileID).height, 1) << "missing, then made 1";

    // The line height comes from the glyphs (6 + 2 for the first A), not
    // from the description's common settings.
    EXPECT_EQ(font.getFontHeight(), 8);
    // The text passes only if all its characters are present, the space included.
    EXPECT_TRUE(font.containsCharacter("AB C"));
    EXPECT_FALSE(font.containsCharacter("D"));
}

TEST(BitmapFontAngelCode, WithoutImageOrGlyphListTheFontIsEmpty) {
    BitmapFont fresh;
    EXPECT_FALSE(fresh.containsCharacter("")) << "nothing loaded yet";

    BitmapFont noImage;
    noImage.loadAngelCode(nullptr, description(glyphElement('A', 0, 4, 6, 5)));
    // Without an image the glyph list is not read either, although the description holds an A.
    EXPECT_FALSE(noImage.getTileset());
    EXPECT_EQ(noImage.get_numLetters(), 0);
    // Two unknown letters have no advance, but the one spacing between them still counts.
    EXPECT_EQ(noImage.getTextWidth("AA", 2), 2);

    pugi::xml_document other;
    ASSERT_TRUE(other.load_string("<root><font><chars><char id=\"65\" width=\"3\"/></chars></font></root>"));
    BitmapFont nested;
    nested.loadAngelCode(std::make_shared<fw::BitmapData>(4, 4), other);
    EXPECT_TRUE(nested.getTileset()) << "a tile set, but no glyphs";
    EXPECT_EQ(nested.get_numLetters(), 0) << "only a top-level font element counts";

    // A reload starts again from nothing.
    auto font = abcd();
    // The A, B, C, D and space of the first load must all go, along with their rectangles. Only Z
    // is left.
    font->loadAngelCode(std::make_shared<fw::BitmapData>(4, 4), description(glyphElement('Z', 0, 2, 2, 2)));
    EXPECT_EQ(font->get_numLetters(), 1);
    EXPECT_FALSE(font->glyph('A'));
    EXPECT_EQ(font->getTileset()->get_numRects(), 1);
}

TEST(BitmapFontRender, OneTilePerDrawnGlyphAtUnroundedPositions) {
    auto font = load(glyphElement('A', 0, 4, 6, 5, 1, 2) + glyphElement('B', 5, 3, 6, 4));
    auto map = std::make_shared<fw::Tilemap>(100, 20, font->getTileset());
    font->render(map, "A?B", 0.5, 10, 3, 2, 1.5);
    ASSERT_EQ(map->get_numTiles(), 2);
    auto a = map->getTileAt(0), b = map->getTileAt(1);
    EXPECT_EQ(a->id, font->glyph('A')->tileID);
    // The pen starts at 10 and the glyph's own offset is scaled: 10 + 1 * 1.5 = 11.5, and for y 3
    // + 2 * 1.5 = 6.
    EXPECT_DOUBLE_EQ(a->x, 11.5);
    EXPECT_DOUBLE_EQ(a->y, 6);
    EXPECT_DOUBLE_EQ(a->scaleX, 1.5);
    EXPECT_DOUBLE_EQ(a->scaleY, 1.5);
    EXPECT_DOUBLE_EQ(a->alpha, 0.5);
    // The glyph-less byte neither draws nor moves the pen.
    EXPECT_DOUBLE_EQ(b->x, 10 + 7.5 + 2);
    // _point is the pen itself and stays where the text ended, at 27.5.
    EXPECT_DOUBLE_EQ(font->_point->x, 10 + 7.5 + 2 + 6 + 2) << "spacing follows the last glyph too";
}

TEST(BitmapFontStore, FetchGivesWhatWasStoredLast) {
    EXPECT_FALSE(BitmapFont::fetch("never stored"));
    auto first = std::make_shared<BitmapFont>(), second = std::make_shared<BitmapFont>();
    // The store is shared by the whole process, so the name is one the other tests do not use.
    BitmapFont::store("test-store", first);
    EXPECT_EQ(BitmapFont::fetch("test-store"), first);
    BitmapFont::store("test-store", second);
    EXPECT_EQ(BitmapFont::fetch("test-store"), second);
    EXPECT_EQ(BitmapFont().toARGB(0x123456, 0x80), static_cast<int>(0x80123456u));
}

TEST(BitmapFontStore, DisposedFontMeasuresNothing) {
    auto font = abcd();
    font->dispose();
    EXPECT_FALSE(font->getTileset());
    EXPECT_EQ(font->get_numLetters(), 0);
    // The glyphs are gone and the advances with them. What remains is the single spacing of 1.
    EXPECT_EQ(font->getTextWidth("AB", 1), 1);
    auto map = std::make_shared<fw::Tilemap>(10, 10);
    font->render(map, "AB", 1, 0, 0, 0, 1);
    // Rendering with a disposed font is allowed and adds no tiles.
    EXPECT_EQ(map->get_numTiles(), 0);
}

// A glyph sheet on 0xFF336699: glyphs 3 px apart in a row, one background
// row between the rows.
class GlyphSheet : public ::testing::Test {
protected:
    static constexpr std::uint32_t BG = 0xFF336699;
    void SetUp() override {
        sheet = std::make_shared<fw::BitmapData>(20, 12, true, BG);
        fill(1, 1, 3, 4, 0xFFFF0000);
        fill(7, 1, 2, 3, 0xFF00FF00);
        fill(12, 1, 4, 4, 0xFFFFFFFF);
        // The scan still reports this glyph as 4 by 4, so a hole inside a glyph neither splits nor
        // shrinks it.
        sheet->setPixel32(14, 3, BG);  // inside a glyph, off its top row and left column
        fill(2, 6, 5, 3, 0xFF0000FF);
        // This pixel gives no fifth rectangle in the scan, yet it is not cleared, because clearing
        // compares the alpha as well.
        sheet->setPixel32(19, 11, 0x80336699);  // the background's colour at another alpha
    }
    void fill(int x, int y, int w, int h, std::uint32_t c) { sheet->fillRect(std::make_shared<fw::Rectangle>(x, y, w, h), c); }

    fw::BitmapDataPtr sheet;
};

TEST_F(GlyphSheet, ScanFindsTheRectanglesInReadingOrder) {
    BitmapFont font;
    std::vector<fw::RectanglePtr> rects;
    // The rectangles are added to the vector passed in, and the returned image is a new one made
    // from the sheet.
    auto copy = font.prepareBitmapData(sheet, rects);
    ASSERT_EQ(rects.size(), 4u);
    // The glyphs of the upper row come first from left to right, then the lower row. The second is
    // only 3 high, and the row below is still found.
    const std::vector<std::array<double, 4>> want = {{1, 1, 3, 4}, {7, 1, 2, 3}, {12, 1, 4, 4}, {2, 6, 5, 3}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(rects[i]->x, want[i][0]) << i;
        EXPECT_EQ(rects[i]->y, want[i][1]) << i;
        EXPECT_EQ(rects[i]->width, want[i][2]) << i;
        EXPECT_EQ(rects[i]->height, want[i][3]) << i;
    }
    // The tallest rectangle sets the font height.
    EXPECT_EQ(font.getFontHeight(), 4);

    ASSERT_TRUE(copy);
    EXPECT_NE(copy, sheet);
    EXPECT_EQ(copy->getPixel32(0, 0), 0u) << "background made transparent";
    EXPECT_EQ(copy->getPixel32(14, 3), 0u);
    EXPECT_EQ(copy->getPixel32(19, 11), 0x80336699u) << "only the exact background value goes";
    EXPECT_EQ(copy->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(sheet->getPixel32(0, 0), BG) << "the image given is left as it was";
    EXPECT_EQ(sheet->getPixel32(14, 3), BG);
}

TEST_F(GlyphSheet, PixelizerMapsGlyphsToLettersInSheetOrder) {
    BitmapFont font;
    font.loadPixelizer(sheet, "ab");
    // Counts the glyphs found on the sheet, not the two letters given.
    EXPECT_EQ(font.get_numLetters(), 4);
    ASSERT_TRUE(font.glyph('a'));
    // A sheet has no advances of its own, so the width of the rectangle serves.
    EXPECT_EQ(font.glyph('a')->xadvance, 3);
    EXPECT_EQ(font.glyph('b')->tileID, 1);
    ASSERT_TRUE(font.glyph(0)) << "glyphs past the letters stand for code 0";
    // Rectangles 2 and 3 both go to code 0, and the later one replaces the earlier.
    EXPECT_EQ(font.glyph(0)->tileID, 3) << "the last one wins";
    EXPECT_NE(font.getTileset()->get_bitmapData(), sheet) << "the transparent copy";
    EXPECT_TRUE(font.containsCharacter("ab"));

    BitmapFont empty;
    empty.loadPixelizer(nullptr, "xyz");
    EXPECT_EQ(empty.get_numLetters(), 0);
    // The answer comes from the letters handed in, which are kept even when there is no sheet and
    // so no glyph.
    EXPECT_TRUE(empty.containsCharacter("y"));
}

TEST(BitmapFontByName, LoadsAndMeasuresThroughTheRegistry) {
    std::vector<rt::Dynamic> none;
    auto obj = rt::ClassRegistry::instance().createInstance("com.tessary.graphics.fonts.BitmapFont", none);
    auto font = std::dynamic_pointer_cast<BitmapFont>(obj);
    ASSERT_TRUE(font);
    const std::string xml = "<font><chars>" + glyphElement('A', 0, 4, 6, 5) + "</chars></font>";
    auto image = std::make_shared<fw::BitmapData>(8, 8);
    // Called by name, the description may be given as XML text instead of a parsed document.
    font->getFieldByName("loadAngelCode").asFunction()->call({rt::Dynamic(image), rt::Dynamic(xml)});
    EXPECT_EQ(font->getFieldByName("numLetters").toInt(), 1);
    // Two advances of 5 and one spacing of 1.
    EXPECT_EQ(font->getFieldByName("getTextWidth").asFunction()->call({rt::Dynamic("AA"), rt::Dynamic(1), rt::Dynamic(1.0)}).toInt(), 11);
    EXPECT_EQ(font->getFieldByName("_glyphString").toString(), "A");
    auto rects = std::make_shared<rt::Array>();
    // The script array is filled in place, so the caller reads the rectangles from the array it
    // passed.
    font->getFieldByName("prepareBitmapData").asFunction()->call({rt::Dynamic(image), rt::Dynamic(rects)});
    EXPECT_EQ(rects->length(), 0) << "a blank sheet has no glyphs";
}

}  // namespace

}  // namespace bitmap_font_test
