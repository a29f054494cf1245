/*
 * Records drawing calls as commands and derives triangles and bounds from them on demand. Each
 * call builds a command and hands it to push(), which appends it, raises the version and tells the
 * owner. tessellated() compares that version with the one its cache was built from, so any number
 * of edits between two reads costs one tessellation. Gradients are reduced to a bitmap-like fill
 * by baking their colours into a ramp image up front.
 */
#include "framework/display/Graphics.h"

#include "framework/display/DisplayObject.h"
#include "framework/render/GraphicsTessellator.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw {

namespace {

// The 256-step colour ramp of a gradient, straight ARGB.
BitmapDataPtr makeRamp(const rt::ArrayPtr& colors, const rt::ArrayPtr& alphas, const rt::ArrayPtr& ratios) {
    // A colour stop: ratio on the 0-255 scale of the ramp, r, g and b from 0 to 255, alpha from 0
    // to 1.
    struct Stop {
        double ratio;
        double r, g, b, a;
    };
    std::vector<Stop> stops;
    int n = colors ? colors->length() : 0;
    for (int i = 0; i < n; ++i) {
        auto c = static_cast<std::uint32_t>(colors->get(i).toInt());
        double a = alphas && i < alphas->length() ? alphas->get(i).toFloat() : 1;
        // A missing ratio is spread evenly by index: three colours give 0, 127.5 and 255. A single
        // colour gets 0, which avoids dividing by zero.
        double ratio = ratios && i < ratios->length() ? ratios->get(i).toFloat() : (n > 1 ? 255.0 * i / (n - 1) : 0);
        if (std::isnan(a)) a = 1;
        stops.push_back({std::clamp(ratio, 0.0, 255.0), double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF), std::clamp(a, 0.0, 1.0)});
    }
    auto ramp = std::make_shared<BitmapData>(256, 1, true, 0);
    if (stops.empty()) return ramp;
    // The search below needs ascending ratios. Stability keeps stops of equal ratio in the order
    // given, which makes a hard edge: with red and then blue both at 128, pixel 128 is red and 129
    // already starts from blue.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& x, const Stop& y) { return x.ratio < y.ratio; });
    auto& px = ramp->mutablePixels();
    for (int i = 0; i < 256; ++i) {
        double t = i;
        Stop s = stops.front();
        // Pixels outside the range of the stops take the nearest end colour, so a single stop
        // fills all 256 pixels.
        if (t >= stops.back().ratio) {
            s = stops.back();
        } else if (t > stops.front().ratio) {
            for (std::size_t k = 1; k < stops.size(); ++k) {
                if (t <= stops[k].ratio) {
                    const Stop& p = stops[k - 1];
                    const Stop& q = stops[k];
                    // Between black at 0 and white at 255, pixel 51 gets f = 0.2 and so 51 in each
                    // colour channel.
                    double f = q.ratio > p.ratio ? (t - p.ratio) / (q.ratio - p.ratio) : 1;
                    s = {t, p.r + (q.r - p.r) * f, p.g + (q.g - p.g) * f, p.b + (q.b - p.b) * f, p.a + (q.a - p.a) * f};
                    break;
                }
            }
        }
        // Rounds to the nearest step and limits to a byte, so no channel spills into its neighbour
        // when packed. An alpha of 0.5 becomes 127.5 and is stored as 128.
        auto ch = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
        px[static_cast<std::size_t>(i)] = (ch(s.a * 255) << 24) | (ch(s.r) << 16) | (ch(s.g) << 8) | ch(s.b);
    }
    return ramp;
}

}  // namespace

Graphics::Graphics() = default;
// Constructor and destructor are defined here because the header only declares
// TessellatedGraphics, and the unique_ptr holding it needs the full type to delete it.
Graphics::~Graphics() = default;

// Every edit of the command list must end here: the version makes the cached triangles stale, and
// the owner, if there is one, learns that it has to be drawn again.
void Graphics::changed() {
    ++version_;
    if (owner_) owner_->markChanged();
}

void Graphics::push(GraphicsCommand c) {
    commands_.push_back(std::move(c));
    changed();
}

void Graphics::clear() {
    commands_.clear();
    changed();
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
    auto f = std::make_shared<GraphicsFill>();
    f->type = GraphicsFill::Type::Solid;
    f->color = rgb & 0xFFFFFF;
    // NaN is tested first because it compares false with both limits and would pass through clamp
    // unchanged.
    f->alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
    GraphicsCommand c{GraphicsCommand::Kind::BeginFill};
    c.fill = std::move(f);
    push(std::move(c));
}

void Graphics::beginBitmapFill(const BitmapDataPtr& bitmap, const MatrixPtr& matrix, bool repeat, bool smooth) {
    auto f = std::make_shared<GraphicsFill>();
    f->type = GraphicsFill::Type::Bitmap;
    f->bitmap = bitmap;
    // The matrix is copied, so later changes to the caller's matrix leave this fill as it is; the
    // bitmap is only shared.
    if (matrix) f->matrix = *matrix;
    f->repeat = repeat;
    f->smooth = smooth;
    GraphicsCommand c{GraphicsCommand::Kind::BeginFill};
    c.fill = std::move(f);
    push(std::move(c));
}

