/*
 * Draws and measures text with glyphs cut from a sheet image. A loader resets the font, builds a
 * tileset from the sheet and passes each character's rectangle and metrics to setGlyph. Measuring
 * and drawing then walk the text through forEachGlyph, which decodes the codes and looks up their
 * symbols. Symbols live in a map, mirrored in an array for codes below 256, so glyphsChanged has
 * to run whenever the map is replaced. Adapters at the end convert between C++ types and dynamic
 * values for scripts.
 */
#include "com/tessary/graphics/fonts/BitmapFont.h"

#include "framework/display/Tile.h"
#include "framework/geom/ColorTransform.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace com::tessary::graphics::fonts {

namespace {

constexpr int TILDE = 126;
constexpr int SPACE = 32;

// The -1 also covers the terminating NUL, which is what stops the scanning loops at the end of a
// string.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An attribute as an integer: decimal, or hexadecimal after "0x"; the
// leading digits count, and no digits (or no attribute) give 0.
int intAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return 0;
    const char* s = a.value();
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    bool negative = false;
    // One sign is taken, before the "0x" test, so "-0x10" gives -16.
    if (*s == '-' || *s == '+') negative = *s++ == '-';
    std::int64_t value = 0;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // The limit is checked before each digit, so value can pass 32 bits by one digit at most
        // and never overflows its 64 bits.
        for (s += 2; hexDigit(*s) >= 0 && value <= 0xFFFFFFFFll; ++s) value = value * 16 + hexDigit(*s);
    } else {
        for (; *s >= '0' && *s <= '9' && value <= 0xFFFFFFFFll; ++s) value = value * 10 + (*s - '0');
    }
    // Keeps the low 32 bits, so "0xFFFFFFFF" gives -1.
    const auto bits = static_cast<std::uint32_t>(negative ? -value : value);
    return static_cast<int>(bits);
}

// What the characters of a loaded font record for one code.
void appendCode(std::string& out, int code) {
    // A byte is stored as it is and a wider code as the escape forEachGlyph reads: 65 gives "A",
    // 8364 gives "~x20AC". Negative codes and those above 0xFFFF leave no record.
    if (code >= 0 && code <= 255) {
        out += static_cast<char>(code);
    } else if (code > 255 && code <= 0xFFFF) {
        // The escape takes six characters and a NUL, so eight bytes are enough.
        char buf[8];
        std::snprintf(buf, sizeof buf, "~x%04X", static_cast<unsigned>(code));
        out += buf;
    }
}

std::uint32_t rgbOf(std::uint32_t argb) { return argb & 0xFFFFFFu; }

}  // namespace

const fw::PointPtr BitmapFont::ZERO_POINT = std::make_shared<fw::Point>(0, 0);

BitmapFont::BitmapFont() : _glyphs(std::make_shared<GlyphMap>()), _point(std::make_shared<fw::Point>(0, 0)) {}

// Null for a font not held by a shared pointer.
BitmapFontPtr BitmapFont::me() { return std::static_pointer_cast<BitmapFont>(weak_from_this().lock()); }

// The map is built on first use, so it is ready even for a call made during static initialisation.
std::map<std::string, BitmapFontPtr>& BitmapFont::storedFonts() {
    static std::map<std::string, BitmapFontPtr> fonts;
    return fonts;
}

void BitmapFont::store(const std::string& name, BitmapFontPtr font) { storedFonts()[name] = std::move(font); }

// Uses find because operator[] would add an empty entry for an unknown name.
BitmapFontPtr BitmapFont::fetch(const std::string& name) {
    auto& fonts = storedFonts();
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second;
}

// Leaves an empty font that can be filled again. Both loaders start here, so nothing of an earlier
// sheet remains.
void BitmapFont::reset() {
    _tileset = nullptr;
    _num_letters = 0;
    _glyphs = std::make_shared<GlyphMap>();
    _maxHeight = 0;
    _glyphString = std::string();
    glyphsChanged();
}

// Unlike reset, this leaves the map null and keeps _maxHeight and _glyphString. Lookups then find
// nothing, and setGlyph makes a new map if called.
void BitmapFont::dispose() {
    _tileset = nullptr;
    _glyphs = nullptr;
    _num_letters = 0;
    glyphsChanged();
}

