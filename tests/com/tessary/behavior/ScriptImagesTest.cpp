// The scripts' image functions: images attached to actors, layers and the
// HUD and ordered among their parent's children, their tweens on engine
// time, filters, and the pixel work on image data, the text form included.

#include "com/tessary/behavior/ScriptImages.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/graphics/BitmapWrapper.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/scene/Layer.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BitmapData.h"
#include "framework/display/BlendMode.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "framework/tween/Quad.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/engine/ActorRig.h"
#include "support/engine/ScriptStaticCall.h"
#include "support/engine/TweenedEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace script_images_test {

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptImages;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::models::scene::Layer;
using rt::Dynamic;
using testsupport::callScriptStatic;
using DataPtr = std::shared_ptr<fw::BitmapData>;

// Each wrapper gets its own opaque white pixels, so a test that changes one image cannot affect
// another.
std::shared_ptr<BitmapWrapper> wrap(int w = 8, int h = 8) {
    return std::make_shared<BitmapWrapper>(std::make_shared<fw::Bitmap>(std::make_shared<fw::BitmapData>(w, h, true, 0xFFFFFFFFu)));
}

// A test that needs a second layer passes another id, as the HUD does with 99.
std::shared_ptr<Layer> plainLayer(int id = 7) { return std::make_shared<Layer>(id, "Images", 0, 1, 1, 1, Dynamic(), nullptr); }

// Distinct pixels, alpha included.
DataPtr noise(int w, int h, unsigned seed = 7) {
    auto img = std::make_shared<fw::BitmapData>(w, h, true, 0);
    // A fixed seed gives the same pixels on every run, so a failure can be repeated. Tests that
    // want different images pass different seeds.
    std::mt19937 random(seed);
    for (auto& p : img->mutablePixels()) p = random();
    return img;
}

// ---- attached images ----

class ScriptImagesOnActors : public ::testing::Test {
protected:
    // The animation is a solid green square of 16 by 16, the colour that the current frame test
    // reads back.
    std::shared_ptr<com::tessary::models::Actor> actor() {
        com::tessary::models::Actor::Args a;
        a.sprite = rig.sprite({rig.animation(1, "a", 16, 16, 1, -1, -1, 0xFF00FF00u)});
        a.physicsMode = com::tessary::models::PhysicsMode::SIMPLE_PHYSICS;
        return rig.make(a);
    }
    testsupport::ActorRig rig;
};

TEST_F(ScriptImagesOnActors, AttachedInFrontOrBehindFromTheAnchor) {
    auto a = actor();
    // Child indices start at 0, so the count before attaching is the index that a child added at
    // the end receives.
    const int before = a->get_numChildren();
    ASSERT_GT(before, 0) << "the actor shows its animation";
    auto front = wrap(), back = wrap();
    ScriptImages::attachImageToActor(front, a, 4, 6, std::nullopt);
    EXPECT_EQ(a->getChildIndex(front), before) << "in front of the other children";
    // This compares pointers: the image holds the actor's own anchor point, not a copy. imgX and
    // imgY keep the numbers the script gave, while the sprite's position is those numbers less the
    // anchor.
    EXPECT_EQ(front->cacheParentAnchor, a->cacheAnchor);
    EXPECT_EQ(front->imgX, 4);
    EXPECT_EQ(front->imgY, 6);
    EXPECT_EQ(front->get_x(), 4 - a->cacheAnchor->x);
    EXPECT_EQ(front->get_y(), 6 - a->cacheAnchor->y);
    EXPECT_EQ(front->get_smoothing(), Config::antialias);

    callScriptStatic("attachImageToActor", {Dynamic(back), Dynamic(a), Dynamic(0), Dynamic(0), Dynamic(Script::BACK)});
    EXPECT_EQ(a->getChildIndex(back), 0) << "behind the other children";
    ASSERT_EQ(a->attachedImages->length(), 2);
    // The list keeps the order of attaching, not of drawing: front stays at 0 in it although back
    // now lies beneath it among the children.
    EXPECT_EQ(a->attachedImages->get(0), Dynamic(front));

    // Removal has to undo both halves of attaching, the place among the actor's children and the
    // entry in attachedImages. With no parent left, the order reads as -1.
    ScriptImages::removeImage(front);
    EXPECT_FALSE(front->get_parent());
    EXPECT_EQ(a->attachedImages->length(), 1);
    EXPECT_EQ(ScriptImages::getOrderForImage(front), -1);
    ScriptImages::removeImage(front);  // attached nowhere: nothing
    // A missing image or a missing actor is ignored without an error, and the one image still
    // attached stays in the list.
    ScriptImages::attachImageToActor(nullptr, a, 0, 0, std::nullopt);
    ScriptImages::attachImageToActor(front, nullptr, 0, 0, std::nullopt);
    EXPECT_EQ(a->attachedImages->length(), 1);
}

