/*
 * Draws lines, shapes, polygons, images and strings into the current `graphics`. Coordinates are
 * multiplied by scaleX and scaleY and added to the origin x, y, which translateToActor,
 * translateToScreen, moveTo and translate set. For an actor that is not on the HUD the camera
 * position is taken off as well: shapes change x and y for the length of the drawing, images and
 * strings work on local copies. Strings are rendered once into a static cache, and faded images
 * use a pool of scratch bitmaps; both shrink only through visitStringCache.
 */
#include "com/tessary/graphics/G.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "com/tessary/models/Font.h"
#include "framework/display/BlendMode.h"
#include "framework/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::graphics {

namespace {

// The built-in font resource. Its glyphs load at once when its atlas is
// active; a failed load leaves it without glyphs (drawString then raises
// the null reference error) rather than failing the engine's start.
G::FontPtr makeDefaultFont() {
    // Only script errors are caught here; the fallback below carries the same ID, atlas and
    // default flag, so it can still be told apart as the default font.
    try {
        return std::make_shared<models::Font>(-1, 0, "", true);
    } catch (const rt::ScriptError& e) {
        RT_TRACE("com.tessary.graphics.G", "Default font not loaded: " + e.message());
    }
    auto f = std::make_shared<models::Font>();
    f->ID = -1;
    f->atlasID = 0;
    f->sID = "-1,";
    f->isDefault = true;
    return f;
}

}  // namespace

// The scales are copied from Engine::SCALE at this moment; a later change of the engine's scale
// reaches them through setAssetScale.
G::G() : defaultFont(makeDefaultFont()), scaleX(Engine::SCALE), scaleY(Engine::SCALE), blendMode(fw::BlendMode::NORMAL) {
    font = defaultFont;
    data = rt::Array::of({0.0, 0.0, 0.0});
}

// Raises the null reference error when no target is set. The drawing methods call it before shift,
// so a missing target leaves the origin unchanged.
fw::Graphics& G::target() const { return rt::ScriptError::deref(graphics); }

// An actor drawing without an actor set still follows the camera; only a HUD actor or screen
// drawing stays fixed.
bool G::shiftsCamera() const { return drawActor && (!actor || !actor->isHUD); }

// Changes the origin itself, so each shift needs one unshift under the same camera, actor and
// drawActor. With x 300 and a camera at 120, x is 180 while drawing and 300 again afterwards.
void G::shift() {
    if (!shiftsCamera()) return;
    x -= Engine::cameraX;
    y -= Engine::cameraY;
}

void G::unshift() {
    if (!shiftsCamera()) return;
    x += Engine::cameraX;
    y += Engine::cameraY;
}

// Size 0 has to clear the line style explicitly, or a style set earlier on the same target would
// outline the shape.
void G::setLineStyle(fw::Graphics& g) const {
    if (strokeSize != 0) {
        g.lineStyle(strokeSize, static_cast<std::uint32_t>(strokeColor), alpha);
    } else {
        g.lineStyleNone();
    }
}

// Common frame of the simple shapes. The shape runs between shift and unshift because the
// callbacks read x and y when they are called, not when they are made. The fill is opened before
// the path and closed after it, and the line style is cleared at the end so that nothing carries
// over to the next drawing.
template <class Shape>
void G::stroked(bool fill, Shape&& shape) {
    fw::Graphics& g = target();
    shift();
    setLineStyle(g);
    if (fill) g.beginFill(static_cast<std::uint32_t>(fillColor), alpha);
    shape(g);
    if (fill) g.endFill();
    unshift();
    g.lineStyleNone();
}

void G::drawLine(double x1, double y1, double x2, double y2) {
    stroked(false, [&](fw::Graphics& g) {
        g.moveTo(x + scaleX * x1, y + scaleY * y1);
        g.lineTo(x + scaleX * x2, y + scaleY * y2);
    });
}

void G::drawRect(double rx, double ry, double w, double h) {
    stroked(false, [&](fw::Graphics& g) { g.drawRect(x + scaleX * rx, y + scaleY * ry, scaleX * w, scaleY * h); });
}

void G::fillRect(double rx, double ry, double w, double h) {
    stroked(true, [&](fw::Graphics& g) { g.drawRect(x + scaleX * rx, y + scaleY * ry, scaleX * w, scaleY * h); });
}

// Position and size are scaled, but the arc is passed on as given, for both directions.
void G::drawRoundRect(double rx, double ry, double w, double h, double arc) {
    stroked(false, [&](fw::Graphics& g) { g.drawRoundRect(x + scaleX * rx, y + scaleY * ry, scaleX * w, scaleY * h, arc, arc); });
}

