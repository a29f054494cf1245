// The 3 x 3 grid of a repeating or self-scrolling background: placement,
// parallax, self-scroll steps, wrapping, stop and start.

#include "com/tessary/models/scene/ScrollingBitmap.h"

#include "com/tessary/Engine.h"

#include <gtest/gtest.h>

namespace scrolling_bitmap_test {

namespace {

using com::tessary::Engine;
using com::tessary::models::scene::ScrollingBitmap;

// Follows the order of images() and reads through every entry, so it suits only a grid that still
// has all its copies.
std::vector<std::pair<double, double>> positions(const ScrollingBitmap& s) {
    std::vector<std::pair<double, double>> out;
    for (auto& b : s.images()) out.emplace_back(b->get_x(), b->get_y());
    return out;
}

TEST(ScrollingBitmapTest, BuildsTheGridAroundTheFirstCopy) {
    auto img = std::make_shared<fw::BitmapData>(30, 20);
    auto grid = std::make_shared<ScrollingBitmap>(img, 0, 0, 0.5, 0, 4);
    ASSERT_EQ(grid->get_numChildren(), 9);
    EXPECT_EQ(grid->getChildAt(0), grid->image1);
    EXPECT_EQ(grid->getChildAt(8), grid->image9);
    // The first copy is at the origin, followed by left and right, then the row above and the row
    // below. Neighbours are a full image apart, 30 across and 20 down.
    EXPECT_EQ(positions(*grid), (std::vector<std::pair<double, double>>{
                                    {0, 0}, {-30, 0}, {30, 0}, {-30, -20}, {0, -20}, {30, -20}, {-30, 20}, {0, 20}, {30, 20}}));
    EXPECT_TRUE(grid->parallax);
    EXPECT_FALSE(grid->scrolling);
    EXPECT_TRUE(grid->running);
    EXPECT_EQ(grid->cacheWidth, 30);
    EXPECT_EQ(grid->image1->get_bitmapData(), img);
    EXPECT_FALSE(grid->image1->get_smoothing());

    // With repeats turned off only the first copy is created and the other pointers stay null. A
    // nonzero speed turns scrolling on, just as a nonzero factor turned parallax on above.
    auto single = std::make_shared<ScrollingBitmap>(img, 5, 0, 0, 0, 4, false);
    EXPECT_EQ(single->get_numChildren(), 1);
    EXPECT_EQ(single->image2, nullptr);
    EXPECT_TRUE(single->scrolling);
    EXPECT_FALSE(single->parallax);
}

TEST(ScrollingBitmapTest, ParallaxPlacesAndWrapsByWholeTiles) {
    auto grid = std::make_shared<ScrollingBitmap>(std::make_shared<fw::BitmapData>(1200, 700), 0, 0, 0.5, 0);
    // The offset is the camera position times the factor, negated: 1000 * 0.5 gives -500, with the
    // neighbours 1200 to either side. At 3000 it would be -1500, and taking off one image width
    // leaves -300.
    grid->update(1000, 0, 10);
    EXPECT_EQ(grid->xPos, -500);
    EXPECT_EQ(grid->image1->get_x(), -500);
    EXPECT_EQ(grid->image2->get_x(), -1700);
    EXPECT_EQ(grid->image3->get_x(), 700);
    grid->update(3000, 0, 10);
    EXPECT_EQ(grid->xPos, -300) << "-1500 is past a tile and wraps";
    EXPECT_EQ(grid->image1->get_x(), -300);
    grid->update(-3000, 0, 10);
    EXPECT_EQ(grid->xPos, 1500) << "positions to the right are not wrapped";
    grid->update(1001.9, 0, 10);
    EXPECT_EQ(grid->xPos, -500) << "truncated toward zero";
}

TEST(ScrollingBitmapTest, SelfScrollMovesByWholePixelsAndRestartsPastATile) {
    Engine::SCALE = 1;
    auto grid = std::make_shared<ScrollingBitmap>(std::make_shared<fw::BitmapData>(4, 4), 5, 0);
    std::vector<double> seen;
    for (int i = 0; i < 10; ++i) {
        grid->update(0, 0, 10);
        seen.push_back(grid->image1->get_x());
    }
    // Speed 5 adds 0.5 on each call, and only whole pixels show. The eighth call reaches 4,
    // exactly one image width, and is still shown; the ninth passes it and starts again from 0.
    EXPECT_EQ(seen, (std::vector<double>{0, 1, 1, 2, 2, 3, 3, 4, 0, 0}));
    EXPECT_EQ(grid->image3->get_x(), 4);

    auto single = std::make_shared<ScrollingBitmap>(std::make_shared<fw::BitmapData>(4, 4), -5, 10, 0, 0, 0, false);
    for (int i = 0; i < 20; ++i) single->update(0, 0, 10);
    EXPECT_EQ(single->xP, -10) << "never reset without repeats";
    EXPECT_EQ(single->image1->get_x(), -10);
    EXPECT_EQ(single->image1->get_y(), 20);

    // The scale multiplies the step, so the first call already moves a whole pixel. It is static
    // and is set back to 1 at the end for the tests that follow.
    Engine::SCALE = 2;
    auto scaled = std::make_shared<ScrollingBitmap>(std::make_shared<fw::BitmapData>(40, 40), 5, 0);
    scaled->update(0, 0, 10);
    EXPECT_EQ(scaled->image1->get_x(), 1);
    Engine::SCALE = 1;
}

TEST(ScrollingBitmapTest, StopAndSpeedZeroWithAndWithoutParallax) {
    Engine::SCALE = 1;
    auto img = std::make_shared<fw::BitmapData>(100, 100);
    auto still = std::make_shared<ScrollingBitmap>(img, 20, 0);
    for (int i = 0; i < 3; ++i) still->update(0, 0, 10);
    EXPECT_EQ(still->image1->get_x(), 6);
    still->stop();
    // The update made while stopped adds nothing to the offset, which is why the next one after
    // start() gives 6 + 2 = 8.
    still->update(0, 0, 10);
    EXPECT_EQ(still->image1->get_x(), 6) << "frozen where it was";
    still->start();
    still->update(0, 0, 10);
    EXPECT_EQ(still->image1->get_x(), 8) << "resumes from the accumulated offset";
    still->scrolling = false;
    still->update(0, 0, 10);
    EXPECT_EQ(still->image1->get_x(), 8) << "nothing re-places copies without parallax";

    auto following = std::make_shared<ScrollingBitmap>(img, 20, 0, 0.5, 0);
    // Camera and own movement add up: -40 * 0.5 = -20, plus three steps of 2, gives -14. While
    // stopped only the -20 remains, but the offset is kept, so starting again gives -20 + 8 = -12.
    for (int i = 0; i < 3; ++i) following->update(40, 0, 10);
    EXPECT_EQ(following->image1->get_x(), -14);
    following->stop();
    following->update(40, 0, 10);
    EXPECT_EQ(following->image1->get_x(), -20) << "follows the camera without the offset";
    following->start();
    following->update(40, 0, 10);
    EXPECT_EQ(following->image1->get_x(), -12);
    following->scrolling = false;
    following->update(40, 0, 10);
    EXPECT_EQ(following->image1->get_x(), -20) << "snaps back to the parallax position";
}

TEST(ScrollingBitmapTest, AFillInPlaceOfTheCopiesMovesWithTheCamera) {
    // The copies but the first are gone: placing skips them and moves the
    // fill and the tile's holder alike.
    auto grid = std::make_shared<ScrollingBitmap>(std::make_shared<fw::BitmapData>(30, 20), 0, 0, 0.5, 0.5);
    // Filling replaces the eight outer copies with a single tiled object, so later updates have to
    // cope with null image pointers. Wrapping still goes by the size of the image, 30 wide, and
    // not by the filled area: -50 + 30 = -20.
    grid->fillWithTiles(200, 100);
    ASSERT_NE(grid->tiles, nullptr);
    EXPECT_EQ(grid->image2, nullptr);
    grid->update(40, 20, 10);
    EXPECT_EQ(grid->tiles->get_x(), -20);
    EXPECT_EQ(grid->tiles->get_y(), -10);
    EXPECT_EQ(grid->image1->get_x(), -20);
    EXPECT_EQ(grid->image1->get_y(), -10);
    grid->update(100, 0, 10);
    EXPECT_EQ(grid->tiles->get_x(), -20) << "-50 is past a tile and wraps";
}

}  // namespace

}  // namespace scrolling_bitmap_test