TEST_F(ScriptImagesOnActors, AnActorsImageIsItsCurrentFrame) {
    auto a = actor();
    DataPtr frame = ScriptImages::getImageForActor(a);
    ASSERT_TRUE(frame);
    // The pointers are equal, so the script is handed the actor's current image itself and not a
    // copy of it.
    EXPECT_EQ(frame, a->getCurrentImage());
    EXPECT_EQ(frame->getPixel32(3, 3), 0xFF00FF00u);
    // A null actor raises an error here, unlike the attach functions, which ignore one.
    EXPECT_THROW(ScriptImages::getImageForActor(nullptr), rt::ScriptError);
}

TEST(ScriptImagesOnLayers, LayersAndTheHudKeepTheirImages) {
    testsupport::TweenedEngine tweened;
    auto hud = plainLayer(99);
    // attachImageToHUD takes no layer and finds the HUD through the engine, so hudLayer must be
    // set before the call.
    tweened.h.engine->hudLayer = hud;
    auto layer = plainLayer();
    auto a = wrap(), b = wrap(), c = wrap();
    ScriptImages::attachImageToLayer(a, layer, 1, 2, std::nullopt);
    ScriptImages::attachImageToLayer(b, layer, 3, 4, Script::BACK);
    ScriptImages::attachImageToHUD(c, 5, 6);
    const int base = layer->getChildIndex(b);
    EXPECT_EQ(base, 0) << "BACK goes under the layer's own parts";
    // The layer has children of its own, the overlay among them. An image attached without a place
    // goes above that overlay, and BACK puts one at index 0, below everything.
    EXPECT_GT(layer->getChildIndex(a), layer->getChildIndex(layer->overlay)) << "in front of the overlay";
    EXPECT_EQ(layer->attachedImages->length(), 2);
    EXPECT_EQ(c->get_parent(), hud);
    EXPECT_EQ(hud->attachedImages->length(), 1);
    EXPECT_EQ(c->imgX, 5);
    EXPECT_EQ(c->get_y(), 6);

    // Each parent keeps its own list: taking b out leaves a as the layer's first entry, and taking
    // c out empties the HUD's list alone.
    ScriptImages::removeImage(b);
    EXPECT_EQ(layer->attachedImages->length(), 1);
    EXPECT_EQ(layer->attachedImages->get(0), Dynamic(a));
    ScriptImages::removeImage(c);
    EXPECT_EQ(hud->attachedImages->length(), 0);
}

