// What the effects draw on the game's 1136 x 640 screen at scale 1, read
// from the commands of their shapes, their by-name face, and their failures.

#include "com/tessary/graphics/transitions/BlindsTransition.h"
#include "com/tessary/graphics/transitions/BubblesTransition.h"
#include "com/tessary/graphics/transitions/CircleTransition.h"
#include "com/tessary/graphics/transitions/PixelizeTransition.h"
#include "com/tessary/graphics/transitions/RectangleTransition.h"
#include "com/tessary/graphics/transitions/SlideTransition.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Sprite.h"
#include "framework/geom/Matrix.h"
#include "framework/geom/Point.h"
#include "framework/system/Random.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "support/engine/TweenedEngine.h"

#include <gtest/gtest.h>

namespace transition_geometry_test {

using com::tessary::Engine;
using namespace com::tessary::graphics::transitions;
using fw::GraphicsCommand;
using testsupport::commandsOf;
using testsupport::TweenedEngine;

namespace {

using Kind = GraphicsCommand::Kind;

// Asking for 50 bubbles yields 40. The grid has 5 rows of 8 square cells with 128 pixel sides: 5 *
// 128 fills the height of 640 exactly, while 8 * 128 = 1024 leaves 112 of the 1136 across, 56 on
// either side.
TEST(TransitionGeometry, FiftyBubblesMakeAFiveByEightGridCentredAcross) {
    TweenedEngine e;
    // A fixed seed makes the random places the same from run to run, so the count of unchanged
    // places at the end of the test is repeatable.
    fw::Random::seed(7);
    BubblesTransition t("out", 1.0, 50, 0xFF0000FF);
    auto keep = std::make_shared<BubblesTransition>(t);
    keep->start();
    // An ASSERT, since the loops below read forty items and would run past the end of a shorter
    // array.
    ASSERT_EQ(keep->bubblePositions->length(), 40);
    // A bubble may sit anywhere in its cell, even in a corner, so covering the whole cell takes
    // the cell's diagonal: 128 * sqrt(2) is about 181.02, and the next whole pixel is 182.
    EXPECT_EQ(keep->endRadius, 182);
    std::vector<std::pair<double, double>> first;
    for (int i = 0; i < 40; ++i) {
        auto p = keep->bubblePositions->items()[i].as<fw::Point>();
        // Places are stored row by row: i % 8 is the column and the integer division i / 8 the
        // row. Bubble 9 is in column 1 of row 1, so its cell's corner is (56 + 128, 128) = (184,
        // 128).
        const double cornerX = 56 + (i % 8) * 128.0, cornerY = (i / 8) * 128.0;
        EXPECT_GE(p->x, cornerX) << i;
        EXPECT_LE(p->x, cornerX + 128) << i;
        EXPECT_GE(p->y, cornerY) << i;
        EXPECT_LE(p->y, cornerY + 128) << i;
        first.emplace_back(p->x, p->y);
    }
    // Half-way the radius is half the end radius; "out" draws coloured
    // circles only, in grid order.
    e.frames(5, 100);
    // Five frames of 100 ms are half of the one-second duration, and 182 * 0.5 = 91.
    EXPECT_NEAR(keep->radius, 91, 1e-9);
    keep->draw(nullptr);
    auto circles = commandsOf(*keep->graphics, Kind::DrawCircle);
    ASSERT_EQ(circles.size(), 40u);
    // Index 9 lies in the second row, so a match here also shows that the circles are drawn in the
    // order in which the places are stored. A circle's values are x, y and radius.
    EXPECT_EQ(circles[9]->v[0], first[9].first);
    EXPECT_EQ(circles[9]->v[2], keep->radius);
    EXPECT_TRUE(commandsOf(*keep->graphics, Kind::DrawRect).empty());
    // The colour was given as 0xFF0000FF; the fill's colour holds the lower three bytes without
    // the top one.
    EXPECT_EQ(commandsOf(*keep->graphics, Kind::BeginFill)[0]->fill->color, 0x0000FFu);

    // Every start places them anew.
    keep->cleanup();
    // The same object runs a second time, so the places compared below come from its second start
    // and not from a new constructor call.
    keep->reset();
    keep->start();
    int same = 0;
    for (int i = 0; i < 40; ++i) {
        auto p = keep->bubblePositions->items()[i].as<fw::Point>();
        same += p->x == first[i].first && p->y == first[i].second;
    }
    // A single place may repeat by chance, so the test fails only if all forty are unchanged.
    EXPECT_LT(same, 40);
}

// The screen is 1136 / 640 = 1.775 times as wide as it is high. One bubble is below that ratio,
// which leaves the grid without cells; the effect must still start and draw with an empty list.
TEST(TransitionGeometry, FewerBubblesThanTheScreenRatioGiveNoBubble) {
    TweenedEngine e;
    auto in = std::make_shared<BubblesTransition>("in", 1.0, 1, std::nullopt);
    in->start();
    EXPECT_EQ(in->bubblePositions->length(), 0);
    in->draw(nullptr);
    EXPECT_EQ(commandsOf(*in->graphics, Kind::DrawRect).size(), 1u) << "the colour only";
    EXPECT_TRUE(commandsOf(*in->graphics, Kind::DrawCircle).empty());
    // Any other direction draws nothing at all.
    auto through = std::make_shared<BubblesTransition>("through", 1.0, 50, std::nullopt);
    // An unrecognised direction does not complete this effect: it starts, leaves its graphics
    // empty and stays unfinished. The rectangle, blinds and slide effects, tested further down,
    // complete at once instead.
    through->start();
    through->draw(nullptr);
    EXPECT_TRUE(through->graphics->isEmpty());
    EXPECT_FALSE(through->isComplete());
}

TEST(TransitionGeometry, CircleRadiusReachesTheCorners) {
    TweenedEngine e;
    // The circle is centred, so to reach the corners it needs half the screen's diagonal:
    // sqrt(568^2 + 320^2) is about 651.9, taken up to 652. "in" ends at this radius and "out"
    // begins with it.
    EXPECT_EQ(CircleTransition("in", 1, std::nullopt).endRadius, 652);
    EXPECT_EQ(CircleTransition("out", 1, std::nullopt).beginRadius, 652);
    // "through": the window stays shut and the colour covers the screen.
    auto through = std::make_shared<CircleTransition>("through", 1, 0xFF00FF00);
    EXPECT_EQ(through->beginRadius, 0);
    EXPECT_EQ(through->endRadius, 0);
    EXPECT_FALSE(through->isComplete());
    through->start();
    through->draw(nullptr);
    auto& g = *through->s->get_graphics();
    ASSERT_EQ(commandsOf(g, Kind::DrawRect).size(), 1u);
    // The circle command is still issued with radius 0, so indexing the first one is valid
    // although the window shows nothing.
    EXPECT_EQ(commandsOf(g, Kind::DrawCircle)[0]->v[2], 0);

    auto in = std::make_shared<CircleTransition>("in", 1, std::nullopt);
    in->start();
    e.frames(3, 100);
    // The exact value is 195.6, so the fraction is cut off; rounding would give 196.
    EXPECT_EQ(in->radius, 195) << "652 * 0.3 in whole pixels";
    in->draw(nullptr);
    auto circle = commandsOf(*in->s->get_graphics(), Kind::DrawCircle);
    ASSERT_EQ(circle.size(), 1u);
    // The centre of the screen: 1136 / 2 = 568 and 640 / 2 = 320.
    EXPECT_EQ(circle[0]->v[0], 568);
    EXPECT_EQ(circle[0]->v[1], 320);
    EXPECT_EQ(circle[0]->v[2], 195);
}

// The window's corner lies at ((W - width) / 2, (H - height) / 2), in half
// pixels for odd sizes.
TEST(TransitionGeometry, RectangleWindowIsCentred) {
    TweenedEngine e;
    auto in = std::make_shared<RectangleTransition>("in", 1.0, 0xFF000000);
    EXPECT_EQ(in->endWidth, 1136);
    EXPECT_EQ(in->endHeight, 640);
    in->start();
    // Covered before the first draw.
    EXPECT_EQ(commandsOf(*in->graphics, Kind::DrawRect).size(), 1u);
    // Writing by name goes through the conversion to whole pixels, so 101.9 becomes 101 and 55.5
    // becomes 55. Both results are odd, which puts the window's corner on half pixels below.
    in->setFieldByName("width", 101.9);
    in->setFieldByName("height", 55.5);
    EXPECT_EQ(in->width, 101);
    EXPECT_EQ(in->height, 55);
    in->draw(nullptr);
    auto rects = commandsOf(*in->graphics, Kind::DrawRect);
    ASSERT_EQ(rects.size(), 2u);
    // The first rectangle is the cover across the full width, the second the window. The fills
    // come in the same order, so fills[1] belongs to the window.
    EXPECT_EQ(rects[0]->v[2], 1136);
    // (1136 - 101) / 2 = 517.5 and (640 - 55) / 2 = 292.5; the division must not be done in whole
    // numbers.
    EXPECT_EQ(rects[1]->v[0], 517.5);
    EXPECT_EQ(rects[1]->v[1], 292.5);
    EXPECT_EQ(rects[1]->v[2], 101);
    EXPECT_EQ(rects[1]->v[3], 55);
    auto fills = commandsOf(*in->graphics, Kind::BeginFill);
    EXPECT_EQ(fills[1]->fill->type, fw::GraphicsFill::Type::Bitmap);
    // Compares pointers: the fill refers to the effect's own bitmap object and not to a copy of
    // it.
    EXPECT_EQ(fills[1]->fill->bitmap, in->rectangleImg);
    EXPECT_TRUE(fills[1]->fill->repeat);
    EXPECT_FALSE(fills[1]->fill->smooth);

    // The tween moves whole pixels toward the end size.
    e.frames(5, 100);
    // Half of 1136 and of 640, counted from 0. The sizes written by name above do not shift the
    // tween: starting from 101 it would have reached 618 by now.
    EXPECT_EQ(in->width, 568);
    EXPECT_EQ(in->height, 320);
    // Never started, so these are sizes the constructor sets: "out" begins with the window at full
    // width and closes it to nothing.
    auto out = std::make_shared<RectangleTransition>("out", 1.0, 0);
    EXPECT_EQ(out->beginWidth, 1136);
    EXPECT_EQ(out->endHeight, 0);
}

// Ten blinds share the width of 1136, so a slot is 113.6 wide and blind widths stay fractional,
// unlike the whole-pixel sizes of the circle and the rectangle. Null for the number of blinds
// means 10, which makes both effects here use the same slots.
TEST(TransitionGeometry, OutBlindsGrowFromTheLeftOfTheirSlotsInBlindsFromTheRight) {
    TweenedEngine e;
    auto out = std::make_shared<BlindsTransition>("out", 1.0, std::nullopt, 0xFF000000);
    auto in = std::make_shared<BlindsTransition>("in", 1.0, 10, 0xFF000000);
    EXPECT_EQ(out->numBlinds, 10);
    EXPECT_NEAR(out->endBlindWidth, 113.6, 1e-9);
    out->start();
    in->start();
    // Fully covered from start until the first draw.
    EXPECT_EQ(commandsOf(*in->graphics, Kind::DrawRect)[0]->v[2], 1136);
    e.frames(5, 100);
    // Half of the slot width after half of the duration: 113.6 * 0.5 = 56.8.
    EXPECT_NEAR(out->blindWidth, 56.8, 1e-9);
    out->draw(nullptr);
    in->draw(nullptr);
    auto outRects = commandsOf(*out->graphics, Kind::DrawRect);
    auto inRects = commandsOf(*in->graphics, Kind::DrawRect);
    ASSERT_EQ(outRects.size(), 10u);
    ASSERT_EQ(inRects.size(), 10u);
    EXPECT_EQ(commandsOf(*out->graphics, Kind::BeginFill).size(), 1u) << "one fill for all blinds";
    for (int i = 0; i < 10; ++i) {
        // Blind i of "out" keeps its left edge on the slot's left edge, while for "in" the right
        // edge, x plus width, stays on the slot's right edge. For i = 3 the slot runs from 340.8
        // to 454.4: the first starts at 340.8 and the second ends at 454.4.
        EXPECT_NEAR(outRects[i]->v[0], i * 113.6, 1e-9) << i;
        EXPECT_NEAR(outRects[i]->v[2], 56.8, 1e-9);
        EXPECT_EQ(outRects[i]->v[3], 640);
        EXPECT_NEAR(inRects[i]->v[0] + inRects[i]->v[2], (i + 1) * 113.6, 1e-9) << i;
    }
}

// A block size with the grid it must give. The counts are rounded up so that the blocks cover the
// screen, and the excess is split between both sides. For 15: 1136 / 15 gives 76 columns, 1140
// pixels wide, so left is -4 / 2 = -2; 640 / 15 gives 43 rows, 645 high, so top is -5 / 2 = -2.5.
struct PixelizeCase {
    int size;
    int columns, rows;
    double left, top;
};

// GoogleTest would print the bytes of the case, padding and all, which
// memcheck reports as read before set.
void PrintTo(const PixelizeCase& c, std::ostream* os) { *os << "blocks of " << c.size; }

class PixelizeBlocks : public ::testing::TestWithParam<PixelizeCase> {};

// The size is written straight into the effect after its start, so no frames have to run to reach
// it. Two pixels of the snapshot are then marked where the first two blocks take their colour.
TEST_P(PixelizeBlocks, OneBlockPerCellColouredFromItsMiddle) {
    TweenedEngine e;
    const auto& c = GetParam();
    auto t = std::make_shared<PixelizeTransition>(1.0, 1, 15);
    t->start();
    t->pixelSize = c.size;
    // Fake nodes picture nothing, so the marks stay in the snapshot.
    const int half = c.size / 2;
    // The middle of the first block in screen pixels. For size 15, half is 7, so x is 7 - 2 = 5
    // and y is 7 - 2.5 = 4.5, cut to 4. The next mark lies one block further right, at x = 20.
    t->srcImg->setPixel32(static_cast<int>(half + c.left), static_cast<int>(half + c.top), 0x10AABBCC);
    t->srcImg->setPixel32(static_cast<int>(half + c.left + c.size), static_cast<int>(half + c.top), 0xFF112233);
    t->draw(nullptr);
    auto fills = commandsOf(*t->graphics, Kind::BeginFill);
    auto rects = commandsOf(*t->graphics, Kind::DrawRect);
    ASSERT_EQ(rects.size(), static_cast<std::size_t>(c.columns * c.rows));
    EXPECT_EQ(t->c, c.columns);
    EXPECT_EQ(t->r, c.rows);
    EXPECT_EQ(rects[0]->v[0], c.left);
    EXPECT_EQ(rects[0]->v[1], c.top);
    EXPECT_EQ(rects[0]->v[2], c.size);
    // Blocks are drawn row by row, so index c.columns is the first block of the second row.
    EXPECT_EQ(rects[c.columns]->v[0], c.left) << "the second row starts at the left again";
    EXPECT_EQ(rects[c.columns]->v[1], c.top + c.size);
    EXPECT_EQ(fills[0]->fill->color, 0xAABBCCu);
    EXPECT_EQ(fills[0]->fill->alpha, 1) << "the sample's transparency is ignored";
    EXPECT_EQ(fills[1]->fill->color, 0x112233u);
    // The third block's sample point carries no mark, so it shows the white that the snapshot has
    // where nothing was pictured.
    EXPECT_EQ(fills[2]->fill->color, 0xFFFFFFu);
}

// Size 15 divides neither side of the screen and overhangs on both axes; size 2 divides both, so
// its grid starts at exactly (0, 0).
INSTANTIATE_TEST_SUITE_P(Table, PixelizeBlocks, ::testing::Values(PixelizeCase{15, 76, 43, -2, -2.5}, PixelizeCase{2, 568, 320, 0, 0}));

// From 15 down to 1 in 1.4 seconds is one pixel per 100 ms frame: 14 after the first frame and 1
// after the fourteenth.
TEST(TransitionGeometry, PixelSizeOneKeepsTheLastPicture) {
    TweenedEngine e;
    auto t = std::make_shared<PixelizeTransition>(1.4, 15, 1);
    t->start();
    EXPECT_EQ(t->pixelSize, 15);
    e.frames(1, 100);
    EXPECT_EQ(t->pixelSize, 14) << "just after the start";
    t->draw(nullptr);
    const auto before = t->graphics->commands().size();
    // The overflow is what the blocks exceed the screen by: 82 * 14 - 1136 = 12 across and 46 * 14
    // - 640 = 4 down.
    EXPECT_EQ(t->xOverflow, 12) << "82 blocks of 14";
    EXPECT_EQ(t->yOverflow, 4) << "46 blocks of 14";
    e.frames(13, 100);
    EXPECT_EQ(t->pixelSize, 1);
    EXPECT_TRUE(t->isComplete());
    t->draw(nullptr);
    // Drawing at size 1 neither clears nor adds commands, so the blocks of 14 drawn before remain
    // as they were.
    EXPECT_EQ(t->graphics->commands().size(), before);
    // Never drawn at size 1: nothing.
    auto fresh = std::make_shared<PixelizeTransition>(1.0, 1, 15);
    fresh->start();
    fresh->draw(nullptr);
    EXPECT_TRUE(fresh->graphics->isEmpty());
    // Size 0, by which no number of blocks could be divided, draws nothing as well.
    fresh->pixelSize = 0;
    fresh->draw(nullptr);
    EXPECT_TRUE(fresh->graphics->isEmpty());
}

// The new scene starts one screen away at (newX, newY) and moves to the origin, while the old one
// leaves the origin for (tx, ty). Both shift by the same amount, so newX + tx and newY + ty are 0
// and the two pictures stay edge to edge. For "up" the new scene goes from y = -640 to 0 as the
// old one goes from 0 to 640.
TEST(TransitionGeometry, SlideMatricesStartOffScreenAndMeetAtTheEnd) {
    TweenedEngine e;
    struct Case {
        const char* direction;
        double newX, newY, tx, ty;
    };
    for (const Case& c : {Case{"up", 0, -640, 0, 640}, Case{"down", 0, 640, 0, -640}, Case{"left", -1136, 0, 1136, 0},
                          Case{"right", 1136, 0, -1136, 0}}) {
        SCOPED_TRACE(c.direction);
        auto t = std::make_shared<SlideTransition>(e.h.engine->master, e.h.engine->colorLayer, 1.0, c.direction);
        EXPECT_FALSE(t->direction) << "not kept";
        EXPECT_EQ(t->newSceneMatrix->tx, c.newX);
        EXPECT_EQ(t->newSceneMatrix->ty, c.newY);
        EXPECT_EQ(t->tx, c.tx);
        EXPECT_EQ(t->ty, c.ty);
        t->start();
        e.frames(5, 100);
        EXPECT_NEAR(t->oldSceneMatrix->tx, c.tx / 2, 1e-9);
        // One of the two offsets is 0 in each case, so the sum checks whichever axis moves: for
        // "up" it is -320 half-way.
        EXPECT_NEAR(t->newSceneMatrix->tx + t->newSceneMatrix->ty, (c.newX + c.newY) / 2, 1e-9);
        e.frames(5, 100);
        EXPECT_TRUE(t->isComplete());
        EXPECT_EQ(t->newSceneMatrix->tx, 0);
        EXPECT_EQ(t->newSceneMatrix->ty, 0);
        EXPECT_EQ(t->oldSceneMatrix->ty, c.ty);
        t->cleanup();
        EXPECT_EQ(t->sceneSpr, nullptr);
        EXPECT_EQ(t->rect, nullptr);
    }
    // Four slides have run one after the other on the same engine; their cleanups must leave no
    // shape behind.
    EXPECT_TRUE(e.shapes().empty());
}

// Rejected directions are traced and complete at once; "through" means
// nothing to any effect.
TEST(TransitionGeometry, UnknownDirectionsAreTracedAndCompleteAtOnce) {
    TweenedEngine e;
    // Directions are checked in the constructors, so the capture has to exist before the first
    // effect is built.
    rt::TraceCapture traces;
    EXPECT_TRUE(RectangleTransition(Transition::THROUGH, 1, 0).isComplete());
    EXPECT_TRUE(BlindsTransition("sideways", 1, 10, 0).isComplete());
    // The scene objects are null here, so the constructor must reject the direction without
    // needing them.
    EXPECT_TRUE(SlideTransition(nullptr, nullptr, 1, "diagonal").isComplete());
    EXPECT_TRUE(BlindsTransition(std::nullopt, 1, 10, 0).isComplete());
    // The texts come in the order of construction, which makes index 2 below the slide's. An
    // absent direction is printed as "null".
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Invalid transition direction: through", "Invalid transition direction: sideways",
                                                        "Invalid slide direction: diagonal", "Invalid transition direction: null"}));
    EXPECT_EQ(traces.lines()[2].pos.className, "com.tessary.graphics.transitions.SlideTransition");
    // Emptied so that the last check covers just the two effects that accept an unknown direction
    // silently and stay incomplete.
    traces.clear();
    EXPECT_FALSE(CircleTransition("through", 1, std::nullopt).isComplete());
    EXPECT_FALSE(BubblesTransition("through", 1, 50, std::nullopt).isComplete());
    EXPECT_TRUE(traces.texts().empty());
}

