#include "framework/display/BitmapData.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "runtime/Trace.h"
#include "support/Reproducers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace bitmap_data_test {

using namespace fw;

namespace {

RectanglePtr R(double x, double y, double w, double h) { return std::make_shared<Rectangle>(x, y, w, h); }
PointPtr P(double x, double y) { return std::make_shared<Point>(x, y); }

// A 4×4 image whose pixel (x, y) is 0xAA0000xy-like: distinct everywhere.
BitmapDataPtr numbered(bool transparent = true) {
    auto bd = std::make_shared<BitmapData>(4, 4, transparent, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) bd->setPixel32(x, y, 0x80000000u | (std::uint32_t(x) << 16) | (std::uint32_t(y) << 8) | 0x11);
    return bd;
}

}  // namespace

TEST(BitmapDataTest, ConstructionAndPixelAccess) {
    struct Case {
        bool transparent;
        std::uint32_t fill, expect;
    } cases[] = {
        {true, 0xFFFFFFFF, 0xFFFFFFFF}, {true, 0, 0}, {true, 0x7F102030, 0x7F102030}, {false, 0x00000033, 0xFF000033}, {true, 0xFF888888, 0xFF888888},
    };
    for (const auto& c : cases) {
        BitmapData bd(3, 2, c.transparent, c.fill);
        EXPECT_EQ(bd.getPixel32(2, 1), c.expect) << std::hex << c.fill;
        EXPECT_EQ(bd.get_rect()->width, 3);
    }
    BitmapData d(70, 50, true, 0);
    // Straight alpha round-trips exactly, translucent colour included.
    d.setPixel32(1, 1, 0x01FF7F03);
    EXPECT_EQ(d.getPixel32(1, 1), 0x01FF7F03u);
    // setPixel keeps the alpha; outside writes are ignored.
    d.setPixel32(2, 2, 0x40112233);
    d.setPixel(2, 2, 0xAABBCC);
    EXPECT_EQ(d.getPixel32(2, 2), 0x40AABBCCu);
    EXPECT_EQ(d.getPixel(2, 2), 0xAABBCC);
    d.setPixel(5, 50, 0xFFFFFF);
    d.setPixel(-1, 0, 0xFFFFFF);
    EXPECT_EQ(d.getPixel32(5, 49), 0u);
    EXPECT_EQ(d.getPixel32(-1, 0), 0u);
    // An opaque image forces the alpha.
    BitmapData o(2, 2, false, 0);
    o.setPixel32(0, 0, 0x00123456);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF123456u);
}

TEST(BitmapDataTest, FillRectIsClipped) {
    BitmapData bd(4, 4, true, 0);
    bd.fillRect(R(2, -1, 10, 2), 0xFF00FF00);
    EXPECT_EQ(bd.getPixel32(2, 0), 0xFF00FF00u);
    EXPECT_EQ(bd.getPixel32(3, 0), 0xFF00FF00u);
    EXPECT_EQ(bd.getPixel32(1, 0), 0u);
    EXPECT_EQ(bd.getPixel32(2, 1), 0u);
}

TEST(BitmapDataTest, CopyPixelsReplacesAndClipsAtEveryEdge) {
    struct Case {
        RectanglePtr rect;
        PointPtr dest;
        int dx, dy;         // a destination pixel to check
        int sx, sy;         // the source pixel expected there, -1 for untouched
    } cases[] = {
        {R(0, 0, 4, 4), P(0, 0), 3, 3, 3, 3},
        {R(1, 1, 2, 2), P(0, 0), 0, 0, 1, 1},
        {R(1, 1, 2, 2), P(0, 0), 2, 2, -1, -1},
        {R(0, 0, 4, 4), P(2, 3), 3, 3, 1, 0},   // runs past the right and bottom
        {R(0, 0, 4, 4), P(-2, -1), 0, 0, 2, 1}, // starts before the left and top
        {R(-1, -1, 3, 3), P(0, 0), 1, 1, 0, 0}, // source rect starts outside the source
        {R(0, 0, 4, 4), P(9, 9), 3, 3, -1, -1},
    };
    auto src = numbered();
    for (const auto& c : cases) {
        BitmapData dst(4, 4, true, 0xFFFFFFFF);
        dst.copyPixels(src, c.rect, c.dest);
        std::uint32_t want = c.sx < 0 ? 0xFFFFFFFFu : src->getPixel32(c.sx, c.sy);
        EXPECT_EQ(dst.getPixel32(c.dx, c.dy), want) << c.rect->toString() << " to " << c.dest->toString();
    }
    // Replacing, not blending: translucent source pixels overwrite.
    BitmapData dst(4, 4, true, 0xFFFFFFFF);
    dst.copyPixels(src, R(0, 0, 1, 1), P(0, 0));
    EXPECT_EQ(dst.getPixel32(0, 0), src->getPixel32(0, 0));
}

