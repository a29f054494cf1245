/*
 * Lays a text out in rows and draws it into up to three tilemaps stacked as children: outline,
 * shadow and characters. A setter that changes the look stores its value and re-renders at once,
 * which rebuilds everything: first the rows and their measured width, then the label's size from
 * these, then new layers of that size, and last the glyphs row by row. Each stage reads members
 * the one before it filled, so their order is fixed. Without a font nothing is rebuilt, and the
 * pending flag stays set for a later update.
 */
#include "com/tessary/graphics/fonts/Label.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/fonts/DefaultFontGenerator.h"
#include "com/tessary/graphics/fonts/TextAlign.h"
#include "com/tessary/models/Font.h"
#include "com/tessary/utils/ColorMatrix.h"
#include "com/tessary/utils/Utils.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace com::tessary::graphics::fonts {

namespace {

// Keeps empty parts: "a  b" split at spaces gives "a", "" and "b", so double spaces survive the
// layout. An empty string gives one empty part, so the result is never empty.
std::vector<std::string> split(const std::string& s, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t i = s.find(at); i != std::string::npos; i = s.find(at, from)) {
        parts.push_back(s.substr(from, i - from));
        from = i + 1;
    }
    parts.push_back(s.substr(from));
    return parts;
}

std::string withoutLast(const std::string& s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

std::string upperCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

// Without a font the label takes the stored "default" one, which is generated only when the store
// has none, so labels share it. The closing render gives the label its size and layers from the
// start.
Label::Label(BitmapFontPtr font) : cacheParentAnchor(utils::Utils::zero) {
    if (!font) {
        if (!BitmapFont::fetch("default")) DefaultFontGenerator::generateAndStoreDefaultFont();
        font = BitmapFont::fetch("default");
    }
    _font = std::move(font);
    set_cacheAsBitmap(true);
    rerender();
}

// The flag is set first because updateBitmapData returns early without a font; it then stays set
// and update tries again.
void Label::rerender() {
    _pendingTextChange = true;
    updateBitmapData();
}

int Label::width(const std::string& s) const { return _font->getTextWidth(s, _letterSpacing, _fontScale); }

void Label::update() {
    if (_pendingTextChange) updateBitmapData();
}

// One line in fixed-width mode: a word goes on a row only when the row so
// far, the word and a space fit; rows are kept without their last space.
void Label::layRowsOf(std::vector<std::string> words) {
    std::string row;
    std::size_t pos = 0;
    // Tells whether the last pass closed a row. If not, the row still holds words that must be
    // added after the loop.
    bool broke = false;
    while (pos < words.size()) {
        ++layoutSteps_;
        broke = false;
        // Refers into the vector, so it must not be used after the erasing below; the continue
        // there sees to that.
        const std::string& word = words[pos];
        // The trailing space counts towards the fit. With characters 5 wide and a field of 29, "ab
        // cd" measures only 25 but is broken after "ab", because "ab cd " needs 30.
        if (width(row + word + " ") <= _fieldWidth) {
            row += word;
            row += ' ';
            ++pos;
            continue;
        }
        if (_wordWrap) {
            // A word too wide on its own is dropped.
            if (row.empty()) words.erase(words.begin() + static_cast<std::ptrdiff_t>(pos));
            else rows_.push_back(withoutLast(row));
            row.clear();
            // Drops the words just laid, so {ab, cd, ef} broken at index 1 leaves {cd, ef}. After
            // an over-wide word was erased, pos is 0 and nothing more goes. A single-line label
            // ends here and loses the remaining words.
            if (_multiLine) words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(std::min(pos, words.size())));
            else words.clear();
            // The remaining words now start at index 0. Each break removes at least one word,
            // which is why the loop ends.
            pos = 0;
            broke = true;
            continue;
        }
        // Without word wrap the line is cut inside the word that does not
        // fit; the rest of the line is lost.
        bool cut = false;
        for (char c : word) {
            if (width(row + c) > _fieldWidth) {
                rows_.push_back(withoutLast(row));
                cut = true;
                break;
            }
            row += c;
        }
        if (!cut) {
            // The word fits but not with its space (or adds no width): it
            // ends the row whole, and the line ends with it.
            if (!row.empty() && row.back() == ' ') row.pop_back();
            rows_.push_back(row);
        }
        row.clear();
        pos = words.size();
        broke = true;
    }
    // An empty line arrives as one empty word and, if a space fits the field, ends here as an
    // empty row, so blank lines keep their height.
    if (!broke) {
        std::string last = withoutLast(row);
        measuredWidth_ = std::max(measuredWidth_, width(last));
        rows_.push_back(std::move(last));
    }
}

