/*
 * Checks a search that flags, for each quad of a draw list, whether it can be left out because it
 * is off the target, outside its clip or covered by a later opaque quad. List builds the input and
 * hands back quad numbers, which index the flags that find() returns. A table of cases names the
 * quads expected hidden and shown; separate tests cover size limits, far coordinates, the opaque
 * rectangles of an image and scans spread over several calls. Order matters throughout: a quad
 * added later lies on top.
 */
#include "framework/render/HiddenQuads.h"

#include "framework/display/BlendMode.h"
#include "framework/display/DisplayObjectShader.h"
#include "framework/display/OpenGLView.h"
#include "framework/geom/Rectangle.h"
#include "framework/render/DrawList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hidden_quads_test {

using namespace fw;

namespace {

constexpr int W = 100, H = 80, SIZE = 32;

// A sprite image like the bunny mark's: opaque but for its top left corner.
BitmapDataPtr cornered() {
    auto img = std::make_shared<BitmapData>(SIZE, SIZE, true, 0xFF8040A0);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Row 0 loses texels 0 to 5, and (3, 3) is the first opaque one on the diagonal. From
            // there to the far corner is 29 * 29 = 841 texels, a little more than the 32 * 26 =
            // 832 from row 6 down or from column 6 on.
            if (x + y < 6) img->setPixel32(x, y, 0);
        }
    }
    return img;
}

BitmapDataPtr opaqueImage() { return std::make_shared<BitmapData>(SIZE, SIZE, false, 0xFF336699); }

// A draw list that the search examines: quads enough, the first of them
// off the target, under everything a case adds.
struct List {
    DrawList list;
    List() {
        list.width = W;
        list.height = H;
        list.setState(nullptr, false, false, BlendMode::NORMAL, nullptr);
        // The filler at -100 to -96 is flagged as off the target, so it counts in lastHidden() and
        // takes the first MIN_QUADS flags.
        for (std::size_t i = 0; i < HiddenQuads::MIN_QUADS; ++i) quad(-100, -100, 4, 4);
    }
    // An image's quad at (x, y), w by h, its coordinates from u0 v0 to u1 v1.
    std::size_t quad(float x, float y, float w, float h, float alpha = 1, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        auto at = [&](float px, float py, float u, float v) { return DrawVertex{px, py, u, v, alpha, alpha, alpha, alpha}; };
        // Corners go round from the top left, with the texture coordinates following the same
        // corners. Four vertices make a quad, so the vertex count gives its number.
        list.addQuad(at(x, y, u0, v0), at(x + w, y, u1, v0), at(x + w, y + h, u1, v1), at(x, y + h, u0, v1));
        return list.vertices.size() / 4 - 1;
    }
    void state(const BitmapDataPtr& image, int blend = BlendMode::NORMAL, bool smooth = false, const ClipRect* clip = nullptr,
               const DisplayObjectShaderPtr& shader = nullptr) {
        list.setState(image, smooth, false, blend, clip, shader);
    }
};

struct Case {
    std::string name;
    // Adds the quads; returns those to be hidden and those to be shown.
    std::function<void(List&, std::vector<std::size_t>& hidden, std::vector<std::size_t>& shown)> build;
};

}  // namespace

