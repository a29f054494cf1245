#pragma once
// A font whose glyphs are rectangles of one image, filled from an AngelCode
// BMFont description or from a glyph sheet. Texts are byte strings, one
// byte a character; "~x" and four hex digits stand for one code up to
// 65535. Sizes are font pixels times a font scale; letter spacing is added
// in output pixels, unscaled.

#include "com/tessary/graphics/fonts/FontSymbol.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Tilemap.h"
#include "framework/display/Tileset.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Object.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pugi {
class xml_document;
}

namespace com::tessary::graphics::fonts {

class BitmapFont;
using BitmapFontPtr = std::shared_ptr<BitmapFont>;

class BitmapFont : public rt::Object {
public:
    using GlyphMap = std::unordered_map<int, FontSymbolPtr>;

    BitmapFont();

    // A null image leaves the font empty, without a tile set.
    BitmapFontPtr loadAngelCode(const fw::BitmapDataPtr& image, const pugi::xml_document& description);
    // Glyph i of the sheet stands for byte i of `letters` (0 past its end).
    BitmapFontPtr loadPixelizer(const fw::BitmapDataPtr& image, const std::string& letters);
    // Appends the glyph rectangles of a glyph sheet to `rects`, in reading
    // order, and returns a copy whose background is transparent.
    fw::BitmapDataPtr prepareBitmapData(const fw::BitmapDataPtr& image, std::vector<fw::RectanglePtr>& rects);
    void reset();
    // A zero width or height of `rect` becomes 1 (the caller's rectangle).
    void setGlyph(int code, const fw::RectanglePtr& rect, int tileID, int xoffset = 0, int yoffset = 0, int xadvance = 0);

    // Output pixels. Letter spacing counts once per byte after the first,
    // escapes and glyph-less bytes included.
    int getTextWidth(const std::string& text, int letterSpacing = 0, double fontScale = 1.0) const;
    // Unscaled line height.
    int getFontHeight() const { return _maxHeight; }
    // One tile per drawn glyph, added to `tilemap` (which uses this font's
    // tile set); positions are not rounded.
    void render(const fw::TilemapPtr& tilemap, const std::string& text, double alpha, int x, int y, int letterSpacing, double fontScale,
                int ignored = 0);
    // Composites the text over `image`, its glyph pixels' channels scaled by
    // `color` (0xRRGGBB) when `useColor`. Needs the GL back end.
    void renderToImg(const fw::BitmapDataPtr& image, const std::string& text, int color, double alpha, int x, int y, int letterSpacing,
                     double fontScale, int ignored = 0, bool useColor = true);
    // A substring search in the characters the font was loaded with.
    bool containsCharacter(const std::string& character) const;
    fw::TilesetPtr getTileset() const { return _tileset; }
    int get_numLetters() const { return _num_letters; }
    // Unusable until reset or loaded again; the image stays.
    void dispose();
    int toARGB(int rgb, int alpha) const;

    static void store(const std::string& name, BitmapFontPtr font);
    // Null when nothing was stored under the name.
    static BitmapFontPtr fetch(const std::string& name);

    // The glyph of a code, null when it has none.
    FontSymbolPtr glyph(int code) const;
    // To be called after `_glyphs` was changed other than by setGlyph.
    void glyphsChanged();

    // Null after dispose.
    std::shared_ptr<GlyphMap> _glyphs;
    int _num_letters = 0;
    fw::TilesetPtr _tileset;
    // Null before the first load. Codes above 255 are recorded as their
    // "~x" escape.
    std::optional<std::string> _glyphString;
    int _maxHeight = 0;
    fw::PointPtr _point;
    bool isDefault = false;

    static std::map<std::string, BitmapFontPtr>& storedFonts();
    static const fw::PointPtr ZERO_POINT;

private:
    template <class F>
    void forEachGlyph(const std::string& text, F&& fn) const;
    const FontSymbol* find(int code) const;
    BitmapFontPtr me();

    // The glyphs of one-byte codes, looked up on every measure and render.
    std::array<FontSymbolPtr, 256> byteGlyphs_;
};

}  // namespace com::tessary::graphics::fonts