void Label::buildRows() {
    rows_.clear();
    layoutSteps_ = 0;
    // The field width is the least width of the label, even when rows are not fitted to it.
    measuredWidth_ = _fieldWidth;
    std::vector<std::string> lines = split(_text, '\n');
    // A single-line label shows only the text before the first line break; split returns at least
    // one part, so this can only shorten.
    if (!_multiLine) lines.resize(1);
    for (const std::string& line : lines) {
        if (!_fixedWidth) {
            ++layoutSteps_;
            rows_.push_back(line);
            measuredWidth_ = std::max(measuredWidth_, width(line));
        } else {
            layRowsOf(split(line, ' '));
        }
    }
}

// Needs the label's size to be computed already. Each new map is added above the earlier ones, so
// the order of the calls is the drawing order. Untinted glyphs keep the colours of the font image.
fw::TilemapPtr Label::layer(int color, bool tinted) {
    auto map = std::make_shared<fw::Tilemap>(labelWidth_, labelHeight_, _font->getTileset());
    if (tinted) tint(map, color);
    addChild(map);
    return map;
}

void Label::updateBitmapData() {
    if (!_font) return;
    buildRows();
    const int fontHeight = _font->getFontHeight();
    const int n = static_cast<int>(rows_.size());
    labelWidth_ = measuredWidth_ + 2 * _padding + (_outline ? 2 : 0);
    // The outline needs a pixel on both sides, the shadow one below. Two rows of height 8 at scale
    // 1.5 with outline make 26; padding 3 and line spacing 4 then give 6 + 26 + 4 = 36. The
    // minimum of 1 covers a layout without rows, for which no line spacing may be counted either.
    const double content = n * fontHeight * _fontScale + (_shadow ? 1 : 0) + (_outline ? 2 : 0);
    labelHeight_ = static_cast<int>(std::floor(2 * _padding + std::max(1.0, content))) + (n >= 1 ? (n - 1) * _lineSpacing : 0);

    auto graphics = get_graphics();
    graphics->clear();
    if (_background) {
        graphics->beginFill(static_cast<std::uint32_t>(_backgroundColor), _alpha);
        graphics->drawRect(0, 0, labelWidth_, labelHeight_);
        graphics->endFill();
    }
    // Removes all children, so one added from elsewhere is lost at the next render. The member of
    // a switched-off layer keeps its earlier map, which the loop below leaves alone by testing the
    // same flags.
    removeChildren();
    if (_outline) _outlineTilemap = layer(_outlineColor, true);
    if (_shadow) _shadowTilemap = layer(_shadowColor, true);
    _characterTilemap = layer(_color, _useColor);

    // Rounded down before it is multiplied, so rows lie at whole pixels and equal distances:
    // height 7 at scale 1.5 with spacing 2 gives 0, 12, 24.
    const int rowHeight = static_cast<int>(std::floor(fontHeight * _fontScale)) + _lineSpacing;
    for (int r = 0; r < n; ++r) {
        const std::string& s = rows_[static_cast<std::size_t>(r)];
        const int rowOffset = rowHeight * r;
        int ox = 0, oy = 0;
        if (_alignment == TextAlign::CENTER) {
            // In a field of 100 a row 33 wide starts at 33, from 33.5 rounded down.
            const int box = _fixedWidth ? _fieldWidth : labelWidth_;
            ox = static_cast<int>(std::floor((box - width(s)) * 0.5));
        } else if (_alignment == TextAlign::RIGHT) {
            ox = _fixedWidth ? _fieldWidth - width(s) : labelWidth_ - width(s) - 2 * _padding;
        }
        if (_outline) {
            // Nine copies, shifted by 0 to 2 pixels each way, form the outline. The characters
            // then move to the middle copy at (1, 1), which leaves a border of one pixel all
            // round.
            for (int py = 0; py < 3; ++py)
                for (int px = 0; px < 3; ++px)
                    _font->render(_outlineTilemap, s, _alpha, ox + px + _padding, rowOffset + py + _padding, _letterSpacing, _fontScale);
            ox += 1;
            oy = 1;
        }
        if (_shadow)
            _font->render(_shadowTilemap, s, _alpha, ox + 1 + _padding, rowOffset + oy + 1 + _padding, _letterSpacing, _fontScale);
        _font->render(_characterTilemap, s, _alpha, ox + _padding, rowOffset + oy + _padding, _letterSpacing, _fontScale);
    }
    _pendingTextChange = false;
}