// The parent is a plain sprite, so ordering needs only a display parent and no layer or actor. The
// image starts at index 1, between two siblings.
TEST(ScriptImagesOnLayers, OrderFunctionsMoveWithinTheParentsChildren) {
    auto parent = std::make_shared<fw::Sprite>();
    auto first = std::make_shared<fw::Sprite>(), last = std::make_shared<fw::Sprite>();
    auto img = wrap();
    parent->addChild(first);
    parent->addChild(img);
    parent->addChild(last);
    struct Step {
        const char* what;
        std::function<void()> call;
        int order;
    };
    // The steps run on one image, so each starts where the last one left it and their order
    // matters. Valid orders are 0 to 2: asking for 5 or -1 leaves the image at 1 instead of moving
    // it to the nearest end, and stepping past either end does nothing.
    const Step steps[] = {
        {"order 5 of 3 children", [&] { ScriptImages::setOrderForImage(img, 5); }, 1},
        {"order -1", [&] { ScriptImages::setOrderForImage(img, -1); }, 1},
        {"to the back", [&] { ScriptImages::bringImageToBack(img); }, 0},
        {"back from the back", [&] { ScriptImages::bringImageBack(img); }, 0},
        {"forward", [&] { ScriptImages::bringImageForward(img); }, 1},
        {"to the front", [&] { callScriptStatic("bringImagetoFront", {Dynamic(img)}); }, 2},
        {"forward from the front", [&] { ScriptImages::bringImageForward(img); }, 2},
        {"back", [&] { ScriptImages::bringImageBack(img); }, 1},
        {"order 0", [&] { ScriptImages::setOrderForImage(img, 0); }, 0},
    };
    for (const Step& s : steps) {
        s.call();
        EXPECT_EQ(ScriptImages::getOrderForImage(img), s.order) << s.what;
    }
    // Without a parent there is nothing to move among: the calls do nothing and the order is -1.
    auto detached = wrap();
    ScriptImages::bringImageForward(detached);
    ScriptImages::bringImagetoFront(detached);
    EXPECT_EQ(ScriptImages::getOrderForImage(detached), -1);
    EXPECT_EQ(ScriptImages::getOrderForImage(nullptr), -1);
}

TEST(ScriptImagesOnLayers, FiltersGoOnTheShownBitmapAfterThoseItHas) {
    auto img = wrap();
    auto f1 = std::make_shared<fw::ColorMatrixFilter>(), f2 = std::make_shared<fw::ColorMatrixFilter>();
    ScriptImages::setFilterForImage(img, f1);
    ScriptImages::setFilterForImage(img, f2);
    // The filters sit on the inner bitmap, not on the wrapper. Despite its name, setFilterForImage
    // adds to the list, so the second filter lands at index 1 and the first stays.
    ASSERT_TRUE(img->img->get_filters());
    ASSERT_EQ(img->img->get_filters()->length(), 2);
    EXPECT_EQ(img->img->get_filters()->get(1), Dynamic(f2));
    ScriptImages::clearFiltersForImage(img);
    // Clearing leaves an empty list, not a null one.
    EXPECT_EQ(img->img->get_filters()->length(), 0);
    ScriptImages::setFilterForImage(nullptr, f1);
    ScriptImages::clearFiltersForImage(nullptr);
}

// ---- tweens on engine time ----

class ScriptImageTweens : public ::testing::Test {
protected:
    // SCALE is static and outlives the test. Resetting it here, rather than at the end of a test
    // body, also covers a test that an assertion cuts short.
    void TearDown() override { Engine::SCALE = 1; }
    testsupport::TweenedEngine tweened;
};

TEST_F(ScriptImageTweens, MoveByTakesOneSecondAtConstantSpeedAndTheSpriteFollows) {
    auto img = wrap();
    // The anchor makes the two positions differ: the sprite must stand 2 to the left of imgX at
    // each moment of the tween.
    img->cacheParentAnchor = std::make_shared<fw::Point>(2, 0);
    ScriptImages::setXForImage(img, 20);
    ScriptImages::moveImageBy(img, 10, 0, std::nullopt, Dynamic());
    // 25 frames of 10 ms are a quarter of the default second, so 10 units of travel from 20 have
    // reached 22.5. One frame moves the image by 0.1, and the tolerance allows two frames of
    // slack.
    tweened.frames(25, 10);
    EXPECT_NEAR(img->imgX, 22.5, 0.2);
    tweened.frames(25, 10);
    EXPECT_NEAR(img->imgX, 25, 0.2) << "linear: half way at half time";
    EXPECT_NEAR(img->get_x(), img->imgX - 2, 1e-9) << "the sprite follows";
    // 110 frames in all run past the end of the second, so the target is compared exactly.
    tweened.frames(60, 10);
    EXPECT_EQ(img->imgX, 30);
    EXPECT_EQ(img->imgY, 0);
    EXPECT_EQ(img->get_x(), 28);
}