TEST(HiddenQuadsTest, LeavesOutExactlyWhatLaterOpaqueQuadsCover) {
    auto image = cornered();
    const std::vector<Case> cases = {
        {"under an opaque sprite at the same place",
         [&](List& l, auto& hidden, auto& shown) {
             l.state(opaqueImage());
             hidden.push_back(l.quad(10, 10, SIZE, SIZE));
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
         }},
        {"under a half-transparent one",
         [&](List& l, auto&, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
             shown.push_back(l.quad(10, 10, SIZE, SIZE, 0.99f));
         }},
        {"under an additive one, another batch of the same image",
         [&](List& l, auto&, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
             l.state(opaqueImage(), BlendMode::ADD);
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
         }},
        {"under one with colour offsets",
         [&](List& l, auto&, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
             l.state(opaqueImage());
             l.quad(10, 10, SIZE, SIZE);
             // The flag belongs to the batch, so it is set once the upper quad is in the last one.
             l.list.batches.back().hasOffsets = true;
             shown.push_back(l.list.vertices.size() / 4 - 1);
         }},
        {"an object shader's quads neither hide nor are hidden",
         [&](List& l, auto&, auto& shown) {
             auto shader = std::make_shared<DisplayObjectShader>();
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
             l.state(opaqueImage(), BlendMode::NORMAL, false, nullptr, shader);
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
             // At (50, 10) the roles are swapped: the shader's quad lies under an ordinary opaque
             // one and must still be drawn.
             shown.push_back(l.quad(50, 10, SIZE, SIZE));
             l.state(opaqueImage());
             l.quad(50, 10, SIZE, SIZE);
         }},
        {"a GL view between reads what lies under it",
         [&](List& l, auto&, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
             l.list.addView(std::make_shared<OpenGLView>());
             l.state(opaqueImage(), BlendMode::SCREEN);
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
         }},
        {"off the target or outside its clip, whatever lies above",
         [&](List& l, auto& hidden, auto& shown) {
             l.state(opaqueImage(), BlendMode::ADD);
             // Columns run from 0 to W - 1, so a quad starting at W touches none, and one ending
             // at 0 stops short of the first. Ending at 0.5 reaches the centre of pixel (0, 0),
             // which is enough to keep it. ADD stops these quads from covering each other.
             hidden.push_back(l.quad(W, 0, 10, 10));
             hidden.push_back(l.quad(-10, -10, 10, 10));
             shown.push_back(l.quad(-10, -10, 10.5f, 10.5f));
             const ClipRect clip{50, 50, 20, 20};
             l.state(opaqueImage(), BlendMode::ADD, false, &clip);
             hidden.push_back(l.quad(10, 10, 20, 20));
             shown.push_back(l.quad(60, 60, 20, 20));
         }},
        {"a clipped sprite covers only inside its clip",
         [&](List& l, auto& hidden, auto& shown) {
             l.state(opaqueImage());
             // The later quad spans 10 to 52 but its clip ends at 40: pixels 20 to 29 are covered,
             // pixels 40 to 49 are not.
             hidden.push_back(l.quad(20, 20, 10, 10));
             shown.push_back(l.quad(40, 20, 10, 10));
             const ClipRect clip{0, 0, 40, 80};
             l.state(opaqueImage(), BlendMode::NORMAL, false, &clip);
             shown.push_back(l.quad(10, 10, SIZE + 10, SIZE));
         }},
        {"a transparent corner covers nothing, the rest does",
         [&](List& l, auto& hidden, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, 1, 1));
             shown.push_back(l.quad(11, 13, 1, 1));  // texel (1, 3): x + y < 6
             shown.push_back(l.quad(12, 14, 1, 1));  // texel (2, 4): opaque, in none of the three
             hidden.push_back(l.quad(12, 16, 1, 1));  // texel (2, 6): in the widest
             // With the image at (10, 10), this quad and the next are its texels from column 6 on
             // and from row 6 down, each filling one opaque rectangle exactly.
             hidden.push_back(l.quad(16, 10, 26, 32));
             hidden.push_back(l.quad(10, 16, 32, 26));
             l.state(image);
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
         }},
        {"smoothing keeps half a texel from the edges",
         [&](List& l, auto& hidden, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, SIZE, 1));
             // At one pixel per texel the smoothed quad can be relied on only from 10.5 to 41.5,
             // because sampling nearer the edge may blend in what lies beyond. The strip at 10
             // sticks out of that range; 11 to 41 fits.
             hidden.push_back(l.quad(11, 11, SIZE - 2, SIZE - 2));
             l.state(opaqueImage(), BlendMode::NORMAL, true);
             shown.push_back(l.quad(10, 10, SIZE, SIZE));
         }},
        {"between pixels, only pixels whose centres it covers",
         [&](List& l, auto& hidden, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, 1, 1));
             // The cover runs from 10.6 to 42.6. Pixel 10 has its centre at 10.5 and is missed;
             // pixels 11 to 41 have theirs at 11.5 to 41.5 and are covered.
             hidden.push_back(l.quad(11, 11, SIZE - 1, SIZE - 1));
             l.state(opaqueImage());
             shown.push_back(l.quad(10.6f, 10.6f, SIZE, SIZE));
         }},
        {"a part of the image, scaled: the pixels that sample the opaque texels",
         [&](List& l, auto& hidden, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(10, 10, 12, 12));
             shown.push_back(l.quad(12, 12, 60, 60));
             // This pixel is 23 and 30 pixels into the image, so 23 / 8 = 2 and 30 / 8 = 3, and 2
             // + 3 < 6 is transparent.
             shown.push_back(l.quad(33, 40, 1, 1));  // texel (2, 3)
             hidden.push_back(l.quad(34, 34, 40, 40));
             // Texels 0 to 8 of the cornered image, 8 pixels each: the largest
             // opaque rectangle starts at texel (3, 3), pixel 34.
             l.state(image);
             shown.push_back(l.quad(10, 10, 64, 64, 1, 0, 0, 0.25f, 0.25f));
         }},
        {"rotated or with coordinates across its axes, it covers nothing",
         [&](List& l, auto&, auto& shown) {
             l.state(opaqueImage());
             shown.push_back(l.quad(20, 20, 10, 10));
             shown.push_back(l.quad(50, 20, 10, 10));
             auto at = [](float x, float y, float u, float v) { return DrawVertex{x, y, u, v, 1, 1, 1, 1}; };
             // A diamond around (25, 25) that fully contains the quad at 20 to 30, yet a turned
             // quad does not count as cover.
             l.list.addQuad(at(25, 0, 0, 0), at(50, 25, 1, 0), at(25, 50, 1, 1), at(0, 25, 0, 1));
             shown.push_back(l.list.vertices.size() / 4 - 1);
             // This one is upright, but v runs along x and u along y, so it does not count as
             // cover for the quad at (50, 20) either.
             l.list.addQuad(at(40, 10, 0, 0), at(70, 10, 0, 1), at(70, 40, 1, 1), at(40, 40, 1, 0));
             shown.push_back(l.list.vertices.size() / 4 - 1);
         }},
        {"a solid fill covers like an opaque image",
         [&](List& l, auto& hidden, auto& shown) {
             l.state(image);
             hidden.push_back(l.quad(0, 0, SIZE, SIZE));
             shown.push_back(l.quad(0, 0, W, H));
             l.state(nullptr);
             // One column short of W, so column 99 of the image under it still shows.
             l.quad(0, 0, W - 1, H);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List l;
        std::vector<std::size_t> hidden, shown;
        c.build(l, hidden, shown);
        HiddenQuads search;
        const auto& flags = search.find(l.list);
        ASSERT_EQ(flags.size(), l.list.vertices.size() / 4);
        for (std::size_t q : hidden) EXPECT_TRUE(flags[q]) << "quad " << q - HiddenQuads::MIN_QUADS << " is drawn";
        for (std::size_t q : shown) EXPECT_FALSE(flags[q]) << "quad " << q - HiddenQuads::MIN_QUADS << " is left out";
        // The count also catches a quad named in neither list that was flagged by mistake, such as
        // the topmost one of some cases.
        EXPECT_EQ(search.lastHidden(), HiddenQuads::MIN_QUADS + hidden.size()) << "the filler off the target and the hidden";
    }
}