void G::fillRoundRect(double rx, double ry, double w, double h, double arc) {
    stroked(true, [&](fw::Graphics& g) { g.drawRoundRect(x + scaleX * rx, y + scaleY * ry, scaleX * w, scaleY * h, arc, arc); });
}

// The radius follows scaleX alone, so the shape stays a circle even if the two scales differ.
void G::drawCircle(double cx, double cy, double r) {
    stroked(false, [&](fw::Graphics& g) { g.drawCircle(x + scaleX * cx, y + scaleY * cy, scaleX * r); });
}

void G::fillCircle(double cx, double cy, double r) {
    stroked(true, [&](fw::Graphics& g) { g.drawCircle(x + scaleX * cx, y + scaleY * cy, scaleX * r); });
}

// Works from Engine::SCALE rather than scaleX and scaleY, with offset and size turned into whole
// numbers. At scale 2, px 3 gives a square 2 pixels wide that starts 6 pixels from the origin.
void G::fillPixel(double px, double py) {
    fw::Graphics& g = target();
    const double s = Engine::SCALE;
    const int size = rt::Std::toInt(s);
    shift();
    // A pixel has no outline, whatever the stroke.
    setLineStyle(g);
    g.lineStyleNone();
    g.beginFill(static_cast<std::uint32_t>(fillColor), alpha);
    g.drawRect(x + rt::Std::toInt(s * px), y + rt::Std::toInt(s * py), size, size);
    g.endFill();
    unshift();
    g.lineStyleNone();
}

// Leaves the origin shifted for the points that follow; endDrawingPolygon takes the shift back.
// The origin must not be moved in between, since each point is added to the current x and y.
void G::beginPolygon(bool outlineOnly) {
    fw::Graphics& g = target();
    drawPoly = outlineOnly;
    shift();
    setLineStyle(g);
    g.moveTo(x, y);
    pointCounter = 0;
}

void G::beginFillPolygon() { beginPolygon(false); }

void G::beginDrawPolygon() { beginPolygon(true); }

void G::addPointToPolygon(double px, double py) {
    fw::Graphics& g = target();
    const double sx = scaleX * px, sy = scaleY * py;
    // The first point is kept, already scaled but relative to the origin, so that the end can
    // close the outline. The fill opens only here, after the pen has moved to the real start, so
    // the origin does not become a corner of the shape.
    if (pointCounter == 0) {
        firstX = sx;
        firstY = sy;
        g.moveTo(x + sx, y + sy);
        if (!drawPoly) g.beginFill(static_cast<std::uint32_t>(fillColor), alpha);
    }
    ++pointCounter;
    g.lineTo(x + sx, y + sy);
}

void G::endDrawingPolygon() {
    // With fewer points the fill stays open and the shift stays applied
    // until the next origin change.
    if (pointCounter <= 1) return;
    fw::Graphics& g = target();
    // The closing edge has to be drawn before the fill ends and before unshift, while x and y are
    // still those the points were added to.
    g.lineTo(x + firstX, y + firstY);
    if (!drawPoly) g.endFill();
    unshift();
    g.lineStyleNone();
}

// Opens a stretch of direct drawing on the target with the camera shift and stroke applied. It
// must be paired with endGraphics, otherwise the shift stays in x and y and the next one is added
// to it.
void G::startGraphics() {
    fw::Graphics& g = target();
    shift();
    setLineStyle(g);
}

void G::endGraphics() {
    fw::Graphics& g = target();
    unshift();
    g.lineStyleNone();
}

// Moves relative to the current origin, so calls add up, unlike moveTo on the screen.
void G::translate(double dx, double dy) {
    x += scaleX * dx;
    y += scaleY * dy;
}

void G::moveTo(double mx, double my) {
    if (!drawActor) {
        x = scaleX * mx;
        y = scaleY * my;
        return;
    }
    // Going back to the actor's corner first makes the move relative to the actor, so repeated
    // calls do not add up.
    if (actor) placeAtActor(*actor);
    x += scaleX * mx;
    y += scaleY * my;
}