TEST_F(ScriptImageTweens, SpinGrowAndFadeEndAtTheirTargets) {
    Engine::SCALE = 1.5;
    auto img = wrap();
    // Three tweens run on one image at once with different lengths: one second by default for the
    // growth, half a second for the spin and two for the fade. None may stop or replace another.
    ScriptImages::growImageTo(img, 2, 2, std::nullopt, Dynamic());
    ScriptImages::spinImageTo(img, 45, 0.5, fw::Quad::easeOut());
    ScriptImages::fadeImageTo(img, 0.25, 2, Dynamic());
    tweened.frames(100, 10);
    // One second into the fade from 1 to 0.25, half of the 0.75 is gone: 1 - 0.375 = 0.625.
    EXPECT_NEAR(img->get_alpha(), 0.625, 0.02) << "half way through two seconds";
    tweened.frames(10, 10);
    // The requested scale is multiplied by the engine's: 2 * 1.5 = 3.
    EXPECT_DOUBLE_EQ(img->get_scaleX(), 3);
    EXPECT_DOUBLE_EQ(img->get_scaleY(), 3);
    EXPECT_NEAR(img->get_rotation(), 45, 1e-9);
    // The turn is relative and starts from the 45 already reached, so it ends at 55.
    ScriptImages::spinImageBy(img, 10, std::nullopt, Dynamic());
    callScriptStatic("moveImageTo", {Dynamic(img), Dynamic(3), Dynamic(4)});
    // 2.2 more seconds take the new tweens past their end, and the two second fade begun earlier
    // as well.
    tweened.frames(220, 10);
    EXPECT_NEAR(img->get_rotation(), 55, 1e-9);
    EXPECT_EQ(img->get_alpha(), 0.25);
    EXPECT_EQ(img->imgY, 4);
}

TEST_F(ScriptImageTweens, FunctionsThatNeedAnImageRaiseTheNullReference) {
    // For the mask functions either argument may be the null one: the first entry lacks the image,
    // the second the mask.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"moveImageTo", [] { ScriptImages::moveImageTo(nullptr, 1, 1, std::nullopt, Dynamic()); }},
        {"moveImageBy", [] { ScriptImages::moveImageBy(nullptr, 1, 1, std::nullopt, Dynamic()); }},
        {"spinImageBy", [] { ScriptImages::spinImageBy(nullptr, 1, std::nullopt, Dynamic()); }},
        {"growImageTo", [] { ScriptImages::growImageTo(nullptr, 1, 1, std::nullopt, Dynamic()); }},
        {"fadeImageTo", [] { ScriptImages::fadeImageTo(nullptr, 1, std::nullopt, Dynamic()); }},
        {"setOriginForImage", [] { ScriptImages::setOriginForImage(nullptr, 1, 1); }},
        {"clearImageUsingMask", [] { ScriptImages::clearImageUsingMask(nullptr, noise(2, 2), 0, 0); }},
        {"retainImageUsingMask", [] { ScriptImages::retainImageUsingMask(noise(2, 2), nullptr, 0, 0); }},
        {"flipImageVertical", [] { ScriptImages::flipImageVertical(nullptr); }},
        {"resizeImage", [] { ScriptImages::resizeImage(nullptr, 2, 2, true); }},
        {"imageToText", [] { ScriptImages::imageToText(nullptr); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " did not raise";
        } catch (const rt::ScriptError& e) {
            EXPECT_STREQ(e.what(), "Null Object Reference") << name;
        }
    }
    // Those that only change a target do nothing for null.
    ScriptImages::setXForImage(nullptr, 1);
    // These lack the image to change, or for drawImageOnImage the one to draw. They must return
    // quietly, since an exception here would fail the test.
    ScriptImages::clearImage(nullptr);
    ScriptImages::fillImage(nullptr, 1);
    ScriptImages::imageSwapColor(nullptr, 1, 2);
    ScriptImages::drawImageOnImage(nullptr, noise(2, 2), 0, 0, Dynamic());
    ScriptImages::drawTextOnImage(nullptr, "x", 0, 0, nullptr);
    EXPECT_EQ(ScriptImages::imageGetPixel(nullptr, 0, 0), 0);
}