TEST(BitmapDataTest, CopyPixelsNeverReadsPastTheSourceEdges) {
    // Cutting frames from a sheet smaller than its grid: what lies off the
    // sheet stays as it was, and nothing wraps into the next row or reads
    // past the last one.
    auto src = numbered();
    struct Case {
        RectanglePtr rect;
        int copiedW, copiedH;  // the part that lies on the source
    } cases[] = {
        {R(2, 1, 4, 4), 2, 3},
        {R(0, 3, 4, 4), 4, 1},
        {R(3, 3, 100, 100), 1, 1},
        {R(4, 0, 4, 4), 0, 0},
        {R(0, 4, 4, 4), 0, 0},
        {R(40, 40, 4, 4), 0, 0},
        {R(-8, -8, 4, 4), 0, 0},
    };
    for (const auto& c : cases) {
        BitmapData dst(4, 4, true, 0);
        dst.copyPixels(src, c.rect, P(0, 0));
        const int rx = static_cast<int>(c.rect->x), ry = static_cast<int>(c.rect->y);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool copied = x < c.copiedW && y < c.copiedH;
                EXPECT_EQ(dst.getPixel32(x, y), copied ? src->getPixel32(rx + x, ry + y) : 0u)
                    << c.rect->toString() << " at " << x << "," << y;
            }
        }
    }
}

TEST(BitmapDataTest, CopyPixelsForcesTheAlphaOfAnOpaqueSideAndCopiesOntoItself) {
    // The stored pixel an opaque source or destination leaves: alpha 255,
    // colour kept; between two transparent images the pixel as it was.
    struct Case {
        bool srcTransparent, dstTransparent;
        std::uint32_t expect;
    } cases[] = {
        {true, true, 0x40123456u}, {false, true, 0xFF123456u}, {true, false, 0xFF123456u}, {false, false, 0xFF123456u},
    };
    for (const auto& c : cases) {
        auto src = std::make_shared<BitmapData>(3, 2, c.srcTransparent, 0);
        // Written after making: an opaque image's pixels keep their stored alpha bits.
        src->mutablePixels().assign(6, 0x40123456u);
        BitmapData dst(5, 3, c.dstTransparent, 0x00000000);
        dst.copyPixels(src, src->get_rect(), P(1, 1));
        EXPECT_EQ(dst.mutablePixels()[1 * 5 + 2], c.expect) << c.srcTransparent << c.dstTransparent;
        EXPECT_EQ(dst.mutablePixels()[0], c.dstTransparent ? 0u : 0xFF000000u);
    }
    // Onto itself, overlapping: read as it was before the copy.
    auto bd = numbered();
    auto before = bd->clone();
    bd->copyPixels(bd, R(0, 0, 3, 3), P(1, 1));
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_EQ(bd->getPixel32(x, y), before->getPixel32(x - 1, y - 1)) << x << "," << y;
    EXPECT_EQ(bd->getPixel32(0, 0), before->getPixel32(0, 0));
}

TEST(BitmapDataTest, CopyPixelsWithAlphaMaskAndMerge) {
    auto src = std::make_shared<BitmapData>(2, 1, true, 0xFFFF0000);
    auto mask = std::make_shared<BitmapData>(2, 1, true, 0);
    mask->setPixel32(0, 0, 0xFF000000);
    mask->setPixel32(1, 0, 0x80000000);
    BitmapData dst(2, 1, true, 0xFF0000FF);
    dst.copyPixels(src, src->get_rect(), P(0, 0), mask, nullptr, true);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFFFF0000u);
    // Half red over opaque blue.
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF80007Fu);

    // Over a transparent pixel the source stays as it is.
    BitmapData clear(1, 1, true, 0);
    auto half = std::make_shared<BitmapData>(1, 1, true, 0x80FF8040);
    clear.copyPixels(half, half->get_rect(), P(0, 0), nullptr, nullptr, true);
    EXPECT_EQ(clear.getPixel32(0, 0), 0x80FF8040u);
}

TEST(BitmapDataTest, ScrollKeepsVacatedPixels) {
    auto bd = numbered();
    auto before = bd->clone();
    bd->scroll(-1, 0);
    EXPECT_EQ(bd->getPixel32(0, 2), before->getPixel32(1, 2));
    EXPECT_EQ(bd->getPixel32(2, 2), before->getPixel32(3, 2));
    EXPECT_EQ(bd->getPixel32(3, 2), before->getPixel32(3, 2));  // vacated column unchanged
}

