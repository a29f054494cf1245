#include "framework/gl/TexturePixels.h"

#include <bit>
#include <cstring>

namespace fw {

namespace {
// (c * a + 127) / 255 for c, a in [0, 255] without a division, so that the
// loop vectorises: (x + (x >> 8)) >> 8 with x = c * a + 128 is the same for
// every such pair. Red and blue go through together, 16 bits apart.
inline std::uint32_t scaledPair(std::uint32_t pair, std::uint32_t a) {
    const std::uint32_t x = pair * a + 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
inline std::uint32_t scaled(std::uint32_t c, std::uint32_t a) {
    const std::uint32_t x = c * a + 128;
    return (x + (x >> 8)) >> 8;
}
}  // namespace

void TexturePixels::premultipliedRgba(const std::uint32_t* argb, std::size_t count, bool opaque, unsigned char* rgba) {
    const std::uint32_t forced = opaque ? 0xFF000000u : 0u;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = argb[i] | forced;
        const std::uint32_t a = p >> 24;
        const std::uint32_t rb = scaledPair(p & 0x00FF00FFu, a);  // red << 16 | blue
        const std::uint32_t g = scaled((p >> 8) & 0xFF, a);
        if constexpr (std::endian::native == std::endian::little) {
            const std::uint32_t word = (rb >> 16) | (g << 8) | ((rb & 0xFF) << 16) | (a << 24);
            std::memcpy(rgba + i * 4, &word, 4);
        } else {
            rgba[i * 4] = static_cast<unsigned char>(rb >> 16);
            rgba[i * 4 + 1] = static_cast<unsigned char>(g);
            rgba[i * 4 + 2] = static_cast<unsigned char>(rb);
            rgba[i * 4 + 3] = static_cast<unsigned char>(a);
        }
    }
}

}  // namespace fw