// ---- image data ----

TEST(ScriptImageData, FillClearSwapAndSinglePixels) {
    auto img = std::make_shared<fw::BitmapData>(4, 4, true, 0);
    // The colour is given without alpha, and filling makes each pixel opaque although the image
    // began clear.
    ScriptImages::fillImage(img, 0x00FF00);
    for (std::uint32_t p : img->pixels()) EXPECT_EQ(p, 0xFF00FF00u);
    // The last two numbers are a width and a height: from 1,1 with 2 by 2, columns and rows 1 to 2
    // are cleared and 3,3 stays.
    ScriptImages::clearImagePartially(img, 1, 1, 2, 2);
    EXPECT_EQ(img->getPixel32(1, 1), 0u);
    EXPECT_EQ(img->getPixel32(2, 2), 0u);
    EXPECT_EQ(img->getPixel32(3, 3), 0xFF00FF00u);
    ScriptImages::imageSetPixel(img, 0, 0, 0x123456);
    EXPECT_EQ(ScriptImages::imageGetPixel(img, 0, 0), 0x123456);
    EXPECT_EQ(img->getPixel32(0, 0), 0xFF123456u) << "alpha kept";

    img->setPixel32(0, 0, 0xFFFF0000u);
    img->setPixel32(1, 0, 0x80FF0000u);
    img->setPixel32(2, 0, 0xFFFF0001u);
    // Only the exact opaque colour is swapped. The three pixels are that red, the same red at half
    // alpha, and a red one step off in blue, and just the first may change.
    ScriptImages::imageSwapColor(img, 0xFF0000, 0x0000FF);
    EXPECT_EQ(img->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(img->getPixel32(1, 0), 0x80FF0000u) << "half-transparent red spared";
    EXPECT_EQ(img->getPixel32(2, 0), 0xFFFF0001u);
    ScriptImages::clearImage(img);
    for (std::uint32_t p : img->pixels()) EXPECT_EQ(p, 0u);
}

TEST(ScriptImageData, SubImagesAreNeverNull) {
    auto source = noise(40, 40);
    struct Case {
        int x, y, w, h, outW, outH;
    };
    // An empty or negative size, or a corner outside the source, gives a 1x1 image; x = 40 is
    // already outside, as the last column is 39. A part that begins inside but runs over the edge
    // keeps the size asked for.
    const Case cases[] = {{0, 0, 0, 5, 1, 1}, {-1, 0, 5, 5, 1, 1}, {40, 0, 5, 5, 1, 1}, {0, 0, 5, -2, 1, 1}, {2, 3, 5, 4, 5, 4}, {30, 30, 20, 20, 20, 20}};
    for (const Case& c : cases) {
        DataPtr part = ScriptImages::getSubImage(source, c.x, c.y, c.w, c.h);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->get_width(), c.outW) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(part->get_height(), c.outH);
    }
    // From 30 to 39 the source has ten columns and ten rows to give, so pixels 0 to 9 of the part
    // are copied and those from 10 on were never written.
    DataPtr corner = ScriptImages::getSubImage(source, 30, 30, 20, 20);
    EXPECT_EQ(corner->getPixel32(0, 0), source->getPixel32(30, 30));
    EXPECT_EQ(corner->getPixel32(9, 9), source->getPixel32(39, 39));
    // The fill is read from a newly made image, so the test does not depend on its value.
    const std::uint32_t fill = fw::BitmapData(1, 1).getPixel32(0, 0);
    EXPECT_EQ(corner->getPixel32(10, 0), fill) << "beyond the source: the new image's fill";
    EXPECT_EQ(corner->getPixel32(19, 19), fill);
    EXPECT_EQ(ScriptImages::getSubImage(nullptr, 0, 0, 2, 2)->get_width(), 1);

    // The capture starts here, so that only the oversized request is counted: it must leave
    // exactly one trace line and still give an image.
    rt::TraceCapture traces;
    DataPtr huge = ScriptImages::getSubImage(source, 0, 0, 100000, 100000);
    EXPECT_EQ(huge->get_width(), 1) << "no image past the size limit";
    EXPECT_EQ(traces.lines().size(), 1u);
}