TEST(BitmapDataTest, CloneIsIndependent) {
    auto bd = numbered();
    auto c = bd->clone();
    c->setPixel32(0, 0, 0);
    EXPECT_NE(bd->getPixel32(0, 0), 0u);
    EXPECT_EQ(c->getPixel32(1, 1), bd->getPixel32(1, 1));
}

TEST(BitmapDataTest, ThresholdAndCopyChannel) {
    auto src = std::make_shared<BitmapData>(3, 1, true, 0);
    src->setPixel32(0, 0, 0xFF00FF00);
    src->setPixel32(1, 0, 0x8000FF00);
    src->setPixel32(2, 0, 0xFFFF0000);
    BitmapData dst(3, 1, true, 0xFFFFFFFF);
    int n = dst.threshold(src, src->get_rect(), P(0, 0), "==", 0x0000FF00, 0xFF123456, 0x00FFFFFF, false);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF123456u);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF123456u);
    EXPECT_EQ(dst.getPixel32(2, 0), 0xFFFFFFFFu);
    BitmapData copy(3, 1, true, 0);
    copy.threshold(src, src->get_rect(), P(0, 0), "!=", 0xFFFF0000, 0x11111111, 0xFFFFFFFF, true);
    EXPECT_EQ(copy.getPixel32(2, 0), 0xFFFF0000u);
    EXPECT_EQ(copy.getPixel32(0, 0), 0x11111111u);

    BitmapData ch(3, 1, true, 0xFF112233);
    ch.copyChannel(src, src->get_rect(), P(0, 0), BitmapData::ALPHA, BitmapData::ALPHA);
    EXPECT_EQ(ch.getPixel32(1, 0), 0x80112233u);
    ch.copyChannel(src, src->get_rect(), P(0, 0), BitmapData::GREEN, BitmapData::RED);
    EXPECT_EQ(ch.getPixel32(0, 0), 0xFFFF2233u);
}

TEST(BitmapDataTest, ColorMatrixFilterReadsTheListAtUseTime) {
    auto list = std::make_shared<rt::Array>();
    for (double v : {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0}) list->push(v);
    auto filter = std::make_shared<ColorMatrixFilter>(list);
    auto src = std::make_shared<BitmapData>(1, 1, true, 0x80102030);
    BitmapData dst(1, 1, true, 0);
    dst.applyFilter(src, src->get_rect(), P(0, 0), filter);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x80102030u);
    // Later rewrite of the same list: red ten times plus 200, clamped.
    list->set(0, 10.0);
    list->set(4, 200.0);
    dst.applyFilter(src, src->get_rect(), P(0, 0), filter);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x80FF2030u);
}

TEST(BitmapDataTest, GetAndSetPixelsAreBigEndianArgb) {
    auto bd = numbered();
    auto bytes = bd->getPixels(R(1, 2, 2, 1));
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[3], 0x11);
    BitmapData other(2, 1, true, 0);
    other.setPixels(other.get_rect(), bytes);
    EXPECT_EQ(other.getPixel32(1, 0), bd->getPixel32(2, 2));
}

// A 16 x 8 PNG whose damaged chunks once asked for 2 GB, and headers that
// claim more pixels than an image may have: refused before any pixel memory
// is taken.
TEST(BitmapDataTest, DamagedOrHugePngIsRefusedBeforeAllocating) {
    auto image = BitmapData::fromPngBytes(testsupport::Reproducers::bytes("image-2GB-alloc.png"));
    if (image) {
        EXPECT_EQ(image->get_width(), 16);
        EXPECT_EQ(image->get_height(), 8);
    }
    auto png = std::make_shared<BitmapData>(2, 2, true, 0xFF102030)->encodePng();
    ASSERT_GT(png.size(), 24u);
    // Width and height sit big-endian at bytes 16 and 20, covered by the
    // header's CRC at 29; libpng checks the CRC, so a patched one is set too.
    auto withSize = [&](std::uint32_t w, std::uint32_t h) {
        auto bytes = png;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        std::uint32_t crc = 0xFFFFFFFFu;
        for (int i = 12; i < 29; ++i) {
            crc ^= bytes[i];
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        return bytes;
    };
    auto same = BitmapData::fromPngBytes(withSize(2, 2));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->getPixel32(1, 1), 0xFF102030u);
    rt::TraceCapture traces;
    EXPECT_EQ(BitmapData::fromPngBytes(withSize(100000, 100000)), nullptr);
    EXPECT_EQ(BitmapData::fromPngBytes(withSize(8193, 8192)), nullptr);
    ASSERT_FALSE(traces.texts().empty());
    EXPECT_NE(traces.texts().back().find("8193 x 8192 pixels refused"), std::string::npos) << traces.texts().back();
    // Truncated after the header: no image, no crash.
    auto cut = png;
    cut.resize(40);
    EXPECT_EQ(BitmapData::fromPngBytes(cut), nullptr);
}

