/*
 * Bakes one font into per-size atlases and lays out characters from them. The font file is read
 * once, and forSize keeps an atlas for each size asked for; glyph then turns a character into a
 * screen and texture rectangle while moving the caller's pen.
 */
#include "framework/text/GlyphAtlas.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace fw {

namespace {
const std::vector<unsigned char>& fontBytes() {
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream in(GlyphAtlas::defaultFontPath(), std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}
}  // namespace

std::shared_ptr<GlyphAtlas> GlyphAtlas::forSize(int pixelSize) {
    static std::map<int, std::shared_ptr<GlyphAtlas>> cache;
    // Sizes below 1 share the atlas of size 1.
    pixelSize = std::max(pixelSize, 1);
    auto it = cache.find(pixelSize);
    if (it != cache.end()) return it->second;
    const auto& ttf = fontBytes();
    std::shared_ptr<GlyphAtlas> atlas;
    stbtt_fontinfo info;
    if (!ttf.empty() && stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        // The side doubles until it holds twelve glyph heights: size 12 needs 144, so 64 grows to
        // 256.
        int side = 64;
        while (side < pixelSize * 12) side *= 2;
        std::vector<unsigned char> coverage(static_cast<std::size_t>(side) * side);
        stbtt_bakedchar baked[96];
        if (stbtt_BakeFontBitmap(ttf.data(), 0, float(pixelSize), coverage.data(), side, side, 32, 96, baked) != 0) {
            atlas = std::make_shared<GlyphAtlas>();
            atlas->image_ = std::make_shared<BitmapData>(side, side, true, 0);
            auto& px = atlas->image_->mutablePixels();
            // Coverage 0x80 becomes 0x80FFFFFF.
            for (std::size_t i = 0; i < px.size(); ++i) px[i] = (std::uint32_t(coverage[i]) << 24) | 0xFFFFFF;
            for (int i = 0; i < 96; ++i) {
                atlas->chars_[static_cast<std::size_t>(i)] = {baked[i].x0, baked[i].y0, baked[i].x1, baked[i].y1, baked[i].xoff, baked[i].yoff, baked[i].xadvance};
            }
            int asc = 0, desc = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
            float scale = stbtt_ScaleForPixelHeight(&info, float(pixelSize));
            atlas->ascent_ = asc * scale;
            // The descent is negative below the baseline, so subtracting it adds to the height.
            atlas->lineHeight_ = (asc - desc + gap) * scale;
        }
    }
    // A failure is cached as null too, so that size is not tried again.
    cache[pixelSize] = atlas;
    return atlas;
}

bool GlyphAtlas::glyph(char c, float& penX, Quad& out) const {
    // 'A' (65) lands in slot 33. Each byte of a multi-byte character falls outside the range and
    // moves the pen by one space.
    int i = static_cast<unsigned char>(c) - 32;
    if (i < 0 || i >= 96) i = 0;
    const Baked& b = chars_[static_cast<std::size_t>(i)];
    float iw = 1.0f / image_->get_width(), ih = 1.0f / image_->get_height();
    out = {penX + b.xoff, b.yoff, penX + b.xoff + (b.x1 - b.x0), b.yoff + (b.y1 - b.y0), b.x0 * iw, b.y0 * ih, b.x1 * iw, b.y1 * ih};
    penX += b.xadvance;
    return i != 0;  // slot 0 is the space
}

}  // namespace fw
