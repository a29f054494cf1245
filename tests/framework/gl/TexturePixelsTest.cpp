/*
 * Checks the conversion of 0xAARRGGBB words into R, G, B, A bytes with the colours multiplied by
 * alpha, comparing it with simple integer arithmetic over every pair of colour and alpha, and then
 * with the flag for opaque images set.
 */
#include "framework/gl/TexturePixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace texture_pixels_test {

namespace {

// Adding 127 before dividing rounds to nearest: 3 under alpha 128 is 384 / 255, about 1.51, and
// gives 2 where plain division would give 1.
std::uint8_t rounded(std::uint32_t c, std::uint32_t a) { return static_cast<std::uint8_t>((c * a + 127) / 255); }

}  // namespace

TEST(TexturePixelsTest, EveryChannelAndAlphaPairPremultipliesRoundedToNearest) {
    // Every colour value under every alpha, in each of the three channels,
    // with other values beside it so a carry between channels would show.
    std::vector<std::uint32_t> argb;
    // For each alpha, c, 255 - c and c ^ 0xA5 each run through all 256 values.
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c < 256; ++c) argb.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0xA5));
    std::vector<unsigned char> rgba(argb.size() * 4);
    fw::TexturePixels::premultipliedRgba(argb.data(), argb.size(), false, rgba.data());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t p = argb[i], a = p >> 24;
        ASSERT_EQ(rgba[i * 4], rounded((p >> 16) & 0xFF, a)) << std::hex << p;
        ASSERT_EQ(rgba[i * 4 + 1], rounded((p >> 8) & 0xFF, a)) << std::hex << p;
        ASSERT_EQ(rgba[i * 4 + 2], rounded(p & 0xFF, a)) << std::hex << p;
        ASSERT_EQ(rgba[i * 4 + 3], a) << std::hex << p;
    }
}

TEST(TexturePixelsTest, AnOpaqueImageReadsAsFullAlphaWhateverItsStoredAlpha) {
    // Multiplied by its stored alpha of 0, the first pixel would come out black.
    const std::vector<std::uint32_t> argb = {0x00123456u, 0x80FF0080u, 0xFF010203u};
    std::vector<unsigned char> rgba(argb.size() * 4);
    fw::TexturePixels::premultipliedRgba(argb.data(), argb.size(), true, rgba.data());
    EXPECT_EQ(rgba, (std::vector<unsigned char>{0x12, 0x34, 0x56, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x01, 0x02, 0x03, 0xFF}));
}

}  // namespace texture_pixels_test