// Colours the whole layer through one filter instead of tile by tile, and replaces the filters the
// map had.
void Label::tint(const fw::TilemapPtr& tilemap, int color) {
    if (!tilemap) return;
    auto matrix = std::make_shared<utils::ColorMatrix>();
    matrix->colorize(color, 1);
    auto filters = std::make_shared<rt::Array>();
    filters->push(matrix->getFilter());
    tilemap->set_filters(filters);
}

// With the font gone, later setters still store their values but draw nothing until a font is set
// again.
void Label::destroy() {
    _tessaryFont = nullptr;
    _font = nullptr;
    removeChildren();
    _shadowTilemap = nullptr;
    _outlineTilemap = nullptr;
    _characterTilemap = nullptr;
}

// The alpha is handed to the glyph tiles and the background fill rather than to the sprite, so a
// change needs a new render.
void Label::setAlpha(double alpha) {
    if (alpha == _alpha) return;
    _alpha = alpha;
    rerender();
}

// Returns the width in effect: 0 or a negative value becomes 1.
int Label::setWidth(int width) {
    const int w = width < 1 ? 1 : width;
    if (w != _fieldWidth) {
        _fieldWidth = w;
        rerender();
    }
    return w;
}

// Label coordinates are unscaled: labelX 10 at scale 2 with an anchor of 5 gives 15. A null anchor
// counts as 0.
void Label::updatePosition() {
    const double ax = cacheParentAnchor ? cacheParentAnchor->x : 0, ay = cacheParentAnchor ? cacheParentAnchor->y : 0;
    set_x(labelX * Engine::SCALE - ax);
    set_y(labelY * Engine::SCALE - ay);
}

// Asks the font resource for its glyphs again; set_font renders only if that is now a different
// font object.
void Label::updateScale() {
    updatePosition();
    if (_tessaryFont) set_font(_tessaryFont->font);
}

double Label::set_labelX(double x) {
    set_x(x * Engine::SCALE);
    return labelX = x;
}

double Label::set_labelY(double y) {
    set_y(y * Engine::SCALE);
    return labelY = y;
}

// A backslash followed by n, two characters in the input, becomes one line break; a backslash at
// the very end is kept. Equal text is not laid out again.
std::string Label::set_text(const std::string& value) {
    std::string converted;
    converted.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            converted += '\n';
            ++i;
        } else {
            converted += value[i];
        }
    }
    if (converted == _text) return _text;
    _text = _autoUpperCase ? upperCase(std::move(converted)) : std::move(converted);
    rerender();
    return _text;
}

