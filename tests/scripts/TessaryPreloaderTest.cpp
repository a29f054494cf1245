/*
 * Checks the loading screen's layout, its reaction to progress and frame events, and the optional
 * picture read from the config folder. The screen takes the window size from the statics of a
 * class registered as "Universal" and its scale from Engine's statics, so the fixture registers a
 * substitute class and sets both before a test builds a screen. Those values are shared by the
 * whole process, and the fixture puts them back after each test. A change of scale is checked on a
 * newly built screen.
 */
#include "scripts/TessaryPreloader.h"

#include "com/tessary/Engine.h"
#include "framework/events/Event.h"
#include "framework/events/ProgressEvent.h"

#include "framework/display/Bitmap.h"
#include "framework/display/BitmapData.h"
#include "framework/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

#include "support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tessary_preloader_test {

namespace {

using com::tessary::Engine;

// The program's root sprite class is not part of this test program; the
// loading screen reads the window size from whatever class has its name.
class UniversalStandIn final : public rt::Object {
public:
    static inline double windowWidth = 0;
    static inline double windowHeight = 0;
};

// The registry outlives a single test while SetUp runs before each one, so a class already
// registered under the name is kept and not built a second time.
void registerStandIn() {
    if (rt::ClassRegistry::instance().resolveClass("Universal")) return;
    rt::ClassBuilder<UniversalStandIn>("Universal")
        .noConstructor()
        .staticField<&UniversalStandIn::windowWidth>("windowWidth")
        .staticField<&UniversalStandIn::windowHeight>("windowHeight")
        .done();
}

class TessaryPreloaderTest : public ::testing::Test {
protected:
    // The class has to be registered before it is resolved, since the result is dereferenced at
    // once. The tests' expected positions are worked out from this 1136 by 640 window at scale 1.
    void SetUp() override {
        registerStandIn();
        const rt::ClassInfo* u = rt::ClassRegistry::instance().resolveClass("Universal");
        u->setStatic("windowWidth", 1136.0);
        u->setStatic("windowHeight", 640.0);
        Engine::SCALE = 1;
        Engine::screenScaleX = Engine::screenScaleY = 1;
    }
    // The registration stays in place; only the window size and the engine's statics are cleared,
    // so a scale set in one test does not reach the next.
    void TearDown() override {
        const rt::ClassInfo* u = rt::ClassRegistry::instance().resolveClass("Universal");
        u->setStatic("windowWidth", 0.0);
        u->setStatic("windowHeight", 0.0);
        Engine::resetStatics();
    }
    // Measured in the parent's coordinates, so the result can be compared with the child's own x
    // and y. The object must already have a parent.
    static fw::Rectangle bounds(const fw::DisplayObjectPtr& o) { return *o->getBounds(o->get_parent()); }
};

TEST_F(TessaryPreloaderTest, TheBarIsCentredAndSizedInGamePixelsAtEveryScale) {
    auto holder = std::make_shared<scripts::TessaryPreloader>();
    scripts::TessaryPreloader& p = *holder;
    EXPECT_FALSE(p.started);
    EXPECT_EQ(p.barWidth, 120);
    EXPECT_EQ(p.barHeight, 8);
    ASSERT_EQ(p.get_numChildren(), 4);
    EXPECT_EQ(p.getChildAt(0), p.background);
    EXPECT_EQ(p.getChildAt(3), p.bar);
    fw::Rectangle bg = bounds(p.background);
    EXPECT_DOUBLE_EQ(bg.width, 1136);
    EXPECT_DOUBLE_EQ(bg.height, 640);
    // Centred in the window: (1136 - 120) / 2 = 508 across and (640 - 8) / 2 = 316 down.
    EXPECT_DOUBLE_EQ(p.bar->get_x(), 508);
    EXPECT_DOUBLE_EQ(p.bar->get_y(), 316);
    // The frame reaches 2 pixels past the bar on each side, so 508 - 2 = 506 and 120 + 4 = 124.
    fw::Rectangle frame = bounds(p.barBorder);
    EXPECT_DOUBLE_EQ(frame.x, 506);
    EXPECT_DOUBLE_EQ(frame.y, 314);
    EXPECT_DOUBLE_EQ(frame.width, 124);
    EXPECT_DOUBLE_EQ(frame.height, 12);
    ASSERT_TRUE(p.bar->scrollRectValue());
    // A clip of zero width leaves none of the bar showing before the first progress event.
    EXPECT_DOUBLE_EQ(p.bar->scrollRectValue()->width, 0);

    Engine::SCALE = 2;
    auto doubledHolder = std::make_shared<scripts::TessaryPreloader>();
    scripts::TessaryPreloader& doubled = *doubledHolder;
    EXPECT_EQ(doubled.barWidth, 240);
    EXPECT_EQ(doubled.barHeight, 16);
    fw::Rectangle frame2 = bounds(doubled.barBorder);
    // The margin doubles along with the bar: 240 + 2 * 4 = 248 and 16 + 2 * 4 = 24.
    EXPECT_DOUBLE_EQ(frame2.width, 248);
    EXPECT_DOUBLE_EQ(frame2.height, 24);
    EXPECT_DOUBLE_EQ(doubled.bar->get_x(), 1136 / 2.0 - 120);

    // A screen scale below 1 truncates to whole pixels.
    Engine::SCALE = 1;
    Engine::screenScaleX = Engine::screenScaleY = 0.9;
    auto shrunk = std::make_shared<scripts::TessaryPreloader>();
    EXPECT_EQ(shrunk->barWidth, 108);
    // 8 * 0.9 = 7.2 is cut to 7, while 120 * 0.9 gives 108.
    EXPECT_EQ(shrunk->barHeight, 7);
}

TEST_F(TessaryPreloaderTest, ProgressEventsClipTheBarToTheLoadedFraction) {
    auto p = std::make_shared<scripts::TessaryPreloader>();
    // The clip is read straight after the dispatch, so the listener has to update it within the
    // call. A quarter loaded gives 120 * 25 / 100 = 30.
    auto progress = [&](double loaded, double total) {
        p->dispatchEvent(std::make_shared<fw::ProgressEvent>(fw::ProgressEvent::PROGRESS, false, false, loaded, total));
        return p->bar->scrollRectValue()->width;
    };
    EXPECT_DOUBLE_EQ(progress(0, 100), 0);
    EXPECT_DOUBLE_EQ(progress(25, 100), 30);
    EXPECT_DOUBLE_EQ(progress(100, 100), 120);
    EXPECT_DOUBLE_EQ(p->bar->scrollRectValue()->height, 8);

    p->dispatchEvent(std::make_shared<fw::Event>(fw::Event::ENTER_FRAME));
    EXPECT_TRUE(p->started);
    EXPECT_EQ(p->getBackgroundColor(), 0x336699);
    EXPECT_DOUBLE_EQ(p->getWidth(), 1136);
    EXPECT_DOUBLE_EQ(p->getHeight(), 640);
}

TEST_F(TessaryPreloaderTest, ThePictureFromTheConfigurationFolderLiesBetweenBackgroundAndBar) {
    testsupport::ScratchFolder work("preloader-bg");
    fw::BitmapData picture(30, 20, false, 0xFF336699);
    auto png = picture.encodePng();
    work.write("config/preloader-bg.png", std::string(png.begin(), png.end()));
    // The screen looks for the picture relative to the working directory while it is being built,
    // so the directory is changed only around the construction. It is restored before the first
    // assertion, which could end the test early.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    auto p = std::make_shared<scripts::TessaryPreloader>();
    std::filesystem::current_path(cwd);

    // The picture adds a fifth child at index 1, which moves the bar from index 3 to 4.
    ASSERT_EQ(p->get_numChildren(), 5);
    auto bitmap = std::dynamic_pointer_cast<fw::Bitmap>(p->getChildAt(1));
    ASSERT_TRUE(bitmap);
    EXPECT_DOUBLE_EQ(bitmap->get_x(), 0);
    // The picture keeps its own width of 30 and is not stretched to the window.
    EXPECT_DOUBLE_EQ(bitmap->get_width(), 30);
    EXPECT_EQ(p->getChildAt(0), p->background);
    EXPECT_EQ(p->getChildAt(4), p->bar);
}

}  // namespace

}  // namespace tessary_preloader_test
