// Frame animations over an animation model: own timers, looping and
// finishing, synced models, own duration lists and the lazy frame display.

#include "com/tessary/graphics/BitmapAnimation.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "framework/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace bitmap_animation_test {

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::graphics::BitmapAnimation;
using com::tessary::models::actor::Animation;
using com::tessary::models::actor::AnimationPtr;
using com::tessary::models::actor::Sprite;

// A drawing context that records the images it is asked to draw.
class RecordingG : public rt::Object {
public:
    void drawImage(const std::shared_ptr<fw::BitmapData>& image, double x, double y, double angle) {
        // The image pointer itself is kept, so a test can tell which frame was drawn and not
        // merely that one was.
        drawn.push_back(image);
        lastX = x;
        lastY = y;
        lastAngle = angle;
    }
    std::vector<std::shared_ptr<fw::BitmapData>> drawn;
    double lastX = 0, lastY = 0, lastAngle = 0;
};
// Registering the class lets the runtime find drawImage by name on this stand-alone context, which
// is not related to the engine's own.
const bool registered = rt::ClassBuilder<RecordingG>("testsupport.RecordingG").method<&RecordingG::drawImage>("drawImage").done();

class BitmapAnimationTest : public ::testing::Test {
protected:
    // The member sprite_ is initialised before this body runs, so the sprite is made before the
    // new game model is in place.
    BitmapAnimationTest() { com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>(); }
    // The tests change these statics freely. They are put back here so that no scale, flag or
    // tracked model carries over to the next test.
    ~BitmapAnimationTest() override {
        Config::antialias = false;
        Config::disposeImages = false;
        Engine::SCALE = 1;
        Animation::resetStatics();
        com::tessary::models::GameModel::resetStatics();
    }

    // A model of `count` frames of 33 x 20 pixels, each its own image.
    AnimationPtr model(std::vector<int> durations, bool looping, bool sync = false) {
        // The durations list sets the frame count: three durations make a sheet 99 pixels wide and
        // 20 high.
        const int count = static_cast<int>(durations.size());
        auto a = std::make_shared<Animation>(0, "walk", sprite_, Animation::SimpleShapes{}, Animation::PhysicsShapes{}, looping,
                                             sync, 33 * count, 20, 0, 0, std::move(durations), count, count, 1);
        for (auto& f : a->frames) f = std::make_shared<fw::BitmapData>(33, 20);
        return a;
    }

    std::shared_ptr<Sprite> sprite_ = std::make_shared<Sprite>(8, 0, "Hero", 0, false);
};