// Puts the origin at the actor's top-left corner in scaled scene coordinates, leaving the camera
// to the drawing methods. A smoothly moving actor is placed from its drawn centre: with drawX 100,
// cacheWidth 33, offset 4 and scaleX 2, x is 2 * (100 - 16 - 4) = 160. Half the size is rounded
// down to keep it whole.
void G::placeAtActor(const engine::SceneActor& a) {
    if (a.smoothMove) {
        const fw::Point& offset = rt::ScriptError::deref(a.currOffset);
        x = scaleX * (a.drawX - static_cast<int>(std::floor(a.cacheWidth * 0.5)) - offset.x);
        y = scaleY * (a.drawY - static_cast<int>(std::floor(a.cacheHeight * 0.5)) - offset.y);
    } else {
        x = scaleX * a.colX;
        y = scaleY * a.colY;
    }
}

// The null check comes before any write, so a failed call leaves the former origin and actor in
// place.
void G::translateToActor(const engine::SceneActorPtr& a) {
    const engine::SceneActor& target = rt::ScriptError::deref(a);
    drawActor = true;
    actor = a;
    placeAtActor(target);
}

void G::translateToScreen() {
    drawActor = false;
    actor = nullptr;
    x = y = 0;
}

// Null keeps the font in use; resetFont is the way back to the default.
void G::setFont(const FontPtr& f) {
    if (f) font = f;
}

void G::resetFont() {
    font = defaultFont;
    if (defaultFont && defaultFont->fontScale != Engine::SCALE) defaultFont->fontScale = Engine::SCALE;
}

// The default font is sized from Engine::SCALE, not from the argument, so Engine::SCALE must
// already hold its new value when this is called.
void G::setAssetScale(double scale) {
    scaleX = scaleY = scale;
    resetFont();
}

// The origin, the actor and the scales are kept. The font's own scale is not refreshed here, as it
// is in resetFont.
void G::resetGraphicsSettings() {
    alpha = 1;
    strokeSize = 0;
    fillColor = 0;
    strokeColor = 0;
    font = defaultFont;
}

// Alpha 255 with 0x112233 gives 0xFF112233. The sum is made unsigned because it can pass the
// largest int; an alpha of 128 or more comes out as a negative number. The rgb value must have an
// empty top byte, as alpha is added to it and not put in its place.
int G::toARGB(int rgb, int a) {
    return static_cast<int>(static_cast<std::uint32_t>(rgb) + static_cast<std::uint32_t>(a) * 0x1000000u);
}

// Reuses a pooled bitmap of the same size and kind. A use count of 1 means that the pool is its
// only owner; one still held elsewhere must not be overwritten, as its holder would see the new
// pixels. Reused bitmaps keep their old contents, so callers have to fill them first.
fw::BitmapDataPtr G::scratch(int w, int h, bool mask) {
    for (Scratch& s : scratch_) {
        if (s.mask != mask || s.image.use_count() != 1 || s.image->get_width() != w || s.image->get_height() != h) continue;
        s.lastUsed = frame_;
        return s.image;
    }
    scratch_.push_back({std::make_shared<fw::BitmapData>(w, h, true, 0), mask, frame_});
    return scratch_.back().image;
}

// Returns a faded copy and leaves the source untouched. An alpha of 0.2 gives level 51, a mask
// filled with 0x33000000.
fw::BitmapDataPtr G::withAlpha(const fw::BitmapDataPtr& img) {
    const int w = img->get_width(), h = img->get_height();
    rect2->x = rect2->y = 0;
    rect2->width = w;
    rect2->height = h;
    point2->x = point2->y = 0;
    // An alpha outside 0..1 would wrap around in the mask's alpha byte.
    const auto level = static_cast<std::uint32_t>(std::clamp(rt::Std::toInt(alpha * 255), 0, 255));
    fw::BitmapDataPtr mask = scratch(w, h, true);
    mask->fillRect(rect2, level << 24);
    fw::BitmapDataPtr out = scratch(w, h, false);
    // The copy below blends onto what is there, so pixels left from an earlier use would show
    // through without this clearing.
    out->fillRect(rect2, 0);
    out->copyPixels(img, rect2, point2, mask, nullptr, true);
    return out;
}

