/*
 * Walks a draw list from the last quad drawn to the first, keeping one bit for each target pixel
 * that a later opaque write is known to fill. A quad is tested against that mask before its own
 * pixels are added, so it cannot hide itself. What it adds comes from opaque rectangles found in
 * its image, mapped back to pixels with margins that err towards too few. The rectangles are
 * cached between calls by image id and version, and a scan may spread over several calls.
 */
#include "framework/render/HiddenQuads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fw {

namespace {

// Pixel centres this far inside a rectangle's edge count as inside: the
// rasteriser snaps corners to 1/256 pixel.
constexpr double EDGE = 1.0 / 32;
// Occluders reaching further than this from the target's corner are not
// measured.
constexpr double FAR = 1 << 24;

// The pixels [first, end) along one axis of an occluding rectangle from
// `lo` to `hi` (pixels) whose centres sample texels in [t0, t1) of an image
// `size` texels wide, the coordinate running from `a` at `lo` to `b` at
// `hi`. `margin` keeps each sample that far (texels) inside the span,
// against rounding, packed coordinates and filtering.
struct Span {
    int first = 0, end = 0;
};
// Maps the texel range back to pixels, then rounds inwards to pixel centres. With lo 0, hi 64, a
// 0, b 1, size 64, texels 8 to 56 and margin 0.5, the margin grows to about 0.58, the bounds
// become 8.58 and 55.42, and the result is [9, 55). hi must be greater than lo, since their
// difference is a divisor.
Span opaqueSpan(double lo, double hi, double a, double b, int size, int t0, int t1, double margin) {
    const double texelsPerPixel = std::abs(b - a) * size / (hi - lo);
    // A shift of 1/32 pixel moves the sample by that share of texelsPerPixel, and a rounding error
    // in a 0 to 1 coordinate is multiplied by the image size.
    margin += 0.05 + texelsPerPixel / 32 + size * 2e-5;
    const double tLo = t0 + margin, tHi = t1 - margin;
    // The margins can use up a thin range: one opaque texel under smoothing loses over 0.5 at both
    // ends.
    if (tHi < tLo) return {};
    auto texel = [&](double c) { return size * (a + (c - lo) / (hi - lo) * (b - a)); };
    auto inside = [&](int px) {
        const double c = px + 0.5, t = texel(c);
        return c > lo + EDGE && c < hi - EDGE && t >= tLo && t <= tHi;
    };
    double cLo = lo + EDGE, cHi = hi - EDGE;
    // With a equal to b this would divide by zero; one texel is sampled throughout, and the end
    // checks below judge it.
    if (a != b) {
        // Where the texture coordinate meets the span's ends.
        double c0 = lo + (tLo / size - a) / (b - a) * (hi - lo), c1 = lo + (tHi / size - a) / (b - a) * (hi - lo);
        if (c0 > c1) std::swap(c0, c1);
        cLo = std::max(cLo, c0);
        cHi = std::min(cHi, c1);
    }
    if (!(cHi >= cLo)) return {};
    Span s{static_cast<int>(std::ceil(cLo - 0.5)), static_cast<int>(std::floor(cHi - 0.5)) + 1};
    // The ends checked one by one: the coordinate is monotonic, so the
    // pixels between them are inside too.
    while (s.first < s.end && !inside(s.first)) ++s.first;
    while (s.end > s.first && !inside(s.end - 1)) --s.end;
    return s;
}

// NaN or infinite corners would make the min and max box meaningless, so find neither hides such a
// quad nor lets it cover others.
bool finite(const DrawVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// Settles the cases that need no scan: an image whose CPU pixels cannot be used, or that is too
// large, gives no rectangles, and one without transparency gives a single whole one. result() is
// then ready at once.
bool HiddenQuads::Scan::start(const BitmapData& image) {
    *this = Scan{};
    const int w = image.get_width(), h = image.get_height();
    if (w <= 0 || h <= 0 || image.isDisposed() || !image.get_readable() || image.adoptedTexture() > 0 || image.cpuCopyStale()) return false;
    if (!image.get_transparent()) {
        largest = {0, 0, w, h};
        row = h;
        return false;
    }
    if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > MAX_SCANNED) return false;
    // One column more than the image: its run stays 0 and so closes the open rectangles at the end
    // of a row.
    run.assign(static_cast<std::size_t>(w) + 1, 0);
    return true;
}

// The maximal rectangles under a histogram of opaque runs, row by row.
bool HiddenQuads::Scan::step(const BitmapData& image, std::size_t& budget) {
    const int w = image.get_width(), h = image.get_height();
    const auto& px = image.pixels();
    auto area = [](const Texels& t) { return static_cast<long>(t.x1 - t.x0) * (t.y1 - t.y0); };
    auto keep = [&](const Texels& t) {
        const long a = area(t);
        if (a > area(largest)) largest = t;
        const int wide = t.x1 - t.x0, high = t.y1 - t.y0;
        if (wide > widest.x1 - widest.x0 || (wide == widest.x1 - widest.x0 && a > area(widest))) widest = t;
        if (high > tallest.y1 - tallest.y0 || (high == tallest.y1 - tallest.y0 && a > area(tallest))) tallest = t;
    };
    for (; row < h && budget > 0; ++row) {
        // A started row is finished even when it costs more than is left; the minimum keeps the
        // unsigned budget from wrapping.
        budget -= std::min(budget, static_cast<std::size_t>(w));
        const std::uint32_t* line = px.data() + static_cast<std::size_t>(row) * w;
        // Counts the opaque texels that end at this row in column x. The counts outlive the call,
        // so a scan can stop after a row and go on later.
        for (int x = 0; x < w; ++x) run[x] = (line[x] >> 24) == 0xFF ? run[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            // The stack holds columns whose runs rise towards its top. A column no taller than the
            // top closes that rectangle, which reaches left to just after the column beneath it.
            // For runs 2, 3, 1 and the closing 0, x = 2 closes one 1 wide and 3 high, then one 2
            // by 2, and x = 3 closes one 3 wide and 1 high.
            while (!stack.empty() && run[stack.back()] >= run[x]) {
                const int height = run[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (height > 0) keep({left, row + 1 - height, x, row + 1});
            }
            stack.push_back(x);
        }
    }
    if (row < h) return false;
    run = {};
    stack = {};
    return true;
}

HiddenQuads::Opaque HiddenQuads::Scan::result() const {
    Opaque o;
    for (const Texels& t : {largest, widest, tallest}) {
        if (t.empty() || std::find(o.rects, o.rects + o.count, t) != o.rects + o.count) continue;
        o.rects[o.count++] = t;
    }
    return o;
}

HiddenQuads::Opaque HiddenQuads::opaqueTexels(const BitmapData& image) {
    Scan scan;
    std::size_t unlimited = SIZE_MAX;
    if (scan.start(image)) scan.step(image, unlimited);
    return scan.result();
}

// The pointer leads into known_, whose elements stay put when others are inserted, and find sweeps
// before its walk begins. It is null while a scan is unfinished or when nothing opaque was found.
const HiddenQuads::Opaque* HiddenQuads::opaqueOf(const DrawBatch& b) {
    static const Opaque white{{{0, 0, 1, 1}}, 1};
    if (!b.texture) return &white;
    const BitmapData& image = *b.texture;
    Known& k = known_[image.id()];
    // A new entry's weak pointer counts as expired, so a first sight, a gone image and a changed
    // version all start over here.
    if (k.image.expired() || k.version != image.version()) {
        k.image = b.texture;
        k.version = image.version();
        k.scanning = k.scan.start(image);
        k.opaque = k.scanning ? Opaque{} : k.scan.result();
    }
    if (k.scanning && scanBudget_ > 0 && k.scan.step(image, scanBudget_)) {
        k.scanning = false;
        k.opaque = k.scan.result();
    }
    return k.opaque.count == 0 ? nullptr : &k.opaque;
}

void HiddenQuads::forgetGoneImages() {
    // Waits until the table has about doubled, to spread the cost: after a sweep that keeps 100
    // entries, the next happens at 264.
    if (known_.size() < 2 * knownAfterSweep_ + 64) return;
    for (auto it = known_.begin(); it != known_.end();) it = it->second.image.expired() ? known_.erase(it) : std::next(it);
    knownAfterSweep_ = known_.size();
}

// Needs a box that is not empty and lies in the target. For x from 70 up to 130, w0 is 1 and w1 is
// 2; first keeps bits 6 to 63, and last keeps bits 0 and 1, for pixels 128 and 129.
bool HiddenQuads::covered(int x0, int y0, int x1, int y1) const {
    const int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
    std::uint64_t first = ~std::uint64_t(0) << (x0 & 63);
    const std::uint64_t last = ~std::uint64_t(0) >> (63 - ((x1 - 1) & 63));
    const std::uint64_t* row = mask_.data() + static_cast<std::size_t>(y0) * words_;
    // Most quads are a word or two wide: those rows test without a loop.
    if (w0 == w1) {
        first &= last;
        for (int y = y0; y < y1; ++y, row += words_) {
            if ((row[w0] & first) != first) return false;
        }
        return true;
    }
    for (int y = y0; y < y1; ++y, row += words_) {
        if ((row[w0] & first) != first || (row[w1] & last) != last) return false;
        for (int w = w0 + 1; w < w1; ++w) {
            if (row[w] != ~std::uint64_t(0)) return false;
        }
    }
    return true;
}

void HiddenQuads::cover(int x0, int y0, int x1, int y1) {
    const int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
    const std::uint64_t first = ~std::uint64_t(0) << (x0 & 63), last = ~std::uint64_t(0) >> (63 - ((x1 - 1) & 63));
    for (int y = y0; y < y1; ++y) {
        std::uint64_t* row = mask_.data() + static_cast<std::size_t>(y) * words_;
        for (int w = w0; w <= w1; ++w) {
            std::uint64_t bits = ~std::uint64_t(0);
            if (w == w0) bits &= first;
            if (w == w1) bits &= last;
            row[w] |= bits;
        }
    }
}

const std::vector<std::uint8_t>& HiddenQuads::find(const DrawList& list) {
    const std::size_t quads = list.vertices.size() / 4;
    hidden_.assign(quads, 0);
    hiddenCount_ = 0;
    if (quads < MIN_QUADS || list.width <= 0 || list.height <= 0) return hidden_;
    if (static_cast<std::size_t>(list.width) * static_cast<std::size_t>(list.height) > MAX_TARGET_PIXELS) return hidden_;
    forgetGoneImages();
    scanBudget_ = SCAN_BUDGET;
    const int width = list.width, height = list.height;
    words_ = (width + 63) / 64;
    mask_.assign(static_cast<std::size_t>(words_) * height, 0);
    for (std::size_t i = list.batches.size(); i-- > 0;) {
        const DrawBatch& b = list.batches[i];
        if (b.view) {
            std::fill(mask_.begin(), mask_.end(), 0);
            continue;
        }
        if (b.count == 0 || b.shader) continue;
        int cx0 = 0, cy0 = 0, cx1 = width, cy1 = height;
        if (b.clipped) {
            cx0 = std::max(cx0, b.clip.x);
            cy0 = std::max(cy0, b.clip.y);
            cx1 = std::min(cx1, b.clip.x + b.clip.w);
            cy1 = std::min(cy1, b.clip.y + b.clip.h);
        }
        const bool occludes = b.blendMode == BlendMode::NORMAL && !b.hasOffsets && !(b.texture && b.texture->isDisposed());
        const Opaque* opaque = occludes ? opaqueOf(b) : nullptr;
        const int texW = b.texture ? b.texture->get_width() : 1, texH = b.texture ? b.texture->get_height() : 1;
        // Last quad first within the batch too, since later quads lie over earlier ones.
        for (std::size_t q = (b.first + b.count) / 4; q-- > b.first / 4;) {
            const DrawVertex* v = &list.vertices[q * 4];
            if (!finite(v[0]) || !finite(v[1]) || !finite(v[2]) || !finite(v[3])) continue;
            const double minX = std::min({v[0].x, v[1].x, v[2].x, v[3].x}), maxX = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
            const double minY = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), maxY = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
            // Every pixel it can reach, within the target and its clip.
            auto within = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); };
            // Clamped as doubles before the cast, since a far-off corner would not fit an int.
            // Rounding goes outwards: 3.2 to 5.1 gives pixels 3 to 5.
            const int x0 = within(std::floor(minX), cx0, cx1), x1 = within(std::ceil(maxX), cx0, cx1);
            const int y0 = within(std::floor(minY), cy0, cy1), y1 = within(std::ceil(maxY), cy0, cy1);
            if (x1 <= x0 || y1 <= y0 || covered(x0, y0, x1, y1)) {
                hidden_[q] = 1;
                ++hiddenCount_;
                continue;
            }
            if (!opaque || v[0].a != 1.0f || v[1].a != 1.0f || v[2].a != 1.0f || v[3].a != 1.0f) continue;
            if (minX < -FAR || maxX > FAR || minY < -FAR || maxY > FAR) continue;  // its pixels would not fit an int
            // An axis-aligned rectangle, its sides in order, each corner's
            // u set by its x and v by its y.
            bool rectangle = minX < maxX && minY < maxY;
            double uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
            for (int k = 0; k < 4 && rectangle; ++k) {
                const DrawVertex& p = v[k];
                const DrawVertex& n = v[(k + 1) % 4];
                const bool onX = p.x == minX || p.x == maxX, onY = p.y == minY || p.y == maxY;
                // Along a side exactly one coordinate may change; a diagonal step, as in corners
                // listed crosswise, changes both and is refused.
                rectangle = onX && onY && (p.x == n.x) != (p.y == n.y);
                (p.x == minX ? uLeft : uRight) = p.u;
                (p.y == minY ? vTop : vBottom) = p.v;
            }
            // The loop above kept the last value seen for each edge. A corner that disagrees means
            // a rotated or skewed texture, which two independent spans cannot describe.
            for (int k = 0; k < 4 && rectangle; ++k) {
                const DrawVertex& p = v[k];
                rectangle = p.u == float(p.x == minX ? uLeft : uRight) && p.v == float(p.y == minY ? vTop : vBottom);
            }
            if (!rectangle) continue;
            if (!b.texture) uLeft = uRight = vTop = vBottom = 0.5;  // the white texel
            // Past 0 to 1 the texel read depends on how the texture wraps, which the spans do not
            // model.
            if (b.texture && (std::min({uLeft, uRight, vTop, vBottom}) < 0 || std::max({uLeft, uRight, vTop, vBottom}) > 1)) continue;
            // Smooth sampling blends in the neighbouring texel once the sample is within half a
            // texel of the rectangle's edge, and that neighbour may be transparent.
            const double filter = b.smooth ? 0.5 : 0.0;
            for (int r = 0; r < opaque->count; ++r) {
                const Texels& t = opaque->rects[r];
                Span sx = opaqueSpan(minX, maxX, uLeft, uRight, texW, t.x0, t.x1, filter);
                Span sy = opaqueSpan(minY, maxY, vTop, vBottom, texH, t.y0, t.y1, filter);
                // Cut to the clip, which lies inside the target, so cover stays within the mask.
                sx = {std::max(sx.first, cx0), std::min(sx.end, cx1)};
                sy = {std::max(sy.first, cy0), std::min(sy.end, cy1)};
                if (sx.end > sx.first && sy.end > sy.first) cover(sx.first, sy.first, sx.end, sy.end);
            }
        }
    }
    return hidden_;
}

}  // namespace fw