TEST(ScriptImageData, ResizeWithoutScalesIsAnExactCopy) {
    auto source = noise(6, 5);
    // Missing scales count as 1. Noise with random alpha shows that the copy is exact, and the
    // pointers differ, so changing the copy leaves the source alone.
    DataPtr copy = ScriptImages::resizeImage(source, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->pixels(), source->pixels());
    rt::TraceCapture traces;
    // Past the limit this gives null, where getSubImage gives a 1x1 image, so a caller has to
    // check the result.
    EXPECT_FALSE(ScriptImages::resizeImage(source, 1e6, 1e6, false)) << "past the size limit";
    EXPECT_EQ(traces.lines().size(), 1u);
}

TEST(ScriptImageData, FlipsMirrorAndTwoGiveTheImageBack) {
    // The sides differ, so mixing up the axes would show, and both are odd, so the middle column
    // or row must stay where it is.
    auto source = noise(5, 3);
    for (bool horizontal : {true, false}) {
        // Flipping changes the image in place, so each direction works on a clone and the source
        // stays as the reference.
        auto img = source->clone();
        horizontal ? ScriptImages::flipImageHorizontal(img) : ScriptImages::flipImageVertical(img);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(img->getPixel32(x, y), horizontal ? source->getPixel32(4 - x, y) : source->getPixel32(x, 2 - y));
        horizontal ? ScriptImages::flipImageHorizontal(img) : ScriptImages::flipImageVertical(img);
        EXPECT_EQ(img->pixels(), source->pixels()) << (horizontal ? "horizontal" : "vertical");
    }
}

TEST(ScriptImageData, MasksEraseOrRetainWhereTheyLie) {
    // Only the mask's alpha counts, not its colour: opaque black, half black and a clear white
    // pixel. The clear one is white so that a function reading the colour would be caught.
    auto mask = std::make_shared<fw::BitmapData>(2, 2, true, 0xFF000000u);
    mask->setPixel32(1, 0, 0x80000000u);
    mask->setPixel32(0, 1, 0x00FFFFFFu);

    auto img = std::make_shared<fw::BitmapData>(4, 4, true, 0xFFFF0000u);
    ScriptImages::clearImageUsingMask(img, mask, 1, 1);
    EXPECT_EQ(img->getPixel32(1, 1), 0u) << "under opaque mask: erased";
    // The mask's alpha is taken off the image's: 255 - 128 = 127, or 7F hex, while the red stays.
    // An erased pixel becomes 0 in colour too.
    EXPECT_EQ(img->getPixel32(2, 1), 0x7FFF0000u) << "under half: half left";
    EXPECT_EQ(img->getPixel32(1, 2), 0xFFFF0000u) << "under clear mask: kept";
    EXPECT_EQ(img->getPixel32(0, 0), 0xFFFF0000u) << "outside the mask";
    // Partly outside the image.
    ScriptImages::clearImageUsingMask(img, mask, -1, 3);
    EXPECT_EQ(img->getPixel32(0, 3), 0x7FFF0000u);

    // A new image, as the erasing above has changed the old one.
    img = std::make_shared<fw::BitmapData>(4, 4, true, 0xFFFF0000u);
    ScriptImages::retainImageUsingMask(img, mask, 2, 2);
    EXPECT_EQ(img->getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(img->getPixel32(3, 2), 0x80FF0000u);
    // Only the alpha is checked, so the colour left in a fully cleared pixel is not fixed by this
    // test.
    EXPECT_EQ(img->getPixel32(2, 3) >> 24, 0u);
    EXPECT_EQ(img->getPixel32(1, 1), 0xFFFF0000u) << "outside the mask: unchanged";
}

TEST(ScriptImageData, DrawingInTheNormalModeMergesAlpha) {
    auto dest = std::make_shared<fw::BitmapData>(4, 4, true, 0xFF0000FFu);
    auto source = std::make_shared<fw::BitmapData>(2, 2, true, 0xFFFF0000u);
    source->setPixel32(1, 1, 0x00FFFFFFu);
    ScriptImages::drawImageOnImage(source, dest, 1, 2, Dynamic(fw::BlendMode::NORMAL));
    EXPECT_EQ(dest->getPixel32(1, 2), 0xFFFF0000u);
    EXPECT_EQ(dest->getPixel32(2, 3), 0xFF0000FFu) << "a clear source pixel leaves the destination";
    EXPECT_EQ(dest->getPixel32(0, 0), 0xFF0000FFu);
    // The call leaves the destination in the shared dummyPoint. Code that keeps a value there
    // across a draw will find it overwritten.
    EXPECT_EQ(Script::dummyPoint->x, 1);
    EXPECT_EQ(Script::dummyPoint->y, 2);
}

TEST(ScriptImageData, TheTextFormRoundTripsPixelForPixel) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{17, 9}}) {
        // The seed is made from the size, so each image has its own noise: 3 by 2 uses 95.
        auto img = noise(w, h, static_cast<unsigned>(w * 31 + h));
        const std::string text = ScriptImages::imageToText(img);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // text begins with the size, such as 3;2; for the second image.
        EXPECT_EQ(text.rfind(std::to_string(w) + ";" + std::to_string(h) + ";", 0), 0u) << text;
        DataPtr back = callScriptStatic("imageFromText", {Dynamic(text)}).as<fw::BitmapData>();
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->get_width(), w);
        EXPECT_EQ(back->get_height(), h);
        EXPECT_TRUE(back->get_transparent());
        EXPECT_EQ(back->pixels(), img->pixels());
    }
}