// The position is scaled but the bitmap is drawn at its own pixel size. The camera is taken off
// local values, so x and y need no restoring.
void G::drawImage(const fw::BitmapDataPtr& img, double ix, double iy, double angle) {
    fw::Graphics& g = target();
    const fw::BitmapData& image = rt::ScriptError::deref(img);
    const int w = image.get_width(), h = image.get_height();
    rect->x = rect->y = 0;
    rect->width = w;
    rect->height = h;
    double px = x + scaleX * ix, py = y + scaleY * iy;
    if (shiftsCamera()) {
        px -= Engine::cameraX;
        py -= Engine::cameraY;
    }
    point->x = px;
    point->y = py;
    // Rotation has to come before translation: the image then turns about its own top-left corner
    // and is moved into place. In the other order it would swing around the target's origin.
    mtx->identity();
    mtx->rotate(angle);
    mtx->translate(px, py);
    const fw::BitmapDataPtr drawn = alpha != 1 ? withAlpha(img) : img;
    if (angle == 0) {
        g.beginBitmapFill(drawn, mtx);
        g.drawRect(px, py, w, h);
        g.endFill();
        return;
    }
    // Turned about its top-left corner: the fill covers exactly the turned
    // image, so nothing past its edges is drawn.
    g.beginBitmapFill(drawn, mtx, false, Config::antialias);
    const double corners[4][2] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    double cx = 0, cy = 0;
    for (int i = 0; i < 4; ++i) {
        mtx->apply(corners[i][0], corners[i][1], cx, cy);
        if (i == 0) {
            g.moveTo(cx, cy);
        } else {
            g.lineTo(cx, cy);
        }
    }
    g.lineTo(px, py);
    g.endFill();
}

// Joins what tells one rendered string from another. The numbers contain no colon, so a text with
// colons of its own cannot be mistaken for a different text and font. Alpha belongs here because
// it is rendered into the image.
void G::buildKey(const std::string& text, const models::Font& f, double a, std::string& out) const {
    out.clear();
    out += text;
    out += ':';
    out += std::to_string(f.ID);
    out += ':';
    out += rt::Std::floatToString(a);
    out += ':';
    out += std::to_string(f.letterSpacing);
    out += ':';
    out += rt::Std::floatToString(Engine::SCALE);
}

std::string G::getCacheKey(const std::string& text, const FontPtr& f, double a) const {
    std::string key;
    buildKey(text, rt::ScriptError::deref(f), a, key);
    return key;
}

// Draws the text from its cached image, rendering it on the first use. Glyphs are needed only for
// that rendering, so a font without them raises the error on a cache miss and not on a hit.
void G::drawString(const std::string& text, double tx, double ty) {
    fw::Graphics& g = target();
    // The field is open to scripts and may have been set to null.
    if (!font) {
        font = defaultFont;
        if (font->fontScale != Engine::SCALE) font->fontScale = Engine::SCALE;
    }
    models::Font& f = *font;
    double dx = x + scaleX * tx, dy = y + scaleY * ty;
    if (shiftsCamera()) {
        dx -= Engine::cameraX;
        dy -= Engine::cameraY;
    }
    mtx->identity();
    mtx->translate(dx, dy);
    // One key buffer for every call: a cache hit allocates nothing.
    buildKey(text, f, alpha, key_);
    fw::BitmapDataPtr image;
    if (auto it = drawnStringCache.find(key_); it != drawnStringCache.end()) {
        // Each hit restarts the countdown, so a string drawn every frame is not dropped.
        it->second->lifetime = STRING_LIFETIME;
        image = it->second->img;
    } else {
        fonts::BitmapFont& glyphs = rt::ScriptError::deref(f.font);
        const int w = glyphs.getTextWidth(text, f.letterSpacing, f.fontScale);
        const int h = rt::Std::toInt(glyphs.getFontHeight() * f.fontScale);
        // Text without any area, such as an empty string of width 0, draws nothing and is not
        // cached.
        if (w <= 0 || h <= 0) return;
        image = std::make_shared<fw::BitmapData>(w, h, true, 0);
        glyphs.renderToImg(image, text, 0, alpha, 0, 0, f.letterSpacing, f.fontScale, 0, false);
        auto entry = std::make_shared<TemporaryImage>();
        entry->img = image;
        entry->lifetime = STRING_LIFETIME;
        // The cache takes its own copy of the key, since the next call overwrites key_.
        drawnStringCache.emplace(key_, std::move(entry));
    }
    if (!image) return;
    g.beginBitmapFill(image, mtx, false, Config::antialias);
    g.drawRect(dx, dy, image->get_width(), image->get_height());
    g.endFill();
}

// Counts down every cached string by one and frees those that reach 0. An entry set to 3 is
// dropped on the third call after its last drawing. The pixels are disposed of at once, even if
// something else still holds the image.
void G::ageStringCache() {
    for (auto it = drawnStringCache.begin(); it != drawnStringCache.end();) {
        TemporaryImage& entry = *it->second;
        if (--entry.lifetime == 0) {
            if (entry.img) entry.img->dispose();
            it = drawnStringCache.erase(it);
        } else {
            ++it;
        }
    }
}