// Refills all 256 slots from the map, or with null when there is no map. Without this, find would
// go on returning symbols of the old map for byte codes.
void BitmapFont::glyphsChanged() {
    for (int code = 0; code < 256; ++code) {
        auto it = _glyphs ? _glyphs->find(code) : GlyphMap::iterator();
        byteGlyphs_[static_cast<std::size_t>(code)] = _glyphs && it != _glyphs->end() ? it->second : nullptr;
    }
}

// The pointer is borrowed. It holds only until the glyph is replaced or the font is reset or
// disposed.
const FontSymbol* BitmapFont::find(int code) const {
    if (code >= 0 && code < 256) return byteGlyphs_[static_cast<std::size_t>(code)].get();
    if (!_glyphs) return nullptr;
    auto it = _glyphs->find(code);
    return it == _glyphs->end() ? nullptr : it->second.get();
}

FontSymbolPtr BitmapFont::glyph(int code) const {
    if (!_glyphs) return nullptr;
    auto it = _glyphs->find(code);
    return it == _glyphs->end() ? nullptr : it->second;
}

void BitmapFont::setGlyph(int code, const fw::RectanglePtr& rect, int tileID, int xoffset, int yoffset, int xadvance) {
    if (!rect) return;
    // An empty rectangle, as a space may have, is widened to one pixel. This changes the caller's
    // own object.
    if (rect->width == 0) rect->width = 1;
    if (rect->height == 0) rect->height = 1;
    // Glyphs are drawn by tileID, so it has to match the rectangle's position in the tileset. The
    // loaders ensure this by numbering from 0 in the order of their calls.
    if (_tileset) _tileset->addRect(rect);
    auto symbol = std::make_shared<FontSymbol>();
    symbol->tileID = tileID;
    symbol->xoffset = xoffset;
    symbol->yoffset = yoffset;
    symbol->xadvance = xadvance;
    if (!_glyphs) _glyphs = std::make_shared<GlyphMap>();
    // Keeps the array in step with the map for this one code, which spares a full glyphsChanged.
    if (code >= 0 && code < 256) byteGlyphs_[static_cast<std::size_t>(code)] = symbol;
    (*_glyphs)[code] = std::move(symbol);
    ++_num_letters;
    // The font height is the lowest bottom edge so far: height 10 at yoffset 3 gives 13 and
    // replaces a maximum of 12.
    const int bottom = static_cast<int>(std::floor(rect->height)) + yoffset;
    if (bottom > _maxHeight) _maxHeight = bottom;
}

// Calls fn for each code that has a glyph, in text order. Other codes are passed over, so they add
// no advance and draw nothing. A code is one byte, or "~x" with up to four hex digits: "~x20AC" is
// the single code 8364.
template <class F>
void BitmapFont::forEachGlyph(const std::string& text, F&& fn) const {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        int code = static_cast<unsigned char>(text[i]);
        std::size_t next = i + 1;
        // A tilde without an x after it is an ordinary character.
        if (code == TILDE && i + 1 < n && text[i + 1] == 'x') {
            code = 0;
            for (std::size_t k = i + 2; k < n && k < i + 6; ++k) {
                const int d = hexDigit(text[k]);
                if (d < 0) break;
                code = code * 16 + d;
            }
            // Six characters are consumed even when the digits stop early: "~x4G12Z" gives code 4
            // and goes on at Z. At the end of the text next may exceed n, which just ends the
            // loop.
            next = i + 6;
        }
        if (const FontSymbol* symbol = find(code)) fn(*symbol);
        i = next;
    }
}

int BitmapFont::getTextWidth(const std::string& text, int letterSpacing, double fontScale) const {
    double sum = 0;
    forEachGlyph(text, [&](const FontSymbol& s) { sum += s.xadvance; });
    // Only the sum is rounded, half up, so errors do not build up per glyph. Advances 5 and 6 at
    // scale 1.5 give 16.5, hence 17; a letterSpacing of 2 then makes 19.
    const int w = static_cast<int>(std::floor(sum * fontScale + 0.5));
    // Also keeps size() - 1 from wrapping round on empty text.
    if (text.size() <= 1) return w;
    return static_cast<int>(static_cast<double>(text.size() - 1) * letterSpacing + w);
}

