// Attached image wrappers: the position rule from the parent's anchor, the
// origin point that moves without moving the image, and the scale they
// take from the engine or, for a screen-sized image, from the screen.

#include "com/tessary/graphics/BitmapWrapper.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/EngineScaleUpdateListener.h"
#include "com/tessary/graphics/fonts/Label.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "support/engine/FakeStageView.h"

#include <gtest/gtest.h>

#include <memory>

namespace bitmap_wrapper_test {

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::graphics::BitmapWrapper;

// Each test changes engine-wide statics that BitmapWrapper reads, so the fixture saves all five in
// SetUp and puts them back in TearDown, which GoogleTest also runs after a failed assertion.
// Without that, a scale or stage left by one test would change the numbers in the next.
class BitmapWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values are copied before any overwrite below; the stage and screen scales are
        // saved too, though just one test replaces them.
        scale_ = Engine::SCALE;
        screenX_ = Engine::screenScaleX;
        screenY_ = Engine::screenScaleY;
        stage_ = Engine::stage;
        autoscale_ = Config::autoscaleImages;
        // A scale other than 1 makes a forgotten multiplication visible in every expected
        // position. It has to be set before wrap is called, because a wrapper already has its
        // scale when its constructor returns.
        Engine::SCALE = 2;
        Config::autoscaleImages = true;
    }
    void TearDown() override {
        Engine::SCALE = scale_;
        Engine::screenScaleX = screenX_;
        Engine::screenScaleY = screenY_;
        Engine::stage = stage_;
        Config::autoscaleImages = autoscale_;
    }
    // Builds a fresh opaque white image of w by h pixels; the size is what matters, since it
    // decides whether the wrapper counts as screen-sized.
    static std::shared_ptr<BitmapWrapper> wrap(int w, int h) {
        return std::make_shared<BitmapWrapper>(std::make_shared<fw::Bitmap>(std::make_shared<fw::BitmapData>(w, h, true, 0xFFFFFFFF)));
    }

private:
    double scale_ = 1, screenX_ = 0, screenY_ = 0;
    std::shared_ptr<com::tessary::engine::StageView> stage_;
    bool autoscale_ = false;
};

TEST_F(BitmapWrapperTest, PlacedFromTheAnchorAndTurnedAboutItsOrigin) {
    auto w = wrap(16, 8);
    ASSERT_EQ(w->get_numChildren(), 1);
    EXPECT_EQ(w->getChildAt(0), w->img);
    EXPECT_EQ(w->get_scaleX(), 2);
    w->cacheParentAnchor = std::make_shared<fw::Point>(10, 20);
    // Position is imgX times the engine scale minus the anchor: x = 5 * 2 - 10 = 0 and y = 5 * 2 -
    // 20 = -10.
    EXPECT_EQ(w->set_imgX(5), 5);
    w->set_imgY(5);
    EXPECT_EQ(w->get_x(), 0);
    EXPECT_EQ(w->get_y(), -10);

    // The second pass repeats the same origin to show that the shift is not added twice: x stays 0
    // + 8 * 2 = 16 and y stays -10 + 4 * 2 = -2.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again ? "the same origin again" : "a new origin");
        w->setOrigin(8, 4);
        EXPECT_EQ(w->get_x(), 16);
        EXPECT_EQ(w->get_y(), -2);
        EXPECT_EQ(w->img->get_x(), -8);
        EXPECT_EQ(w->img->get_y(), -4);
        // The image's corner stays where imgX, imgY put it.
        double cx = 0, cy = 0;
        // Maps the image's own offset through the wrapper's matrix into the parent's space: 16 +
        // (-8) * 2 = 0 and -2 + (-4) * 2 = -10, the position from before the origin moved.
        w->localMatrix().apply(w->img->get_x(), w->img->get_y(), cx, cy);
        EXPECT_EQ(cx, 0);
        EXPECT_EQ(cy, -10);
    }
    EXPECT_EQ(w->get_imgX(), 5);
    EXPECT_EQ(w->offsetX, 8);

    // A moved anchor takes effect with the next position update.
    w->cacheParentAnchor = std::make_shared<fw::Point>(0, 0);
    // With a zero anchor, x = 5 * 2 + 8 * 2 = 26 and y = 5 * 2 + 4 * 2 = 18, so the origin's share
    // survives the update.
    w->updatePosition();
    EXPECT_EQ(w->get_x(), 26);
    EXPECT_EQ(w->get_y(), 18);
}