TEST(ScriptImageData, TextsThatDoNotHoldTheirImageGiveNull) {
    const std::string four = ScriptImages::imageToText(noise(2, 2));  // 16 bytes
    // Cuts off the 2;2; in front and leaves the pixels as text, to be put behind false sizes
    // below.
    const std::string payload = four.substr(4);
    // Each text breaks one thing: a missing part, a size past the limit, negative or zero, a
    // number with a stray letter or space or too big for an int, or pixels that do not fit. 4;4
    // would need 64 bytes where the payload holds 16.
    const std::string cases[] = {
        "",
        "abc",
        "2;2",
        "100000;100000;" + payload,
        "4;4;" + payload,
        "2;2;" + payload.substr(0, 8),
        "-2;2;" + payload,
        "2;-2;" + payload,
        "0;2;",
        "2x;2;" + payload,
        " 2;2;" + payload,
        "2;99999999999;" + payload,
        "2;2;!!!!!!!!!!!!!!!!!!!!!!!!",
    };
    for (const std::string& text : cases) {
        // A new capture for each text, so that each refusal must leave its own single line.
        rt::TraceCapture traces;
        EXPECT_FALSE(ScriptImages::imageFromText(text)) << text;
        EXPECT_EQ(traces.lines().size(), 1u) << text;
    }
    // The unchanged text still loads, which shows that the payload reused above was good and the
    // changes caused the refusals.
    EXPECT_TRUE(ScriptImages::imageFromText(four));
}

TEST(ScriptImageData, ExternalImagesComeOnlyFromTheAssetLibrary) {
    rt::TraceCapture traces;
    // A name written as a file path gives null like any other the library does not hold; no file
    // is opened by it.
    EXPECT_FALSE(ScriptImages::getExternalImage("../../etc/passwd"));
    EXPECT_FALSE(ScriptImages::getExternalImage("/etc/passwd"));
    int calls = 0;
    // The callback only counts its calls, and the count must still be 0 when the function has
    // returned.
    ScriptImages::loadImageFromURL("https://example.com/a.png", rt::makeClosure("done", 1, [&](std::vector<Dynamic>&) {
                                       ++calls;
                                       return Dynamic();
                                   }));
    EXPECT_EQ(calls, 0) << "a load never completes";
}

}  // namespace

}  // namespace script_images_test