// A frame ends when the timer is strictly over its duration. That duration is then taken off and
// the rest carried on, so 110 ms on a 100 ms frame leaves 10.
TEST_F(BitmapAnimationTest, OwnTimerAdvancesAtMostOneFramePerUpdate) {
    struct Case {
        const char* name;
        bool looping;
        std::vector<double> steps;
        int frame;
        double timer;
        bool finished;
    };
    // With 1000 ms the timer drops to 900 and the frame moves by one. An update of 0 still finds
    // 900 over 100 and moves again, leaving 800. Steps of 101, 100, 100 leave 1 each time, going
    // 1, 2 and back to 0.
    const Case cases[] = {
        {"10 x 10 ms: timer 100 is not over 100", true, std::vector<double>(10, 10), 0, 100, false},
        {"the 11th moves on", true, std::vector<double>(11, 10), 1, 10, false},
        {"1000 ms: one frame only", true, {1000}, 1, 900, false},
        {"and the next update again", true, {1000, 0}, 2, 800, false},
        {"looping wraps", true, {101, 100, 100}, 0, 1, false},
        // Finished, it keeps wrapping its timer by the last frame's duration.
        {"not looping keeps the last frame", false, {101, 100, 100, 100}, 2, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = model({100, 100, 100}, c.looping);
        BitmapAnimation anim(m);
        for (double step : c.steps) anim.update(step);
        EXPECT_EQ(anim.getCurrentFrame(), c.frame);
        EXPECT_EQ(anim.timer, c.timer);
        EXPECT_EQ(anim.isFinished(), c.finished);
    }
}

TEST_F(BitmapAnimationTest, AFinishedAnimationNoLongerAsksForTheBitmap) {
    auto m = model({100, 100, 100}, false);
    BitmapAnimation anim(m);
    // Two steps of 101 end frames 0 and 1 and leave the timer at 2 on frame 2. The animation is on
    // its last frame but not yet finished.
    anim.update(101);
    anim.update(101);
    ASSERT_EQ(anim.getCurrentFrame(), 2);
    ASSERT_TRUE(anim.needsBitmapUpdate());
    anim.updateBitmap();
    for (int i = 0; i < 5; ++i) {
        // The first 150 brings the timer to 152, over the last frame's 100, and finishes the
        // animation. The frame stays at 2, so the bitmap already shown remains right.
        anim.update(150);
        EXPECT_TRUE(anim.isFinished());
        EXPECT_FALSE(anim.needsBitmapUpdate());
    }
    EXPECT_EQ(anim.getCurrentFrame(), 2);
}

TEST_F(BitmapAnimationTest, FramesShowOnlyWhenTheBitmapIsUpdated) {
    Config::antialias = true;
    Engine::SCALE = 2;
    auto m = model({100, 100}, true);
    BitmapAnimation anim(m);
    // The image is centred on the origin: half of 33 x 20 at scale 2 is 33 and 20, hence -33 and
    // -20.
    EXPECT_EQ(anim.get_x(), -33);
    EXPECT_EQ(anim.get_y(), -20);
    EXPECT_EQ(anim.get_bitmapData(), m->frames[0]);
    EXPECT_TRUE(anim.get_smoothing());
    EXPECT_FALSE(anim.needsBitmapUpdate());
    // Over 100 ms the frame index moves to 1, but the old image stays until updateBitmap is
    // called. Stepping and showing are separate.
    anim.update(150);
    EXPECT_EQ(anim.get_bitmapData(), m->frames[0]);
    ASSERT_TRUE(anim.needsBitmapUpdate());
    anim.updateBitmap();
    EXPECT_EQ(anim.get_bitmapData(), m->frames[1]);
    // Setting the image turns smoothing off; the update turns it back on.
    EXPECT_TRUE(anim.get_smoothing());
    EXPECT_FALSE(anim.needsBitmapUpdate());
    // reset asks again even on frame 0.
    anim.setFrame(0);
    anim.updateBitmap();
    // The frame is 0 and already shown, so comparing frame numbers would not ask for an update.
    // After reset one is wanted regardless.
    anim.reset();
    EXPECT_TRUE(anim.needsBitmapUpdate());
    // New frames of another size: recentred.
    m->frameWidth = 10;
    m->frames[0] = std::make_shared<fw::BitmapData>(10, 20);
    // Must follow the changes to the model, as it takes both the position and the current image
    // from it: 10 * 2 / 2 = 10.
    anim.framesUpdated();
    EXPECT_EQ(anim.get_x(), -10);
    EXPECT_EQ(anim.get_bitmapData(), m->frames[0]);
}

TEST_F(BitmapAnimationTest, OneFrameAnimationsStartFinished) {
    for (bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "not looping");
        auto m = model({100}, looping);
        BitmapAnimation anim(m);
        // With a single frame there is nothing to step through, so even a looping animation counts
        // as finished until setFrame or reset clears that.
        EXPECT_TRUE(anim.isFinished());
        anim.setFrame(0);
        EXPECT_FALSE(anim.isFinished());
        anim.update(100);
        EXPECT_FALSE(anim.isFinished());
        // The timer goes from exactly 100, which is not over the duration, to 101, which is.
        // Without looping that finishes it; with looping frame 0 follows itself.
        anim.update(1);
        EXPECT_EQ(anim.isFinished(), !looping);
        anim.reset();
        EXPECT_FALSE(anim.isFinished());
    }
}

TEST_F(BitmapAnimationTest, SetFrameFallsBackToZeroAndMovesTheSharedFrame) {
    auto m = model({100, 100, 100}, true);
    BitmapAnimation anim(m);
    anim.setFrame(2);
    // The shared frame moves even though this model is not synced.
    EXPECT_EQ(m->sharedFrameIndex, 2);
    anim.update(50);
    // One index far too high, one negative, and 3, the first past the end of three frames.
    for (int frame : {7, -1, 3}) {
        anim.setFrame(2);
        anim.setFrame(frame);
        EXPECT_EQ(anim.getCurrentFrame(), 0);
        EXPECT_EQ(m->sharedFrameIndex, 0);
        EXPECT_EQ(anim.timer, 0);
    }
    // setFrame restarts the animation's own timer but leaves the model's shared one alone.
    m->sharedTimer = 40;
    anim.setFrame(1);
    EXPECT_EQ(m->sharedTimer, 40);
}

