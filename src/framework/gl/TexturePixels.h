#pragma once
// A bitmap's pixels as a GL texture takes them: straight 0xAARRGGBB words
// become premultiplied R, G, B, A bytes, each colour channel c * a / 255
// rounded to nearest.

#include <cstddef>
#include <cstdint>

namespace fw {

class TexturePixels {
public:
    // Writes count * 4 bytes to rgba; an opaque bitmap's alpha reads as 255.
    static void premultipliedRgba(const std::uint32_t* argb, std::size_t count, bool opaque, unsigned char* rgba);
};

}  // namespace fw