TEST(HiddenQuadsTest, ShortListsAndHugeTargetsAreNotExamined) {
    HiddenQuads search;
    List examined;
    EXPECT_EQ(search.find(examined.list), std::vector<std::uint8_t>(HiddenQuads::MIN_QUADS, 1)) << "all off the target";
    DrawList shortList;
    shortList.width = W;
    shortList.height = H;
    shortList.setState(nullptr, false, false, BlendMode::NORMAL, nullptr);
    const DrawVertex v{-50, -50, 0, 0, 1, 1, 1, 1};
    // One quad fewer than the threshold: the list is off the target, yet nothing is flagged.
    for (std::size_t i = 0; i + 1 < HiddenQuads::MIN_QUADS; ++i) shortList.addQuad(v, v, v, v);
    EXPECT_EQ(search.find(shortList), std::vector<std::uint8_t>(HiddenQuads::MIN_QUADS - 1, 0));
    EXPECT_EQ(search.lastHidden(), 0u);
    List huge;
    // The same filler is flagged on the small target, so all zeros show that the search was
    // skipped.
    huge.list.width = 4096;
    huge.list.height = 4096;
    EXPECT_EQ(search.find(huge.list), std::vector<std::uint8_t>(HiddenQuads::MIN_QUADS, 0));
}

