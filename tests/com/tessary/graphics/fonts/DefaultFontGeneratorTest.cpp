// The built-in font: its glyph table, the sheet drawn from it and the font
// loaded from that sheet.

#include "com/tessary/graphics/fonts/DefaultFontGenerator.h"

#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace default_font_generator_test {

namespace {

using com::tessary::graphics::fonts::BitmapFont;
using com::tessary::graphics::fonts::BitmapFontPtr;
using com::tessary::graphics::fonts::DefaultFontGenerator;

// One record of the glyph table: a code character, one digit for the width, one for the height,
// then w * h characters of '0' or '1', row by row.
struct Entry {
    char code;
    int w, h;
    std::string pixels;
};

// Walks the table record by record, since a record's length depends on its own header. The space,
// " 36" and 18 zeros, takes 3 + 3 * 6 = 21 characters, so the next record starts at index 21.
std::vector<Entry> entries(const std::string& table) {
    std::vector<Entry> out;
    // A header needs three characters, so a shorter tail is ignored. The step is taken inside the
    // loop because it is known only once the header is read.
    for (std::size_t i = 0; i + 2 < table.size();) {
        Entry e{table[i], table[i + 1] - '0', table[i + 2] - '0', {}};
        e.pixels = table.substr(i + 3, static_cast<std::size_t>(e.w * e.h));
        i += 3 + static_cast<std::size_t>(e.w * e.h);
        out.push_back(e);
    }
    return out;
}

// The glyph's pixels as rows of '#' and '.', read from the font's sheet.
std::vector<std::string> picture(const BitmapFont& font, int code) {
    auto g = font.glyph(code);
    // A code without a glyph gives no rows at all, so the comparison in the test fails instead of
    // a null glyph being followed.
    if (!g) return {};
    const fw::Rectangle& r = font.getTileset()->rect(g->tileID);
    auto sheet = font.getTileset()->get_bitmapData();
    std::vector<std::string> rows;
    for (int y = 0; y < r.height; ++y) {
        std::string row;
        for (int x = 0; x < r.width; ++x) {
            const std::uint32_t p = sheet->getPixel32(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y);
            // The sheet may hold just opaque white and full transparency. A pixel of another value
            // is reported here and still drawn as '.', so the whole picture can be compared.
            EXPECT_TRUE(p == 0xFFFFFFFFu || p == 0u) << std::hex << p;
            row += p == 0xFFFFFFFFu ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Generates the font anew before each test, so a test does not depend on what an earlier one
// stored. The assertion in SetUp keeps a test body from running with a null font.
class DefaultFont : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultFontGenerator::generateAndStoreDefaultFont();
        font = BitmapFont::fetch("default");
        ASSERT_TRUE(font);
    }
    BitmapFontPtr font;
};

TEST(DefaultFontTable, HoldsNinetySixGlyphsOfTheListedSizes) {
    const std::string& table = DefaultFontGenerator::fontData;
    // The 96 headers take 288 characters, which leaves 2579 for the pixels of all glyphs.
    EXPECT_EQ(table.size(), 2867u);
    EXPECT_EQ(table.substr(0, 21), " 36000000000000000000");
    EXPECT_EQ(table.substr(21, 15), "!26101010001000");
    const auto all = entries(table);
    ASSERT_EQ(all.size(), 96u);

    std::string order;
    // The table follows the character codes with exceptions: "}]^_'" stands where codes 92 to 96
    // would be, and the backslash comes last. The brace and the apostrophe therefore occur twice,
    // at positions 60 and 93 and at 7 and 64.
    for (int c = 32; c <= 91; ++c) order += static_cast<char>(c);
    order += "}]^_'";
    for (int c = 97; c <= 126; ++c) order += static_cast<char>(c);
    order += '\\';
    std::string got;
    for (const auto& e : all) got += e.code;
    EXPECT_EQ(got, order);

    // Widths by code (height 6 unless listed as 7).
    std::map<char, int> width;
    for (char c : std::string(" (),[]")) width[c] = 3;
    for (char c : std::string("!'.:;I|il")) width[c] = 2;
    for (char c : std::string("\"*+-<=>LT}^_\\cfrt{")) width[c] = 4;
    for (char c : std::string("#%&/@MWmw")) width[c] = 6;
    width['j'] = 3;
    const std::string tall = "gjpqy";
    std::map<char, std::string> first;
    for (const auto& e : all) {
        // A code missing from the map is 5 wide. The lookup goes through count() because
        // operator[] alone would add a width of 0.
        const int w = width.count(e.code) ? width[e.code] : 5;
        EXPECT_EQ(e.w, w) << e.code;
        EXPECT_EQ(e.h, tall.find(e.code) != std::string::npos ? 7 : 6) << e.code;
        for (char p : e.pixels) EXPECT_TRUE(p == '0' || p == '1') << e.code;
        // Every glyph leaves its right-hand column free, but the underscore.
        bool rightFree = true;
        // Index r * w + w - 1 is the last pixel of row r; this free column is what separates
        // neighbouring letters.
        for (int r = 0; r < e.h; ++r) rightFree = rightFree && e.pixels[static_cast<std::size_t>(r * e.w + e.w - 1)] == '0';
        EXPECT_EQ(rightFree, e.code != '_') << e.code;
        // Only $ , Q and Y reach the bottom row of a 6-high cell.
        if (e.h == 6) {
            // The sixth row starts at 5 * w, and in a 6-high glyph the substring from there to the
            // end is exactly that row.
            const bool bottomInk = e.pixels.substr(static_cast<std::size_t>(5 * e.w)).find('1') != std::string::npos;
            EXPECT_EQ(bottomInk, std::string("$,QY").find(e.code) != std::string::npos) << e.code;
        }
        if (e.code >= 'a' && e.code <= 'z' && std::string("bdfhijklt").find(e.code) == std::string::npos) {
            EXPECT_EQ(e.pixels.substr(0, static_cast<std::size_t>(e.w)).find('1'), std::string::npos) << e.code << " starts a row down";
        }
        if (e.code != ' ') {
            EXPECT_NE(e.pixels.find('1'), std::string::npos) << e.code << " has ink";
        }
        // A code listed twice must carry the same pixels both times, so it makes no visible
        // difference which entry the font uses.
        if (first.count(e.code)) {
            EXPECT_EQ(first[e.code], e.pixels) << "repeated " << e.code;
        } else {
            first[e.code] = e.pixels;
        }
    }
    // 96 entries less the two repeated ones.
    EXPECT_EQ(first.size(), 94u);
}

TEST(DefaultFontTable, VisibleGlyphsDifferFromEachOther) {
    std::map<std::string, char> seen;
    for (const auto& e : entries(DefaultFontGenerator::fontData)) {
        // The size is part of the key, so two glyphs match only when both their shape and their
        // pixels agree.
        const std::string key = std::to_string(e.w) + std::to_string(e.h) + e.pixels;
        // emplace keeps the earlier entry, so on a clash `it` names the first code with this
        // picture. A repeated brace or apostrophe finds itself and passes.
        auto [it, fresh] = seen.emplace(key, e.code);
        // Capital I and small l share a picture, as in most pixel fonts.
        if (!fresh && it->second != e.code) {
            EXPECT_EQ(std::string() + it->second + e.code, "Il") << "same picture";
        }
    }
}

TEST_F(DefaultFont, MeasuresAndCountsItsGlyphs) {
    EXPECT_EQ(font->getFontHeight(), 7);
    EXPECT_EQ(font->get_numLetters(), 96);
    EXPECT_EQ(font->getTextWidth("A"), 5);
    EXPECT_EQ(font->getTextWidth("Hi"), 7);
    // a, b, the space, c and d add up to 5 + 5 + 3 + 4 + 5 = 22; a space at the end still counts
    // its 3.
    EXPECT_EQ(font->getTextWidth("ab cd"), 22);
    EXPECT_EQ(font->getTextWidth("ab cd "), 25);
    EXPECT_EQ(font->getTextWidth("`"), 0) << "no backtick";
    EXPECT_FALSE(font->containsCharacter("`"));
    EXPECT_TRUE(font->containsCharacter("}"));
    EXPECT_EQ(font->glyph('}')->tileID, 93) << "the later of the two entries";
    EXPECT_EQ(font->glyph('\'')->tileID, 64);
}

TEST_F(DefaultFont, DrawsTheGlyphsOfTheTable) {
    EXPECT_EQ(picture(*font, 'A'), (std::vector<std::string>{".##..", "#..#.", "#..#.", "####.", "#..#.", "....."}));
    EXPECT_EQ(picture(*font, 'g'), (std::vector<std::string>{".....", ".##..", "#..#.", "#..#.", ".###.", "...#.", ".##.."}));
    EXPECT_EQ(picture(*font, '\\'), (std::vector<std::string>{"###.", "#.#.", "#.#.", "#.#.", "###.", "...."}));
    EXPECT_EQ(picture(*font, '!'), (std::vector<std::string>{"#.", "#.", "#.", "..", "#.", ".."}));
    EXPECT_EQ(picture(*font, '"'), (std::vector<std::string>{"#.#.", "#.#.", "....", "....", "....", "...."}));
    // The space has a glyph of six blank rows, which differs from the empty result for a missing
    // glyph.
    EXPECT_EQ(picture(*font, ' '), (std::vector<std::string>(6, "...")));
    // Glyph k sits in the cell at (1 + 7k, 1).
    EXPECT_EQ(font->getTileset()->rect(33).x, 1 + 7 * 33);
    // Glyph 33 is 'A', code 65 less the 32 of the first entry, and its cell begins at x 232.
    EXPECT_EQ(font->getTileset()->rect(33).y, 1);
    EXPECT_EQ(font->getTileset()->get_bitmapData()->getPixel32(0, 0), 0u) << "the grey became transparent";
}

TEST_F(DefaultFont, GeneratingAgainReplacesTheStoredFont) {
    DefaultFontGenerator::generateAndStoreDefaultFont();
    // The fixture still holds the first font, so the new one cannot reuse its address and the
    // comparison of pointers is sound.
    EXPECT_NE(BitmapFont::fetch("default"), font);

    // A replaced table by name is what the next generation draws.
    const std::string saved = DefaultFontGenerator::fontData;
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.graphics.fonts.DefaultFontGenerator");
    ASSERT_TRUE(cls);
    // Two records: X is 2 by 2 with pixels 1011, Y is 1 by 1 with pixel 1. Together they are 3
    // wide, and the font is as high as the taller, 2.
    ASSERT_TRUE(cls->setStatic("fontData", rt::Dynamic("X221011Y111")));
    cls->getStaticFunction("generateAndStoreDefaultFont")->call({});
    auto small = BitmapFont::fetch("default");
    // The table is shared by the whole process, so it is put back as soon as the small font has
    // been fetched.
    DefaultFontGenerator::fontData = saved;
    EXPECT_EQ(small->get_numLetters(), 2);
    EXPECT_EQ(small->getTextWidth("XY"), 3);
    EXPECT_EQ(small->getFontHeight(), 2);
    // Stores the full font again; otherwise later code fetching "default" would get the one with
    // two glyphs.
    DefaultFontGenerator::generateAndStoreDefaultFont();
}

}  // namespace

}  // namespace default_font_generator_test