// A file of 261 KB describes 8192 x 8192 pixels: inside the pixel limit, but
// 256 MB once decoded. It is refused from its header, naming the file, and
// damaged pictures name theirs too.
TEST(BitmapDataTest, APictureOverTheDecodedLimitOrDamagedIsRefusedNamingItsFile) {
    rt::TraceCapture traces;
    EXPECT_EQ(BitmapData::fromPngBytes(testsupport::Reproducers::bytes("png-8192x8192-bomb.png"), "bomb.png"), nullptr);
    ASSERT_FALSE(traces.texts().empty());
    EXPECT_NE(traces.texts().back().find("bomb.png: PNG image of 8192 x 8192 pixels refused: 256 MB decoded, more than the 64 MB"),
              std::string::npos)
        << traces.texts().back();
    EXPECT_EQ(BitmapData::decodedBytesHeld(), 0u);

    auto png = std::make_shared<BitmapData>(3, 2, true, 0xFF102030)->encodePng();
    auto badCrc = png;
    badCrc[29] ^= 0xFF;  // the header's checksum
    auto cut = png;
    cut.resize(png.size() - 20);
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* expected;
    } cases[] = {{badCrc, "bad.png: PNG image unreadable: IHDR: CRC error"},
                 {cut, "bad.png: PNG image unreadable:"},
                 {{1, 2, 3}, "bad.png: no PNG or JPEG image"},
                 // Another format the image library reads: a 21-byte PNM
                 // header of 18 x 888888 pixels and no pixels.
                 {testsupport::Reproducers::bytes("image-pnm-header-16M-pixels.png"), "bad.png: no PNG or JPEG image"},
                 {{}, "bad.png: empty"}};
    for (const auto& c : cases) {
        traces.clear();
        EXPECT_EQ(BitmapData::fromPngBytes(c.bytes, "bad.png"), nullptr) << c.expected;
        ASSERT_FALSE(traces.texts().empty()) << c.expected;
        EXPECT_NE(traces.texts().back().find(c.expected), std::string::npos) << traces.texts().back();
    }
}

// Decoded pictures count towards the total held until their pixels go.
TEST(BitmapDataTest, DecodedPicturesCountWhileTheyHoldTheirPixels) {
    const std::uint64_t before = BitmapData::decodedBytesHeld();
    auto png = std::make_shared<BitmapData>(30, 20, true, 0xFF102030)->encodePng();
    auto a = BitmapData::fromPngBytes(png, "a.png");
    auto b = BitmapData::fromPngBytes(png, "b.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getPixel32(29, 19), 0xFF102030u);
    EXPECT_EQ(BitmapData::decodedBytesHeld(), before + 2 * 30 * 20 * 4);
    auto copy = a->clone();  // made by the engine, not decoded
    EXPECT_EQ(BitmapData::decodedBytesHeld(), before + 2 * 30 * 20 * 4);
    a->dispose();
    EXPECT_EQ(BitmapData::decodedBytesHeld(), before + 30 * 20 * 4);
    b.reset();
    EXPECT_EQ(BitmapData::decodedBytesHeld(), before);
    EXPECT_TRUE(BitmapData::fitsPixelLimit(8192, 8192));
    EXPECT_FALSE(BitmapData::fitsPixelLimit(8193, 8192));
    EXPECT_FALSE(BitmapData::fitsPixelLimit(1ull << 40, 1ull << 40));
    EXPECT_FALSE(BitmapData::fitsPixelLimit(0, 5));
}

TEST(BitmapDataTest, PngRoundTripAndDispose) {
    auto bd = numbered();
    bd->setPixel32(0, 0, 0x00000000);
    bd->setPixel32(1, 0, 0x01FFFFFF);
    auto png = bd->encodePng();
    ASSERT_FALSE(png.empty());
    auto back = BitmapData::fromPngBytes(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_width(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(back->getPixel32(x, y), bd->getPixel32(x, y)) << x << "," << y;
    EXPECT_EQ(BitmapData::fromPngBytes({1, 2, 3}), nullptr);

    auto v = back->version();
    back->dispose();
    EXPECT_FALSE(back->get_readable());
    EXPECT_GT(back->version(), v);
    EXPECT_EQ(back->getPixel32(0, 0), 0u);
    back->setPixel32(0, 0, 1);  // no crash, no effect
}

}  // namespace bitmap_data_test