void Graphics::beginGradientFill(const std::string& type, const rt::ArrayPtr& colors, const rt::ArrayPtr& alphas, const rt::ArrayPtr& ratios,
                                 const MatrixPtr& matrix, const std::string& spreadMethod) {
    auto f = std::make_shared<GraphicsFill>();
    f->type = GraphicsFill::Type::Gradient;
    f->bitmap = makeRamp(colors, alphas, ratios);
    // Ramp pixel (u, v) to gradient space, then the gradient box.
    Matrix toGradient(1638.4 / 256.0, 0, 0, 1638.4, -819.2, -819.2);
    // So far ramp position u = 0 lies at -819.2, 128 at 0 and 256 at 819.2, a step of 6.4 per
    // pixel, with the one-pixel height stretched over the same span. With a null matrix, gradient
    // space is shape space.
    toGradient.concatValue(matrix ? *matrix : Matrix());
    f->matrix = toGradient;
    f->repeat = false;  // pad: the end colours continue
    f->smooth = true;
    GraphicsCommand c{GraphicsCommand::Kind::BeginFill};
    c.fill = std::move(f);
    push(std::move(c));
}

void Graphics::endFill() { push(GraphicsCommand{GraphicsCommand::Kind::EndFill}); }

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
    GraphicsCommand c{GraphicsCommand::Kind::LineStyle};
    // Stored as given, since NaN has a meaning here: no line.
    c.v[0] = thickness;
    c.v[1] = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
    c.rgb = rgb & 0xFFFFFF;
    push(std::move(c));
}

void Graphics::lineStyleNone() { lineStyle(std::numeric_limits<double>::quiet_NaN()); }

void Graphics::moveTo(double x, double y) {
    GraphicsCommand c{GraphicsCommand::Kind::MoveTo};
    c.v[0] = x;
    c.v[1] = y;
    push(std::move(c));
}

void Graphics::lineTo(double x, double y) {
    GraphicsCommand c{GraphicsCommand::Kind::LineTo};
    c.v[0] = x;
    c.v[1] = y;
    push(std::move(c));
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    GraphicsCommand c{GraphicsCommand::Kind::CurveTo, {cx, cy, ax, ay, 0, 0}};
    push(std::move(c));
}

void Graphics::drawRect(double x, double y, double w, double h) { push(GraphicsCommand{GraphicsCommand::Kind::DrawRect, {x, y, w, h, 0, 0}}); }

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
    // Settled before recording, so the command holds NaN for the height only if the width is NaN
    // too.
    if (std::isnan(ellipseH)) ellipseH = ellipseW;
    push(GraphicsCommand{GraphicsCommand::Kind::DrawRoundRect, {x, y, w, h, ellipseW, ellipseH}});
}

void Graphics::drawCircle(double x, double y, double radius) { push(GraphicsCommand{GraphicsCommand::Kind::DrawCircle, {x, y, radius, 0, 0, 0}}); }

void Graphics::drawEllipse(double x, double y, double w, double h) { push(GraphicsCommand{GraphicsCommand::Kind::DrawEllipse, {x, y, w, h, 0, 0}}); }

void Graphics::beginFillByName(const rt::Dynamic& rgb, const rt::Dynamic& alpha) {
    // Going through a signed int keeps the bits: -1 becomes 0xFFFFFFFF, which beginFill cuts to
    // 0xFFFFFF.
    beginFill(static_cast<std::uint32_t>(rgb.toInt()), alpha.isNull() ? 1.0 : alpha.toFloat());
}

void Graphics::lineStyleByName(const rt::Dynamic& thickness, const rt::Dynamic& rgb, const rt::Dynamic& alpha) {
    // Tested before any conversion, because a missing thickness must turn the outline off rather
    // than become a number.
    if (thickness.isNull()) {
        lineStyleNone();
        return;
    }
    lineStyle(thickness.toFloat(), static_cast<std::uint32_t>(rgb.toInt()), alpha.isNull() ? 1.0 : alpha.toFloat());
}

void Graphics::drawRoundRectByName(double x, double y, double w, double h, double ellipseW, const rt::Dynamic& ellipseH) {
    drawRoundRect(x, y, w, h, ellipseW, ellipseH.isNull() ? ellipseW : ellipseH.toFloat());
}

// The result stays valid only until the first call after a change, which replaces the cached
// object; don't hold the reference across edits.
const TessellatedGraphics& Graphics::tessellated() const {
    if (!cache_ || cacheVersion_ != version_) {
        cache_ = std::make_unique<TessellatedGraphics>(GraphicsTessellator::tessellate(commands_));
        cacheVersion_ = version_;
    }
    return *cache_;
}

void Graphics::bounds(Bounds& out, bool withStrokes) const {
    // An empty drawing adds nothing to `out` and skips tessellation.
    if (commands_.empty()) return;
    const auto& t = tessellated();
    out.add(t.fillBounds);
    if (withStrokes) out.add(t.strokeBounds);
}

// beginFill, lineStyle and drawRoundRect are bound to their ByName forms, so calls by name can
// leave out trailing arguments.
static const bool registered = rt::ClassBuilder<Graphics>("openfl.display.Graphics")
                                   .method<&Graphics::clear>("clear")
                                   .method<&Graphics::beginFillByName>("beginFill")
                                   .method<&Graphics::lineStyleByName>("lineStyle")
                                   .method<&Graphics::beginBitmapFill>("beginBitmapFill")
                                   .method<&Graphics::beginGradientFill>("beginGradientFill")
                                   .method<&Graphics::endFill>("endFill")
                                   .method<&Graphics::moveTo>("moveTo")
                                   .method<&Graphics::lineTo>("lineTo")
                                   .method<&Graphics::curveTo>("curveTo")
                                   .method<&Graphics::drawRect>("drawRect")
                                   .method<&Graphics::drawRoundRectByName>("drawRoundRect")
                                   .method<&Graphics::drawCircle>("drawCircle")
                                   .method<&Graphics::drawEllipse>("drawEllipse")
                                   .done();

}  // namespace fw