// Compares the font objects, not their glyphs. A null font is stored too, but the last drawing
// then stays, since rendering stops before it clears anything.
BitmapFontPtr Label::set_font(const BitmapFontPtr& font) {
    if (font != _font) {
        _font = font;
        rerender();
    }
    return font;
}

std::shared_ptr<models::Font> Label::set_tessaryFont(const std::shared_ptr<models::Font>& font) {
    if (font == _tessaryFont) return font;
    _tessaryFont = font;
    // Without a resource the label keeps the glyphs it has.
    if (font) set_font(font->font);
    return font;
}

namespace {

// Stores `v` and re-renders when it differs from what was there.
template <class T>
bool store(T& field, const T& v) {
    // Only reports the change; rendering is left to the setter, as some of them need a further
    // condition.
    if (field == v) return false;
    field = v;
    return true;
}

}  // namespace

int Label::set_color(int v) {
    if (store(_color, v)) rerender();
    return v;
}

bool Label::set_useColor(bool v) {
    if (store(_useColor, v)) rerender();
    return v;
}

bool Label::set_outline(bool v) {
    const bool changed = store(_outline, v);
    // Outline and shadow exclude each other, so the other flag is cleared before the render reads
    // both.
    _shadow = false;
    if (changed) rerender();
    return v;
}

int Label::set_outlineColor(int v) {
    if (store(_outlineColor, v)) rerender();
    return v;
}

bool Label::set_shadow(bool v) {
    const bool changed = store(_shadow, v);
    _outline = false;
    if (changed) rerender();
    return v;
}

int Label::set_shadowColor(int v) {
    if (store(_shadowColor, v)) rerender();
    return v;
}

bool Label::set_background(bool v) {
    if (store(_background, v)) rerender();
    return v;
}

int Label::set_backgroundColor(int v) {
    // While no background is shown the colour is only stored; set_background draws with it later.
    if (store(_backgroundColor, v) && _background) rerender();
    return v;
}

int Label::set_alignment(int v) {
    if (store(_alignment, v)) rerender();
    return v;
}

int Label::set_padding(int v) {
    if (store(_padding, v)) rerender();
    return v;
}

int Label::set_lineSpacing(int v) {
    const bool differs = v != _lineSpacing;
    // The sign is dropped, so -3 is stored as 3, while the caller gets back the value passed.
    _lineSpacing = std::abs(v);
    if (differs) rerender();
    return v;
}

int Label::set_letterSpacing(int v) {
    // Compared after the sign is dropped, so -2 following 2 renders nothing.
    if (store(_letterSpacing, std::abs(v))) rerender();
    return _letterSpacing;
}

double Label::set_fontScale(double v) {
    if (store(_fontScale, std::abs(v))) rerender();
    return v;
}

bool Label::set_autoUpperCase(bool v) {
    // Converts the text already there through set_text, which renders only if a letter changed.
    // The original case is not kept, so switching this off does not bring it back.
    if (store(_autoUpperCase, v) && v) set_text(upperCase(_text));
    return _autoUpperCase;
}

bool Label::set_wordWrap(bool v) {
    // Has an effect only in fixed-width mode, the one layout that reads it.
    if (store(_wordWrap, v)) rerender();
    return _wordWrap;
}

bool Label::set_fixedWidth(bool v) {
    if (store(_fixedWidth, v)) rerender();
    return _fixedWidth;
}

bool Label::set_multiLine(bool v) {
    if (store(_multiLine, v)) rerender();
    return v;
}