void BitmapFont::render(const fw::TilemapPtr& tilemap, const std::string& text, double alpha, int x, int y, int letterSpacing,
                        double fontScale, int) {
    // _point is the pen: it starts at (x, y) and stays behind the last glyph afterwards. As a
    // member shared by all calls, it rules out two renders of one font at the same time.
    _point->x = x;
    _point->y = y;
    if (!tilemap) return;
    std::vector<fw::TilePtr> tiles;
    tiles.reserve(text.size());
    forEachGlyph(text, [&](const FontSymbol& s) {
        // The offsets move the tile but not the pen.
        auto tile = std::make_shared<fw::Tile>(s.tileID, _point->x + s.xoffset * fontScale, _point->y + s.yoffset * fontScale, fontScale,
                                               fontScale);
        tile->alpha = alpha;
        tiles.push_back(std::move(tile));
        // The advance is scaled and the spacing is not: advance 5 at scale 2 with spacing 1 moves
        // the pen by 11.
        _point->x += s.xadvance * fontScale + letterSpacing;
    });
    tilemap->appendTiles(tiles);
}

void BitmapFont::renderToImg(const fw::BitmapDataPtr& image, const std::string& text, int color, double alpha, int x, int y,
                             int letterSpacing, double fontScale, int ignored, bool useColor) {
    if (!image) return;
    auto tilemap = std::make_shared<fw::Tilemap>(image->get_width(), image->get_height(), _tileset);
    render(tilemap, text, alpha, x, y, letterSpacing, fontScale, ignored);
    std::shared_ptr<fw::ColorTransform> transform;
    // The colour becomes a multiplier per channel: 0xFF8000 gives 1, about 0.5 and 0, so white
    // glyphs take on exactly that colour. The alpha factor stays 1 because the tiles already carry
    // alpha. Without useColor the sheet's own colours are drawn.
    if (useColor)
        transform = std::make_shared<fw::ColorTransform>(((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0, (color & 255) / 255.0, 1);
    if (_tileset && tilemap->get_numTiles() > 0) image->draw(tilemap, nullptr, transform);
    tilemap->removeTiles();
}

// Searches the recorded text, so in a font from loadAngelCode a code above 255 is found by its
// escape, such as "~x20AC".
bool BitmapFont::containsCharacter(const std::string& character) const {
    return _glyphString && _glyphString->find(character) != std::string::npos;
}

// Unsigned arithmetic wraps where int would overflow: alpha 255 with 0x102030 gives 0xFF102030, a
// negative int. Bits of rgb above the lower 24 add into the alpha byte.
int BitmapFont::toARGB(int rgb, int alpha) const {
    return static_cast<int>((static_cast<std::uint32_t>(alpha) << 24) + static_cast<std::uint32_t>(rgb));
}

BitmapFontPtr BitmapFont::loadAngelCode(const fw::BitmapDataPtr& image, const pugi::xml_document& description) {
    reset();
    if (!image) return me();
    _glyphString = std::string();
    _tileset = std::make_shared<fw::Tileset>(image);
    pugi::xml_node chars;
    // The break leaves only the inner loop, so with several "font" elements the last one that has
    // "chars" is used.
    for (pugi::xml_node top = description.first_child(); top; top = top.next_sibling()) {
        if (top.type() != pugi::node_element || std::strcmp(top.name(), "font") != 0) continue;
        for (pugi::xml_node child = top.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element && std::strcmp(child.name(), "chars") == 0) {
                chars = child;
                break;
            }
        }
    }
    if (!chars) return me();
    int counter = 0;
    for (pugi::xml_node c = chars.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || std::strcmp(c.name(), "char") != 0) continue;
        auto rect = std::make_shared<fw::Rectangle>(intAttribute(c, "x"), intAttribute(c, "y"), intAttribute(c, "width"),
                                                    intAttribute(c, "height"));
        int xoffset = intAttribute(c, "xoffset");
        const int yoffset = intAttribute(c, "yoffset");
        const int id = intAttribute(c, "id");
        appendCode(*_glyphString, id);
        int advance = intAttribute(c, "xadvance");
        // A glyph wider than its advance would run into the next one. Width 8 with advance 6 and
        // xoffset 1 becomes advance 8 and xoffset 0.
        if (rect->width > advance) {
            advance = static_cast<int>(rect->width);
            xoffset = 0;
        }
        // counter moves only for "char" elements, which keeps it equal to the tile index. The
        // space gets yoffset 1 whatever the description says.
        setGlyph(id, rect, counter, xoffset, id == SPACE ? 1 : yoffset, advance);
        ++counter;
    }
    return me();
}

