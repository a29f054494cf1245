/*
 * Turns glyphs drawn as text into a font. The drawn glyphs are first flattened into one string
 * while statics are initialised; the generating method later decodes that string, paints each
 * entry into its own cell of a small sheet and collects the characters in the same order. The font
 * loader pairs glyphs and characters by position, so the sheet and the character string must stay
 * in step. The finished font goes into the shared font store, and the temporary sheet is disposed
 * last.
 */
#include "com/tessary/graphics/fonts/DefaultFontGenerator.h"

#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "framework/display/BitmapData.h"
#include "runtime/ClassBuilder.h"

#include <string_view>
#include <vector>

namespace com::tessary::graphics::fonts {

namespace {

// A glyph's pixels, rows split by '/', '#' for ink. Every glyph leaves its
// right-hand column empty (but the underscore); small letters start a row
// down, and g, j, p, q and y hang their descenders into rows 5 and 6.
struct Glyph {
    char code;
    // All rows must be equally long, because the width is read from the first row alone and the
    // height from the total length. Both must stay at 9 or below, as each is written as one digit.
    const char* rows;
};

constexpr Glyph SPACE{' ', ".../.../.../.../.../..."};
constexpr Glyph APOSTROPHE{'\'', "#./#./../../../.."};
constexpr Glyph CLOSING_BRACE{'}', "##../.#../..#./.#../##../...."};

// In table order: 32 to 91, the closing brace where the backslash would
// stand, 93 to 95, the apostrophe again where the backtick would stand,
// 97 to 126 and last the backslash, a hollow box.
const std::vector<Glyph>& glyphs() {
    // Built on the first call, so buildTable can use it while statics are still being initialised.
    static const std::vector<Glyph> table = {
        SPACE,
        {'!', "#./#./#./../#./.."},
        {'"', "#.#./#.#./..../..../..../...."},
        {'#', ".#.#../#####./.#.#../#####./.#.#../......"},
        {'$', ".###./#.#../.##../..##./###../..#.."},
        {'%', "##..#./##.#../..#.../.#.##./#..##./......"},
        {'&', ".##.../#..#../.##.#./#..#../.##.#./......"},
        APOSTROPHE,
        {'(', ".#./#../#../#../.#./..."},
        {')', "#../.#./.#./.#./#../..."},
        {'*', "..../#.#./.#../#.#./..../...."},
        {'+', "..../.#../###./.#../..../...."},
        {',', ".../.../.../.../.#./#.."},
        {'-', "..../..../###./..../..../...."},
        {'.', "../../../../#./.."},
        {'/', "....#./...#../..#.../.#..../#...../......"},
        {'0', ".##../#.##./#..#./##.#./.##../....."},
        {'1', ".#.../##.../.#.../.#.../###../....."},
        {'2', "###../...#./.##../#..../####./....."},
        {'3', "###../...#./.##../...#./###../....."},
        {'4', "#..#./#..#./####./...#./...#./....."},
        {'5', "####./#..../###../...#./###../....."},
        {'6', ".##../#..../###../#..#./.##../....."},
        {'7', "####./...#./..#../.#.../.#.../....."},
        {'8', ".##../#..#./.##../#..#./.##../....."},
        {'9', ".##../#..#./.###./...#./.##../....."},
        {':', "../#./../#./../.."},
        {';', "../#./../#./#./.."},
        {'<', "..#./.#../#.../.#../..#./...."},
        {'=', "..../###./..../###./..../...."},
        {'>', "#.../.#../..#./.#../#.../...."},
        {'?', ".##../#..#./..#../...../..#../....."},
        {'@', ".###../#...#./#.###./#...../.###../......"},
        {'A', ".##../#..#./#..#./####./#..#./....."},
        {'B', "###../#..#./###../#..#./###../....."},
        {'C', ".###./#..../#..../#..../.###./....."},
        {'D', "###../#..#./#..#./#..#./###../....."},
        {'E', "####./#..../###../#..../####./....."},
        {'F', "####./#..../###../#..../#..../....."},
        {'G', ".###./#..../#.##./#..#./.###./....."},
        {'H', "#..#./#..#./####./#..#./#..#./....."},
        {'I', "#./#./#./#./#./.."},
        {'J', "...#./...#./...#./#..#./.##../....."},
        {'K', "#..#./#.#../##.../#.#../#..#./....."},
        {'L', "#.../#.../#.../#.../###./...."},
        {'M', "#...#./##.##./#.#.#./#...#./#...#./......"},
        {'N', "#..#./##.#./#.##./#..#./#..#./....."},
        {'O', ".##../#..#./#..#./#..#./.##../....."},
        {'P', "###../#..#./###../#..../#..../....."},
        {'Q', ".##../#..#./#..#./#.##./.##../...#."},
        {'R', "###../#..#./###../#.#../#..#./....."},
        {'S', ".###./#..../.##../...#./###../....."},
        {'T', "###./.#../.#../.#../.#../...."},
        {'U', "#..#./#..#./#..#./#..#./.##../....."},
        {'V', "#..#./#..#./#..#./.##../.##../....."},
        {'W', "#...#./#...#./#.#.#./##.##./#...#./......"},
        {'X', "#..#./#..#./.##../#..#./#..#./....."},
        {'Y', "#..#./#..#./.##../.#.../.#.../.#..."},
        {'Z', "####./..#../.#.../#..../####./....."},
        {'[', "##./#../#../#../##./..."},
        CLOSING_BRACE,
        {']', "##./.#./.#./.#./##./..."},
        {'^', ".#../#.#./..../..../..../...."},
        {'_', "..../..../..../..../####/...."},
        APOSTROPHE,
        {'a', "...../.###./#..#./#..#./.###./....."},
        {'b', "#..../###../#..#./#..#./###../....."},
        {'c', "..../.##./#.../#.../.##./...."},
        {'d', "...#./.###./#..#./#..#./.###./....."},
        {'e', "...../.##../####./#..../.###./....."},
        {'f', ".##./#.../###./#.../#.../...."},
        {'g', "...../.##../#..#./#..#./.###./...#./.##.."},
        {'h', "#..../###../#..#./#..#./#..#./....."},
        {'i', "#./../#./#./#./.."},
        {'j', ".#./.../.#./.#./.#./.#./#.."},
        {'k', "#..../#..#./#.#../###../#..#./....."},
        {'l', "#./#./#./#./#./.."},
        {'m', "....../####../#.#.#./#.#.#./#.#.#./......"},
        {'n', "...../###../#..#./#..#./#..#./....."},
        {'o', "...../.##../#..#./#..#./.##../....."},
        {'p', "...../###../#..#./#..#./###../#..../#...."},
        {'q', "...../.###./#..#./#..#./.###./...#./...#."},
        {'r', "..../#.#./##../#.../#.../...."},
        {'s', "...../.###./##.../..##./###../....."},
        {'t', ".#../###./.#../.#../..#./...."},
        {'u', "...../#..#./#..#./#..#./.###./....."},
        {'v', "...../#..#./#..#./.##../.##../....."},
        {'w', "....../#...#./#.#.#./#.#.#./.#.#../......"},
        {'x', "...../#..#./.##../.##../#..#./....."},
        {'y', "...../#..#./#..#./#..#./.###./...#./.##.."},
        {'z', "...../####./..#../.#.../####./....."},
        {'{', ".##./.#../#.../.#../.##./...."},
        {'|', "#./#./../#./#./.."},
        CLOSING_BRACE,
        {'~', "...../.#.#./#.#../...../...../....."},
        {'\\', "###./#.#./#.#./#.#./###./...."},
    };
    return table;
}

// Writes each glyph as its character, two size digits and its pixels: '!' gives "!26" followed by
// 101010001000.
std::string buildTable() {
    std::string data;
    for (const Glyph& g : glyphs()) {
        const std::string_view rows = g.rows;
        const std::size_t width = rows.find('/');
        // Adding one for the slash the last row lacks makes every row width + 1 long. The space
        // has 23 characters and width 3, so 24 / 4 gives 6 rows.
        const std::size_t height = (rows.size() + 1) / (width + 1);
        data += g.code;
        data += static_cast<char>('0' + width);
        data += static_cast<char>('0' + height);
        for (char c : rows)
            if (c != '/') data += c == '#' ? '1' : '0';
    }
    return data;
}

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Grey is opaque and fills whatever no glyph covers, while a glyph's blank pixels are fully
// transparent, so the empty column at its right still differs from the gap between glyphs.
constexpr std::uint32_t GREY = 0xFF888888u, INK = 0xFFFFFFFFu, NONE = 0x00000000u;
// The 96 entries take 1 + 96 * 7 = 673 of the 700 columns. A cell of 7 leaves a grey column after
// the widest glyph, 6 pixels, and 9 rows leave a grey line above and below the tallest, 7 pixels.
// Larger glyphs or many more of them need larger values here.
constexpr int SHEET_WIDTH = 700, SHEET_HEIGHT = 9, CELL = 7;

}  // namespace

// Filled during static initialisation, so the generator must not run from another file's static
// initialiser, where this string may not exist yet.
std::string DefaultFontGenerator::fontData = buildTable();

void DefaultFontGenerator::generateAndStoreDefaultFont() {
    const std::string& table = fontData;
    const std::size_t n = table.size();
    std::string letters;
    auto sheet = std::make_shared<fw::BitmapData>(SHEET_WIDTH, SHEET_HEIGHT, true, GREY);
    // One index walks the whole table. Entries have no separator, so their length follows only
    // from the two digits, and one wrong digit shifts everything after it.
    std::size_t i = 0;
    int x = 1;
    while (i < n) {
        letters += table[i++];
        // The bounds tests here and below let a table that ends early finish normally: missing
        // digits count as 0 and missing pixels become transparent.
        const int w = i < n ? digit(table[i]) : 0;
        ++i;
        const int h = i < n ? digit(table[i]) : 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                // Stepping before reading takes the index from the height digit to the first pixel
                // and leaves it on the last one; for "!26" that is 12 steps.
                ++i;
                sheet->setPixel32(x + c, 1 + r, i < n && table[i] == '1' ? INK : NONE);
            }
        // Moves from the last pixel, or from the height digit when there were no pixels, to the
        // next entry's character.
        ++i;
        x += CELL;
    }
    auto font = std::make_shared<BitmapFont>();
    // The nth glyph on the sheet is given the nth byte of the string. Characters entered twice in
    // the table are twice in both, which keeps the later ones aligned.
    font->loadPixelizer(sheet, letters);
    BitmapFont::store("default", font);
    sheet->dispose();
}

namespace {
const bool registered = rt::ClassBuilder<DefaultFontGenerator>("com.tessary.graphics.fonts.DefaultFontGenerator")
                            .noConstructor()
                            .staticField<&DefaultFontGenerator::fontData>("fontData")
                            .staticMethod<&DefaultFontGenerator::generateAndStoreDefaultFont>("generateAndStoreDefaultFont")
                            .done();
}

}  // namespace com::tessary::graphics::fonts
