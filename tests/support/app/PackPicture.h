#pragma once
// Looking at a picture the program took of the pack's 320 x 180 stage:
// how many stage pixels in a box are near a colour, whatever the window's
// scale.
//   EXPECT_GT(testsupport::PackPicture::count(*image, 0xd97062, {0, 100, 320, 180}), 20);

#include "framework/display/BitmapData.h"

#include <cstdint>
#include <cstdlib>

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