TEST_F(BitmapAnimationTest, SettingADurationCopiesTheModelsListFirst) {
    auto m = model({100, 100, 100}, true);
    BitmapAnimation mine(m), other(m);
    // The addresses are equal: until a duration is set, the animation reads the model's list and
    // has none of its own.
    EXPECT_EQ(&mine.getFrameDurations(), &m->durations);
    mine.setFrameDuration(1, 50);
    EXPECT_EQ(mine.getFrameDurations(), (std::vector<int>{100, 50, 100}));
    EXPECT_EQ(m->durations, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(other.getFrameDurations(), (std::vector<int>{100, 100, 100}));
    // The shortened 50 belongs to frame 1. Frame 0 still lasts 100, so 60 ms do not end it.
    mine.update(60);
    EXPECT_EQ(mine.getCurrentFrame(), 0);

    // An index out of range still gives the animation its own list.
    BitmapAnimation third(m);
    // The copy is made before the index is checked, so nothing changes in value but the list is no
    // longer the model's.
    third.setFrameDuration(9, 1);
    EXPECT_TRUE(third.individualDurations);
    EXPECT_NE(&third.getFrameDurations(), &m->durations);
    other.setFrameDurations(30);
    EXPECT_EQ(other.getFrameDurations(), (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(other.getNumFrames(), 3);
    EXPECT_EQ(m->durations, (std::vector<int>{100, 100, 100}));
}

TEST_F(BitmapAnimationTest, SyncedAnimationsShowTheModelsSharedFrame) {
    auto m = model({100, 50, 100}, true, true);
    // updateAll steps the tracked models, so without this the shared frame would stand still.
    Animation::track(m);
    BitmapAnimation a(m), b(m);
    b.setFrameDurations(5);  // ignored while synced
    for (int step = 0; step < 40; ++step) {
        // The models are stepped before their animations, which copy the shared frame and timer.
        // In the other order a and b would be one step behind.
        Animation::updateAll(10);
        a.update(10);
        b.update(10);
        ASSERT_EQ(a.getCurrentFrame(), m->sharedFrameIndex) << step;
        ASSERT_EQ(b.getCurrentFrame(), a.getCurrentFrame()) << step;
        ASSERT_EQ(a.timer, m->sharedTimer) << step;
        ASSERT_FALSE(a.isFinished());
    }
    EXPECT_EQ(m->sharedFrameIndex, 1);  // 400 ms: 110 + 60 + 110 + 110, then 10 more
}

TEST_F(BitmapAnimationTest, FramesOnTheCardAreNeitherHandedOutNorDrawn) {
    auto m = model({100, 100}, true);
    BitmapAnimation anim(m);
    auto g = std::make_shared<RecordingG>();
    anim.draw(g, 4, 5, 90, 0.5);
    ASSERT_EQ(g->drawn.size(), 1u);
    EXPECT_EQ(g->drawn[0], m->frames[0]);
    EXPECT_EQ(g->lastAngle, 90);
    EXPECT_EQ(anim.getCurrentImage(), m->frames[0]);

    Config::disposeImages = true;
    EXPECT_EQ(anim.getCurrentImage(), m->frames[0]);  // still readable
    // disposeImages alone does not hide a frame. It also has to have lost its pixels in memory,
    // and then UNLOADED is handed out in its place.
    m->frames[0]->disposeSoftwareBuffer();
    EXPECT_EQ(anim.getCurrentImage(), Animation::UNLOADED);
    anim.draw(g, 4, 5, 0, 1);
    // Still the one image from the first draw: the second call drew nothing.
    EXPECT_EQ(g->drawn.size(), 1u);
}

// The step reads the model through the address it kept: a write by name
// must move it, and a model let go must read as none.
TEST_F(BitmapAnimationTest, TheStepFollowsTheModelAsWrittenAndLetGo) {
    struct Case {
        const char* name;
        // 0: keep the first; 1: a by-name write of a second, of 40 ms frames,
        // not looping; 2: the same second, synced and looping; 3: let go of
        // the first; 4: a by-name write of null.
        int change;
        std::vector<int> frames;  // after each of four 50 ms updates
        bool finished;
        std::size_t durations;
    };
    // First model: 50 and 100 are not over 100, 150 moves to frame 1 with 50 left, and 200 brings
    // that to 100. Second model: 50 is over 40, so frame 1 comes at once, and the next update
    // finishes it.
    const Case cases[] = {
        {"the first, 100 ms frames", 0, {0, 0, 1, 1}, false, 2},
        {"a second written by name", 1, {1, 1, 1, 1}, true, 2},
        {"a synced second shows its shared frame", 2, {1, 1, 1, 1}, false, 2},
        // No model: no durations, so every update is past its frame.
        {"the first let go", 3, {1, 1, 1, 1}, true, 0},
        {"null written by name", 4, {1, 1, 1, 1}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = model({100, 100}, true);
        auto second = model({40, 40}, c.change == 2, c.change == 2);
        // Nothing calls updateAll here, so the synced case keeps showing this frame 1.
        second->sharedFrameIndex = 1;
        auto anim = std::make_shared<BitmapAnimation>(first);
        if (c.change == 1 || c.change == 2) anim->setFieldByName("model", rt::Dynamic(second));
        // This was the last owner, so the model is destroyed. The animation does not keep its
        // model alive and must notice that it is gone.
        if (c.change == 3) first.reset();
        if (c.change == 4) anim->setFieldByName("model", rt::Dynamic());
        std::vector<int> frames;
        for (int i = 0; i < 4; ++i) {
            anim->update(50);
            frames.push_back(anim->getCurrentFrame());
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(anim->isFinished(), c.finished);
        EXPECT_EQ(anim->getFrameDurations().size(), c.durations);
        EXPECT_EQ(anim->getFieldByName("model").isNull(), c.change >= 3);
    }
}

TEST_F(BitmapAnimationTest, MadeByNameOverAModel) {
    // The local pointer keeps the model alive, as the animation made from it does not own it.
    auto m = model({100, 100}, true);
    std::vector<rt::Dynamic> args{rt::Dynamic(m)};
    auto anim = rt::ClassRegistry::instance().createInstance("com.tessary.graphics.BitmapAnimation", args);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->getFieldByName("numFrames").toInt(), 2);
    EXPECT_EQ(anim->getFieldByName("durations").asArray()->length(), 2);
}

}  // namespace

}  // namespace bitmap_animation_test
