#pragma once
// A plain RGBA picture the tool draws into at a scale: drawing calls take
// coordinates at scale 1 and cover the scaled pixels, so one drawing gives
// every asset scale.

#include <cstdint>
#include <string>
#include <vector>

namespace bkcontent {

class Canvas {
public:
    // Size at scale 1; the pixel size is each side times the scale, rounded.
    Canvas(double width, double height, double scale);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }

    // Colours are 0xAARRGGBB.
    void fill(double x, double y, double w, double h, std::uint32_t argb);
    void fillAll(std::uint32_t argb);
    // A vertical gradient over the rectangle.
    void gradient(double x, double y, double w, double h, std::uint32_t top, std::uint32_t bottom);
    void pixel(int px, int py, std::uint32_t argb);
    std::uint32_t at(int px, int py) const;
    // Copies a rectangle of pixels (pixel units) from another canvas.
    void copy(const Canvas& from, int sx, int sy, int w, int h, int dx, int dy);

    // Raises std::runtime_error naming the path when it cannot be written.
    void savePng(const std::string& path) const;

    static std::uint32_t opaque(std::uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }
    // Each channel times f (0 to 2), clamped.
    static std::uint32_t shade(std::uint32_t argb, double f);

private:
    int px(double v) const;
    int width_, height_;
    double scale_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace bkcontent