TEST_F(BitmapWrapperTest, AScreenSizedImageFollowsTheScreenUntilTheScaleIsUpdated) {
    auto stage = std::make_shared<testsupport::FakeStageView>();
    stage->width = 40;
    stage->height = 30;
    // The stage and both screen scales must be in place before wrap, as the constructor compares
    // the image's size with the stage's.
    Engine::stage = stage;
    Engine::screenScaleX = 2;
    Engine::screenScaleY = 4;
    auto screen = wrap(40, 30);
    // A match takes the inverse of the screen scale on each axis, 1 / 2 and 1 / 4, in place of the
    // engine's 2.
    EXPECT_EQ(screen->get_scaleX(), 0.5);
    EXPECT_EQ(screen->get_scaleY(), 0.25);
    EXPECT_EQ(wrap(40, 31)->get_scaleY(), 2) << "only exactly the stage's size";

    // Rotation and position are set first so that updateScale has something to reset and something
    // to recompute.
    screen->set_rotation(30);
    screen->set_imgX(3);
    screen->updateScale();
    EXPECT_EQ(screen->get_scaleX(), 2);
    EXPECT_EQ(screen->get_scaleY(), 2);
    EXPECT_EQ(screen->get_rotation(), 0) << "a pure scale";
    // No anchor was given, so x is 3 * 2 = 6.
    EXPECT_EQ(screen->get_x(), 6) << "and the position again";
}

TEST_F(BitmapWrapperTest, AutoscaleOffKeepsTheLastScaleAndSmoothingIsTheImages) {
    auto w = wrap(4, 4);
    w->set_imgX(1);
    // Changing the engine scale does not reach an existing wrapper by itself; the calls below
    // bring it in.
    Engine::SCALE = 3;
    w->setAutoscale(false);
    EXPECT_FALSE(w->autoscale);
    EXPECT_EQ(w->get_scaleX(), 2) << "only repositioned";
    // The position uses the current engine scale, 1 * 3 = 3, although the wrapper's own scale is
    // still the old 2.
    EXPECT_EQ(w->get_x(), 3);
    w->setAutoscale(true);
    EXPECT_EQ(w->get_scaleX(), 3);

    // The wrapper copies this setting when it is built, so it must change before wrap; such a
    // wrapper starts at scale 1 and updateScale leaves it there.
    Config::autoscaleImages = false;
    auto plain = wrap(4, 4);
    EXPECT_FALSE(plain->autoscale);
    EXPECT_EQ(plain->get_scaleX(), 1);
    plain->updateScale();
    EXPECT_EQ(plain->get_scaleX(), 1);

    // Smoothing is checked in both directions, since the wrapper keeps no separate value: it reads
    // the image's flag and writes to it.
    plain->img->set_smoothing(true);
    EXPECT_TRUE(plain->get_smoothing());
    plain->set_smoothing(false);
    EXPECT_FALSE(plain->img->get_smoothing());
    EXPECT_THROW(std::make_shared<BitmapWrapper>(nullptr), rt::ScriptError);
}

TEST_F(BitmapWrapperTest, WrappersAndLabelsAreScaleListenersByCastAndByName) {
    std::shared_ptr<fw::DisplayObject> objects[] = {wrap(4, 4), std::make_shared<com::tessary::graphics::fonts::Label>()};
    for (const auto& object : objects) {
        // The objects are held by their display base, so this casts across to the listener
        // interface and gives null if the class does not implement it.
        EXPECT_TRUE(dynamic_cast<com::tessary::graphics::EngineScaleUpdateListener*>(object.get()));
        auto update = object->getFieldByName("updateScale").asFunction();
        ASSERT_TRUE(update);
        update->call({});
    }
    EXPECT_EQ(objects[0]->get_scaleX(), 2);
}

}  // namespace

}  // namespace bitmap_wrapper_test