namespace {

// Registers a getter and setter pair from one name: text gives get_text and set_text.
#define BK_LABEL_PROPERTY(name) .method<&Label::get_##name>("get_" #name).method<&Label::set_##name>("set_" #name)

// The fields are registered beside their accessors. Changing one directly skips the setter and its
// render; with _pendingTextChange set as well, the next update draws it.
const bool registered = rt::ClassBuilder<Label>("com.tessary.graphics.fonts.Label", "openfl.display.Sprite")
                            .implements("com.tessary.graphics.EngineScaleUpdateListener")
                            .constructor<BitmapFontPtr>()
                            .field<&Label::_tessaryFont>("_tessaryFont")
                            .field<&Label::_font>("_font")
                            .field<&Label::_text>("_text")
                            .field<&Label::_color>("_color")
                            .field<&Label::_useColor>("_useColor")
                            .field<&Label::_outline>("_outline")
                            .field<&Label::_outlineColor>("_outlineColor")
                            .field<&Label::_shadow>("_shadow")
                            .field<&Label::_shadowColor>("_shadowColor")
                            .field<&Label::_background>("_background")
                            .field<&Label::_backgroundColor>("_backgroundColor")
                            .field<&Label::_alignment>("_alignment")
                            .field<&Label::_padding>("_padding")
                            .field<&Label::_lineSpacing>("_lineSpacing")
                            .field<&Label::_letterSpacing>("_letterSpacing")
                            .field<&Label::_fontScale>("_fontScale")
                            .field<&Label::_autoUpperCase>("_autoUpperCase")
                            .field<&Label::_wordWrap>("_wordWrap")
                            .field<&Label::_fixedWidth>("_fixedWidth")
                            .field<&Label::_pendingTextChange>("_pendingTextChange")
                            .field<&Label::_fieldWidth>("_fieldWidth")
                            .field<&Label::_multiLine>("_multiLine")
                            .field<&Label::_alpha>("_alpha")
                            .field<&Label::labelX>("labelX")
                            .field<&Label::labelY>("labelY")
                            .field<&Label::_shadowTilemap>("_shadowTilemap")
                            .field<&Label::_outlineTilemap>("_outlineTilemap")
                            .field<&Label::_characterTilemap>("_characterTilemap")
                            .field<&Label::cacheParentAnchor>("cacheParentAnchor")
                            BK_LABEL_PROPERTY(text)
                            BK_LABEL_PROPERTY(background)
                            BK_LABEL_PROPERTY(backgroundColor)
                            BK_LABEL_PROPERTY(shadow)
                            BK_LABEL_PROPERTY(shadowColor)
                            BK_LABEL_PROPERTY(padding)
                            BK_LABEL_PROPERTY(color)
                            BK_LABEL_PROPERTY(useColor)
                            BK_LABEL_PROPERTY(alignment)
                            BK_LABEL_PROPERTY(multiLine)
                            BK_LABEL_PROPERTY(outline)
                            BK_LABEL_PROPERTY(outlineColor)
                            BK_LABEL_PROPERTY(font)
                            BK_LABEL_PROPERTY(tessaryFont)
                            BK_LABEL_PROPERTY(lineSpacing)
                            BK_LABEL_PROPERTY(fontScale)
                            BK_LABEL_PROPERTY(letterSpacing)
                            BK_LABEL_PROPERTY(autoUpperCase)
                            BK_LABEL_PROPERTY(wordWrap)
                            BK_LABEL_PROPERTY(fixedWidth)
                            BK_LABEL_PROPERTY(labelX)
                            BK_LABEL_PROPERTY(labelY)
                            .method<&Label::updateBitmapData>("updateBitmapData")
                            .method<&Label::update>("update")
                            .method<&Label::updateGlyphs>("updateGlyphs")
                            .method<&Label::destroy>("destroy")
                            .method<&Label::setAlpha>("setAlpha")
                            .method<&Label::getAlpha>("getAlpha")
                            .method<&Label::setWidth>("setWidth")
                            .method<&Label::updatePosition>("updatePosition")
                            .method<&Label::updateScale>("updateScale")
                            .method<&Label::tint>("tint")
                            .done();

#undef BK_LABEL_PROPERTY

}  // namespace

}  // namespace com::tessary::graphics::fonts
