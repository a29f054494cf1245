#pragma once
// A text in a bitmap font on three tile maps (outline, shadow, characters,
// bottom to top) over an optional background box. Every effective change
// lays the text out and rebuilds the display at once. Everything inside is
// in the label's own pixels; only its position follows Engine::SCALE.

#include "com/tessary/graphics/EngineScaleUpdateListener.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "framework/display/Sprite.h"
#include "framework/display/Tilemap.h"
#include "framework/geom/Point.h"

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models {
class Font;
}

namespace com::tessary::graphics::fonts {

class Label;
using LabelPtr = std::shared_ptr<Label>;

class Label : public fw::Sprite, public EngineScaleUpdateListener {
public:
    // A null font takes the built-in font, generated on first need.
    explicit Label(BitmapFontPtr font = nullptr);

    // Lays out and rebuilds; nothing while there is no font.
    void updateBitmapData();
    // Lays out when a change is still pending.
    void update();
    void updateGlyphs(bool a = false, bool b = false, bool c = false) {
        (void)a, (void)b, (void)c;
    }
    // Leaves an empty sprite without a font; the label stays in its parent.
    void destroy();

    void setAlpha(double alpha);
    double getAlpha() const { return _alpha; }
    // Below 1 counts as 1; returns the width kept.
    int setWidth(int width);

    void updatePosition();
    // The position again, and the bitmap font its font resource holds now.
    void updateScale() override;
    double set_labelX(double x);
    double set_labelY(double y);
    double get_labelX() const { return labelX; }
    double get_labelY() const { return labelY; }

    // Tints a layer towards `color` (white takes the colour, dark stays).
    void tint(const fw::TilemapPtr& tilemap, int color);

    std::string set_text(const std::string& value);
    std::string get_text() const { return _text; }
    BitmapFontPtr set_font(const BitmapFontPtr& font);
    BitmapFontPtr get_font() const { return _font; }
    std::shared_ptr<models::Font> set_tessaryFont(const std::shared_ptr<models::Font>& font);
    std::shared_ptr<models::Font> get_tessaryFont() const { return _tessaryFont; }
    int set_color(int v);
    int get_color() const { return _color; }
    bool set_useColor(bool v);
    bool get_useColor() const { return _useColor; }
    // Outline and shadow exclude each other.
    bool set_outline(bool v);
    bool get_outline() const { return _outline; }
    int set_outlineColor(int v);
    int get_outlineColor() const { return _outlineColor; }
    bool set_shadow(bool v);
    bool get_shadow() const { return _shadow; }
    int set_shadowColor(int v);
    int get_shadowColor() const { return _shadowColor; }
    bool set_background(bool v);
    bool get_background() const { return _background; }
    int set_backgroundColor(int v);
    int get_backgroundColor() const { return _backgroundColor; }
    int set_alignment(int v);
    int get_alignment() const { return _alignment; }
    int set_padding(int v);
    int get_padding() const { return _padding; }
    // Stores the absolute value; returns the argument.
    int set_lineSpacing(int v);
    int get_lineSpacing() const { return _lineSpacing; }
    // Stores and returns the absolute value.
    int set_letterSpacing(int v);
    int get_letterSpacing() const { return _letterSpacing; }
    // Stores the absolute value; returns the argument.
    double set_fontScale(double v);
    double get_fontScale() const { return _fontScale; }
    bool set_autoUpperCase(bool v);
    bool get_autoUpperCase() const { return _autoUpperCase; }
    bool set_wordWrap(bool v);
    bool get_wordWrap() const { return _wordWrap; }
    bool set_fixedWidth(bool v);
    bool get_fixedWidth() const { return _fixedWidth; }
    bool set_multiLine(bool v);
    bool get_multiLine() const { return _multiLine; }

    // The rows of the last lay-out and the row-building steps it took.
    const std::vector<std::string>& rows() const { return rows_; }
    int layoutSteps() const { return layoutSteps_; }
    int labelWidth() const { return labelWidth_; }
    int labelHeight() const { return labelHeight_; }

    std::shared_ptr<models::Font> _tessaryFont;
    BitmapFontPtr _font;
    std::string _text;
    int _color = 0;
    bool _useColor = true;
    bool _outline = false;
    int _outlineColor = 0;
    bool _shadow = false;
    int _shadowColor = 0;
    bool _background = false;
    int _backgroundColor = 0xFFFFFF;
    int _alignment = 1;
    int _padding = 0;
    int _lineSpacing = 0;
    int _letterSpacing = 0;
    double _fontScale = 1.0;
    bool _autoUpperCase = false;
    bool _wordWrap = true;
    bool _fixedWidth = true;
    bool _pendingTextChange = false;
    int _fieldWidth = 1;
    bool _multiLine = false;
    double _alpha = 1.0;
    double labelX = 0;
    double labelY = 0;
    fw::TilemapPtr _shadowTilemap;
    fw::TilemapPtr _outlineTilemap;
    fw::TilemapPtr _characterTilemap;
    fw::PointPtr cacheParentAnchor;

private:
    void rerender();
    int width(const std::string& s) const;
    void buildRows();
    void layRowsOf(std::vector<std::string> words);
    fw::TilemapPtr layer(int color, bool tinted);

    std::vector<std::string> rows_;
    int measuredWidth_ = 0;
    int labelWidth_ = 0;
    int labelHeight_ = 0;
    int layoutSteps_ = 0;
};

}  // namespace com::tessary::graphics::fonts
