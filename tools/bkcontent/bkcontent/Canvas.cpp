/*
 * Keeps a picture as one row-major array of 0xAARRGGBB values and writes it as a PNG. The shape
 * calls convert scale 1 coordinates to pixels through px() and clip to the picture, while pixel(),
 * at() and copy() work in pixels directly. Colours replace what is there; nothing is blended.
 */
#include "bkcontent/Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bkcontent {

// A side never drops below one pixel. The pixel array is sized from width_ and height_, which must
// stay declared before it.
Canvas::Canvas(double width, double height, double scale)
    : width_(std::max(1, static_cast<int>(std::lround(width * scale)))),
      height_(std::max(1, static_cast<int>(std::lround(height * scale)))), scale_(scale),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u) {}

int Canvas::px(double v) const { return static_cast<int>(std::lround(v * scale_)); }

void Canvas::pixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = argb;
}

std::uint32_t Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Canvas::fill(double x, double y, double w, double h, std::uint32_t argb) {
    // The far edge is rounded from the sum, not from the size, so neighbours meet without a gap:
    // at scale 1.5, 0 to 3 ends at pixel 5, where 3 to 6 begins.
    const int x0 = px(x), y0 = px(y), x1 = px(x + w), y1 = px(y + h);
    for (int j = std::max(0, y0); j < std::min(height_, y1); ++j)
        for (int i = std::max(0, x0); i < std::min(width_, x1); ++i) pixel(i, j, argb);
}

void Canvas::fillAll(std::uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

void Canvas::gradient(double x, double y, double w, double h, std::uint32_t top, std::uint32_t bottom) {
    const int x0 = px(x), y0 = px(y), x1 = px(x + w), y1 = px(y + h);
    // One less than the row count, so the last row reaches the bottom colour: three rows give 0,
    // 0.5 and 1. The minimum avoids dividing by zero.
    const int span = std::max(1, y1 - y0 - 1);
    for (int j = std::max(0, y0); j < std::min(height_, y1); ++j) {
        const double t = static_cast<double>(j - y0) / span;
        std::uint32_t c = 0;
        for (int shift = 0; shift <= 24; shift += 8) {
            const double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
            c |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
        }
        for (int i = std::max(0, x0); i < std::min(width_, x1); ++i) pixel(i, j, c);
    }
}

void Canvas::copy(const Canvas& from, int sx, int sy, int w, int h, int dx, int dy) {
    // Source pixels outside the other canvas read as 0 and overwrite the target with transparency.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixel(dx + i, dy + j, from.at(sx + i, sy + j));
}

std::uint32_t Canvas::shade(std::uint32_t argb, double f) {
    // Alpha is kept; only the three colour channels are scaled.
    std::uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double v = std::clamp(((argb >> shift) & 0xFF) * f, 0.0, 255.0);
        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

void Canvas::savePng(const std::string& path) const {
    std::vector<std::uint8_t> rgba(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const std::uint32_t c = pixels_[i];
        // The PNG writer wants the bytes in the order red, green, blue, alpha, whatever the
        // machine's byte order.
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(c >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(c >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(c);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(c >> 24);
    }
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4))
        throw std::runtime_error("cannot write " + path);
}

}  // namespace bkcontent