// Cuts a sheet into glyph rectangles, taking the top-left pixel's colour as background. They come
// out left to right and top to bottom, the order loadPixelizer pairs with its letters.
fw::BitmapDataPtr BitmapFont::prepareBitmapData(const fw::BitmapDataPtr& image, std::vector<fw::RectanglePtr>& rects) {
    if (!image) return nullptr;
    const int w = image->get_width(), h = image->get_height();
    const std::uint32_t corner = image->getPixel32(0, 0);
    const std::uint32_t background = rgbOf(corner);
    auto isBackground = [&](int x, int y) { return rgbOf(image->getPixel32(x, y)) == background; };
    for (int y = 0; y < h;) {
        int rowHeight = 0;
        for (int x = 0; x < w;) {
            if (isBackground(x, y)) {
                ++x;
                continue;
            }
            // Width is measured along the glyph's top line and height down its left column, so a
            // background pixel on either edge ends the glyph there.
            int gw = 0, gh = 0;
            while (x + gw < w && !isBackground(x + gw, y)) ++gw;
            while (y + gh < h && !isBackground(x, y + gh)) ++gh;
            rects.push_back(std::make_shared<fw::Rectangle>(x, y, gw, gh));
            if (gh > rowHeight) rowHeight = gh;
            if (gh > _maxHeight) _maxHeight = gh;
            // The extra pixel is the one that ended the run, already known to be background or
            // past the edge.
            x += gw + 1;
        }
        // Continues below the tallest glyph of the row: heights 7 and 9 found at y = 1 lead to y =
        // 11. A line without glyphs moves on by one.
        y += rowHeight + 1;
    }
    auto copy = image->clone();
    // Compares whole pixels, alpha included, while the scan above ignores alpha. A pixel with the
    // background's colour but another alpha therefore stays in the copy.
    for (auto& p : copy->mutablePixels())
        if (p == corner) p = 0;
    return copy;
}

BitmapFontPtr BitmapFont::loadPixelizer(const fw::BitmapDataPtr& image, const std::string& letters) {
    reset();
    _glyphString = letters;
    if (!image) return me();
    std::vector<fw::RectanglePtr> rects;
    auto sheet = prepareBitmapData(image, rects);
    _tileset = std::make_shared<fw::Tileset>(sheet);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Letters count as bytes. With "AB" and three rectangles the third gets code 0; letters
        // beyond the last rectangle get no glyph.
        const int code = i < letters.size() ? static_cast<unsigned char>(letters[i]) : 0;
        setGlyph(code, rects[i], static_cast<int>(i), 0, 0, static_cast<int>(std::floor(rects[i]->width)));
    }
    return me();
}