// Looks up an effect by its short name. A missing registration throws with that name, so the test
// fails with a readable reason instead of following a null pointer.
const rt::ClassInfo& classNamed(const std::string& name) {
    const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass("com.tessary.graphics.transitions." + name);
    if (!info) throw std::runtime_error("not registered: " + name);
    return *info;
}

// Keeps the order in which the object lists its fields, because the caller compares whole vectors
// and not sets.
std::vector<std::string> fieldNames(const rt::ObjectPtr& o) {
    rt::Array names;
    o->listFieldNames(names);
    std::vector<std::string> out;
    for (const auto& n : names.items()) out.push_back(n.toString());
    return out;
}

// Each effect is created through the class registry with dynamic arguments, as a caller that knows
// just its name would do it. The table gives the constructor's arguments, where an empty Dynamic
// stands for null, and the fields the class adds to those of the base.
TEST(TransitionGeometry, EveryEffectIsReachableByName) {
    TweenedEngine e;
    const std::vector<std::string> base{"duration", "direction", "active", "complete"};
    struct Case {
        const char* name;
        std::vector<rt::Dynamic> args;
        std::vector<std::string> own;
    };
    const std::vector<Case> cases{
        {"Transition", {0.5}, {}},
        {"FadeOutTransition", {0.5, rt::Dynamic()}, {"color", "rect"}},
        {"FadeInTransition", {0.5, 0x00FF0000}, {"color", "rect"}},
        {"CrossfadeTransition", {rt::Dynamic(std::make_shared<fw::Shape>()), 0.5}, {"oldImg", "bitmap", "rect"}},
        {"RectangleTransition",
         {"in", 0.5, 0},
         {"rectangleImg", "graphics", "color", "width", "height", "beginWidth", "endWidth", "beginHeight", "endHeight", "rect"}},
        {"CircleTransition", {"in", 0.5, rt::Dynamic()}, {"color", "radius", "beginRadius", "endRadius", "circleImg", "s"}},
        {"BubblesTransition",
         {"in", 0.5, rt::Dynamic(), rt::Dynamic()},
         {"color", "numBubbles", "radius", "beginRadius", "endRadius", "rect", "graphics", "drawBitmap", "bubblePositions", "screenWidth",
          "screenHeight"}},
        {"BlindsTransition",
         {"out", 0.5, rt::Dynamic(), 0},
         {"color", "numBlinds", "blindWidth", "beginBlindWidth", "endBlindWidth", "blindRect", "rect", "graphics"}},
        {"SlideTransition",
         {rt::Dynamic(std::make_shared<fw::Sprite>()), rt::Dynamic(std::make_shared<fw::Shape>()), 0.5, "up"},
         {"sceneSpr", "sceneCol", "oldBitmap", "newBitmap", "drawBitmap", "graphics", "oldSceneMatrix", "newSceneMatrix", "tx", "ty", "rect"}},
        {"PixelizeTransition",
         {0.5, 15, 1},
         {"pixelSize", "beginPixelSize", "endPixelSize", "rect", "graphics", "srcImg", "c", "r", "xOverflow", "yOverflow", "pixelRect",
          "halfSize"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<rt::Dynamic> args = c.args;
        rt::ObjectPtr o = classNamed(c.name).create(args);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->getClass()->shortName, c.name);
        EXPECT_TRUE(std::dynamic_pointer_cast<Transition>(o));
        std::vector<std::string> fields = c.own;
        // A class lists its own fields first and the base's four after them; plain "Transition"
        // has none of its own and lists just the four.
        fields.insert(fields.end(), base.begin(), base.end());
        EXPECT_EQ(fieldNames(o), fields);
        // A method read by name is a function already bound to its object, so it is called without
        // passing the object.
        EXPECT_EQ(o->getFieldByName("getDuration").asFunction()->call({}).toFloat(), 0.5);
        EXPECT_EQ(o->getFieldByName("duration").toFloat(), 0.5);
    }
    // Defaults of null arguments, and display objects in and out by name.
    std::vector<rt::Dynamic> fadeArgs{0.5, rt::Dynamic()};
    // The number comes back as a signed 32-bit value, so opaque black is -16777216 and the
    // unsigned constant needs the cast to compare equal.
    EXPECT_EQ(classNamed("FadeOutTransition").create(fadeArgs)->getFieldByName("color").toInt(), static_cast<std::int32_t>(0xFF000000));
    std::vector<rt::Dynamic> blindArgs{"out", 0.5, rt::Dynamic(), 0};
    EXPECT_EQ(classNamed("BlindsTransition").create(blindArgs)->getFieldByName("numBlinds").toInt(), 10);
    std::vector<rt::Dynamic> bubbleArgs{"in", 0.5, rt::Dynamic(), rt::Dynamic()};
    auto bubbles = classNamed("BubblesTransition").create(bubbleArgs);
    EXPECT_EQ(bubbles->getFieldByName("numBubbles").toInt(), 50);
    EXPECT_EQ(bubbles->getFieldByName("direction").toString(), "in");
    auto sprite = std::make_shared<fw::Sprite>();
    std::vector<rt::Dynamic> slideArgs{rt::Dynamic(sprite), rt::Dynamic(), 0.5, "left"};
    auto slide = classNamed("SlideTransition").create(slideArgs);
    EXPECT_EQ(slide->getFieldByName("sceneSpr").as<fw::Sprite>(), sprite);
    // A null argument for the layer stays null, and the direction given as "left" also reads as
    // null by name, while its effect is kept in tx.
    EXPECT_TRUE(slide->getFieldByName("sceneCol").isNull());
    EXPECT_TRUE(slide->getFieldByName("direction").isNull());
    EXPECT_EQ(std::static_pointer_cast<SlideTransition>(slide)->tx, 1136);
    auto slideCls = classNamed("SlideTransition");
    EXPECT_EQ(slideCls.getStatic("SLIDE_RIGHT").value.toString(), "right");
    EXPECT_EQ(classNamed("Transition").getStatic("THROUGH").value.toString(), "through");
    // The direction texts are constants: a write by name is refused.
    EXPECT_FALSE(slideCls.setStatic("SLIDE_RIGHT", "left"));
    EXPECT_FALSE(classNamed("Transition").setStatic("IN", "out"));
    // Besides the refused writes returning false, the C++ constants are read again to show that
    // they kept their texts.
    EXPECT_EQ(SlideTransition::SLIDE_RIGHT, "right");
    EXPECT_EQ(Transition::IN, "in");
    // A float written by name into a whole-pixel field is truncated.
    std::vector<rt::Dynamic> pixArgs{0.5, 15, 1};
    auto pix = classNamed("PixelizeTransition").create(pixArgs);
    pix->setFieldByName("pixelSize", 7.99);
    EXPECT_EQ(pix->getFieldByName("pixelSize").toInt(), 7);
    // Stopping completes the effect even though it was never started.
    pix->getFieldByName("stop").asFunction()->call({});
    EXPECT_TRUE(pix->getFieldByName("isComplete").asFunction()->call({}).toBool());
}

}  // namespace

}  // namespace transition_geometry_test
