#pragma once
// Looking at a picture the program took of the pack's 320 x 180 stage:
// a stage pixel, how many stage pixels in a box are near a colour, and
// whether the title shows, whatever the window's scale.
//   EXPECT_GT(testsupport::PackPicture::count(*image, 0xd97062, {0, 100, 320, 180}), 20);
//   EXPECT_EQ(testsupport::PackPicture::titleMisses(*image), "");

#include "framework/display/BitmapData.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace testsupport {

// A box of stage pixels, the whole stage unless given.
struct PictureBox {
    int x0 = 0, y0 = 0, x1 = 320, y1 = 180;
};

class PackPicture {
public:
    using Box = PictureBox;

    static bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
        return true;
    }

    // The colour at a stage point, without alpha.
    static std::uint32_t pixel(const fw::BitmapData& image, double stageX, double stageY) {
        const int x = static_cast<int>(stageX / 320.0 * image.get_width());
        const int y = static_cast<int>(stageY / 180.0 * image.get_height());
        return static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff;
    }

    // The menu backdrop runs from 0x202840 at the top to 0x405070 at the bottom.
    static bool isMenuBackdrop(std::uint32_t rgb) {
        const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
        return r >= 0x18 && r <= 0x48 && g >= 0x20 && g <= 0x58 && b >= 0x38 && b <= 0x78 && b > r;
    }

    // What the title's picture lacks, empty when it shows the backdrop in
    // two corners and its four entries over it, one above the other beside
    // the cursor's places.
    static std::string titleMisses(const fw::BitmapData& image) {
        std::ostringstream out;
        for (const auto& [x, y] : {std::pair{20.0, 20.0}, std::pair{300.0, 160.0}})
            if (!isMenuBackdrop(pixel(image, x, y))) out << "no backdrop at " << x << "," << y << ": " << std::hex << pixel(image, x, y) << std::dec << "\n";
        for (double y : {127, 141, 155, 169})
            if (isMenuBackdrop(pixel(image, 170, y))) out << "no entry at " << y << "\n";
        return out.str();
    }

    static int count(const fw::BitmapData& image, std::uint32_t rgb, Box box = {}, int tolerance = 12) {
        const double sx = image.get_width() / 320.0, sy = image.get_height() / 180.0;
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const auto pixel = static_cast<std::uint32_t>(
                    image.getPixel(static_cast<int>((x + 0.5) * sx), static_cast<int>((y + 0.5) * sy)));
                if (near(pixel & 0xffffff, rgb, tolerance)) ++n;
            }
        return n;
    }
};

}  // namespace testsupport