namespace {

// By name the description is its XML text; text that does not parse
// gives a document without elements.
rt::Dynamic loadAngelCodeByName(rt::Object* self, std::vector<rt::Dynamic>& args) {
    pugi::xml_document doc;
    // A description that is not a string leaves the document empty, so loading yields no glyphs.
    if (args[1].isString()) doc.load_string(args[1].toString().c_str());
    return static_cast<BitmapFont*>(self)->loadAngelCode(args[0].as<fw::BitmapData>(), doc);
}

rt::Dynamic prepareBitmapDataByName(rt::Object* self, std::vector<rt::Dynamic>& args) {
    std::vector<fw::RectanglePtr> rects;
    auto copy = static_cast<BitmapFont*>(self)->prepareBitmapData(args[0].as<fw::BitmapData>(), rects);
    // Rectangles are added behind whatever the script's array already holds.
    if (auto list = args[1].asArray())
        for (auto& r : rects) list->push(r);
    return copy ? rt::Dynamic(copy) : rt::Dynamic();
}

// Builds a new map at each read. Adding or removing entries there does not reach the font until
// the map is assigned back, but the symbols themselves are shared.
rt::Dynamic getGlyphs(rt::Object& self) {
    auto& font = static_cast<BitmapFont&>(self);
    if (!font._glyphs) return {};
    auto map = rt::Map::make(rt::Map::KeyKind::Int);
    for (const auto& [code, symbol] : *font._glyphs) map->set(code, symbol);
    return map;
}

// Replaces the whole map and refreshes the byte array. Entries that do not yield a FontSymbol are
// left out, and _num_letters and _maxHeight keep their values.
rt::Dynamic setGlyphs(rt::Object& self, const rt::Dynamic& value) {
    auto& font = static_cast<BitmapFont&>(self);
    auto map = value.asMap();
    if (!map) {
        font._glyphs = nullptr;
        font.glyphsChanged();
        return {};
    }
    auto glyphs = std::make_shared<BitmapFont::GlyphMap>();
    for (const rt::Dynamic& key : map->keys())
        if (auto symbol = map->get(key).as<FontSymbol>()) (*glyphs)[key.toInt()] = symbol;
    font._glyphs = glyphs;
    font.glyphsChanged();
    return value;
}

rt::Dynamic getGlyphString(rt::Object& self) {
    auto& font = static_cast<BitmapFont&>(self);
    return font._glyphString ? rt::Dynamic(*font._glyphString) : rt::Dynamic();
}

// Null unsets the string, after which containsCharacter answers false for everything.
rt::Dynamic setGlyphString(rt::Object& self, const rt::Dynamic& value) {
    auto& font = static_cast<BitmapFont&>(self);
    if (value.isNull()) font._glyphString.reset();
    else font._glyphString = value.toString();
    return value;
}

// Returns a copy, so changes to it do not touch the store; new fonts go in through store.
rt::Dynamic getStoredFonts() {
    auto map = rt::Map::make();
    for (const auto& [name, font] : BitmapFont::storedFonts()) map->set(name, font ? rt::Dynamic(font) : rt::Dynamic());
    return map;
}

rt::Dynamic getZeroPoint() { return BitmapFont::ZERO_POINT; }

// Scripts find members by these strings, so they must stay the same if a C++ member is renamed.
const bool registered = rt::ClassBuilder<BitmapFont>("com.tessary.graphics.fonts.BitmapFont")
                            .fieldAdapter("_glyphs", rt::FieldType::Object, &getGlyphs, &setGlyphs)
                            .field<&BitmapFont::_num_letters>("_num_letters")
                            .field<&BitmapFont::_tileset>("_tileset")
                            .fieldAdapter("_glyphString", rt::FieldType::String, &getGlyphString, &setGlyphString)
                            .field<&BitmapFont::_maxHeight>("_maxHeight")
                            .field<&BitmapFont::_point>("_point")
                            .field<&BitmapFont::isDefault>("isDefault")
                            .methodAdapter("loadAngelCode", 2, &loadAngelCodeByName)
                            .method<&BitmapFont::loadPixelizer>("loadPixelizer")
                            .methodAdapter("prepareBitmapData", 2, &prepareBitmapDataByName)
                            .method<&BitmapFont::reset>("reset")
                            .method<&BitmapFont::setGlyph>("setGlyph")
                            .method<&BitmapFont::getTextWidth>("getTextWidth")
                            .method<&BitmapFont::getFontHeight>("getFontHeight")
                            .method<&BitmapFont::render>("render")
                            .method<&BitmapFont::renderToImg>("renderToImg")
                            .method<&BitmapFont::containsCharacter>("containsCharacter")
                            .method<&BitmapFont::getTileset>("getTileset")
                            .method<&BitmapFont::get_numLetters>("get_numLetters")
                            .method<&BitmapFont::dispose>("dispose")
                            .method<&BitmapFont::toARGB>("toARGB")
                            .staticMethod<&BitmapFont::store>("store")
                            .staticMethod<&BitmapFont::fetch>("fetch")
                            .staticProperty("_storedFonts", &getStoredFonts)
                            .staticProperty("ZERO_POINT", &getZeroPoint)
                            .done();

}  // namespace

}  // namespace com::tessary::graphics::fonts