TEST(HiddenQuadsTest, FarAwayCornersAreNoFault) {
    List l;
    l.state(nullptr);
    const std::size_t under = l.quad(10, 10, 5, 5);
    // It spans the whole target, but its corners lie far outside what an int can hold, where
    // converting a float is undefined. It is kept and covers nothing, while the quad starting at
    // 1e30 is still known to be off the target.
    const std::size_t far = l.quad(-1e30f, -1e30f, 2e30f, 2e30f);
    const std::size_t beyond = l.quad(1e30f, 5, 1e30f, 5);
    HiddenQuads search;
    const auto& flags = search.find(l.list);
    EXPECT_FALSE(flags[under]) << "a far occluder is not measured";
    EXPECT_FALSE(flags[far]);
    EXPECT_TRUE(flags[beyond]);
}

TEST(HiddenQuadsTest, OpaqueTexelsOfImages) {
    using Texels = HiddenQuads::Texels;
    auto rects = [](const BitmapDataPtr& image) {
        auto o = HiddenQuads::opaqueTexels(*image);
        return std::vector<Texels>(o.rects, o.rects + o.count);
    };
    EXPECT_EQ(rects(opaqueImage()), (std::vector<Texels>{{0, 0, SIZE, SIZE}}));
    // Largest, widest, tallest.
    EXPECT_EQ(rects(cornered()), (std::vector<Texels>{{3, 3, SIZE, SIZE}, {0, 6, SIZE, SIZE}, {6, 0, SIZE, SIZE}}));
    EXPECT_TRUE(rects(std::make_shared<BitmapData>(8, 8, true, 0xFE000000)).empty()) << "nearly opaque is not opaque";
    auto ring = std::make_shared<BitmapData>(8, 8, true, 0xFF000000);
    ring->fillRect(std::make_shared<Rectangle>(2, 2, 4, 4), 0);
    // Texels hold left, top, right and bottom, the last two exclusive. The 2 wide ring gives its
    // top band and its left band; the largest is one of these, and no rectangle is listed twice.
    EXPECT_EQ(rects(ring), (std::vector<Texels>{{0, 0, 8, 2}, {0, 0, 2, 8}}));
    auto gone = opaqueImage();
    gone->dispose();
    EXPECT_TRUE(rects(gone).empty());
}

// A large image is scanned a budget at a time: it covers nothing until its
// scan is done, and then what its opaque part reaches.
TEST(HiddenQuadsTest, LargeImagesAreScannedOverSeveralFrames) {
    const int side = 512;
    auto big = std::make_shared<BitmapData>(side, side, true, 0xFF204060);
    big->setPixel32(0, 0, 0);
    List l;
    l.state(opaqueImage());
    const std::size_t under = l.quad(20, 20, 10, 10);
    l.state(big);
    // The coordinates cut out W by H texels, so pixel and texel numbers agree and (0, 0) is the
    // one transparent pixel.
    l.quad(0, 0, W, H, 1, 0, 0, float(W) / side, float(H) / side);
    HiddenQuads search;
    // Rounded up: 512 * 512 = 262144 texels divided by the budget, a started budget counting as a
    // whole frame. The same search object serves each call, since it carries the scan's progress
    // from one to the next.
    const std::size_t frames = (std::size_t(side) * side + HiddenQuads::SCAN_BUDGET - 1) / HiddenQuads::SCAN_BUDGET;
    for (std::size_t frame = 1; frame < frames; ++frame) EXPECT_FALSE(search.find(l.list)[under]) << "frame " << frame;
    EXPECT_TRUE(search.find(l.list)[under]) << "frame " << frames;
    // This texel lies under the middle of the quad at 20 to 30, so the finished scan's result no
    // longer holds.
    big->setPixel32(25, 25, 0);
    EXPECT_FALSE(search.find(l.list)[under]) << "a changed image is scanned again";
}

}  // namespace hidden_quads_test