// Meant to run once per frame: both string lifetimes and scratch ages are counted in calls of this
// method. Scratch images still held elsewhere stay in the pool whatever their age.
void G::visitStringCache() {
    ageStringCache();
    ++frame_;
    // Scratch images nobody has used for as long as a string lives go too.
    std::erase_if(scratch_, [this](const Scratch& s) { return s.image.use_count() == 1 && frame_ - s.lastUsed > STRING_LIFETIME; });
}

// Drops fontCache only; the rendered strings stay until they have aged out.
void G::resetStatics() { fontCache = rt::Dynamic(); }

namespace {

// By name the image arguments are optional (angle 0) and a fifth argument,
// a matrix, is accepted and has no effect.
rt::Dynamic drawImageByName(rt::Object* self, std::vector<rt::Dynamic>& args) {
    // Pads a short list with nulls so that the four reads below stay in range; a longer list keeps
    // its extra arguments.
    args.resize(std::max<std::size_t>(args.size(), 4));
    static_cast<G*>(self)->drawImage(args[0].as<fw::BitmapData>(), args[1].toFloat(), args[2].toFloat(), args[3].toFloat());
    return {};
}

// Builds a new map on each read, so adding or removing keys in it does not touch the real cache.
rt::Dynamic drawnStringCacheByName() {
    auto view = std::make_shared<rt::Map>();
    for (const auto& [key, entry] : G::drawnStringCache) view->set(key, rt::Dynamic(entry));
    return rt::Dynamic(view);
}

// The name visitStringCache is bound to the static ageStringCache: called by name it ages the
// strings but neither advances the frame count nor trims the scratch pool.
const bool registered = rt::ClassBuilder<G>("com.tessary.graphics.G")
                            .field<&G::defaultFont>("defaultFont")
                            .field<&G::graphics>("graphics")
                            .field<&G::x>("x")
                            .field<&G::y>("y")
                            .field<&G::scaleX>("scaleX")
                            .field<&G::scaleY>("scaleY")
                            .field<&G::alpha>("alpha")
                            .field<&G::blendMode>("blendMode")
                            .field<&G::strokeSize>("strokeSize")
                            .field<&G::fillColor>("fillColor")
                            .field<&G::strokeColor>("strokeColor")
                            .field<&G::font>("font")
                            .field<&G::fontData>("fontData")
                            .field<&G::mtx>("mtx")
                            .field<&G::rect>("rect")
                            .field<&G::rect2>("rect2")
                            .field<&G::point>("point")
                            .field<&G::point2>("point2")
                            .field<&G::data>("data")
                            .field<&G::drawPoly>("drawPoly")
                            .field<&G::pointCounter>("pointCounter")
                            .field<&G::firstX>("firstX")
                            .field<&G::firstY>("firstY")
                            .field<&G::drawActor>("drawActor")
                            .field<&G::actor>("actor")
                            .method<&G::drawLine>("drawLine")
                            .method<&G::drawRect>("drawRect")
                            .method<&G::fillRect>("fillRect")
                            .method<&G::drawRoundRect>("drawRoundRect")
                            .method<&G::fillRoundRect>("fillRoundRect")
                            .method<&G::drawCircle>("drawCircle")
                            .method<&G::fillCircle>("fillCircle")
                            .method<&G::fillPixel>("fillPixel")
                            .method<&G::beginFillPolygon>("beginFillPolygon")
                            .method<&G::beginDrawPolygon>("beginDrawPolygon")
                            .method<&G::addPointToPolygon>("addPointToPolygon")
                            .method<&G::endDrawingPolygon>("endDrawingPolygon")
                            .method<&G::startGraphics>("startGraphics")
                            .method<&G::endGraphics>("endGraphics")
                            .method<&G::translate>("translate")
                            .method<&G::moveTo>("moveTo")
                            .method<&G::translateToActor>("translateToActor")
                            .method<&G::translateToScreen>("translateToScreen")
                            .method<&G::setFont>("setFont")
                            .method<&G::resetFont>("resetFont")
                            .method<&G::resetGraphicsSettings>("resetGraphicsSettings")
                            .methodAdapter("drawImage", 5, &drawImageByName)
                            .method<&G::drawString>("drawString")
                            .method<&G::getCacheKey>("getCacheKey")
                            .staticMethod<&G::toARGB>("toARGB")
                            .staticMethod<&G::ageStringCache>("visitStringCache")
                            .staticMethod<&G::resetStatics>("resetStatics")
                            .staticProperty("drawnStringCache", &drawnStringCacheByName)
                            .staticField<&G::fontCache>("fontCache")
                            .done();

}  // namespace

}  // namespace com::tessary::graphics
