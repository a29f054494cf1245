/*
 * Checks how a requested screen becomes a window size, an asset scale and a sprite placement, in
 * two ways. The table tests hand plain inputs to Universal::computeLayout and compare the layout
 * it returns. The UniversalScreenTest fixture sets the static Config, puts a Universal on the
 * stage of an application with a dummy window backend, and reads the results from the backend
 * state, the sprite and the Engine statics. Those statics outlive a test, so the fixture restores
 * what it changes.
 */
#include "app/Universal.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/Scale.h"
#include "com/tessary/graphics/ScaleMode.h"
#include "framework/app/Application.h"
#include "framework/app/Lib.h"
#include "framework/app/Window.h"
#include "framework/app/dummy/DummyWindowBackend.h"
#include "framework/display/Stage.h"

#include "runtime/Array.h"
#include "runtime/Trace.h"

#include <gtest/gtest.h>

namespace universal_test {

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::graphics::ScaleMode;
using Input = Universal::ScreenInput;
using Layout = Universal::ScreenLayout;

// Leaves full and the full-screen sizes at their defaults, so the window comes from the stage size
// times gameScale: 320 x 240 at 2 gives 640 x 480.
Input windowed(int w, int h, double gameScale, int mode, std::vector<std::string> scales) {
    Input in;
    in.stageWidth = w;
    in.stageHeight = h;
    in.gameScale = gameScale;
    in.scaleMode = mode;
    in.enabledScales = std::move(scales);
    return in;
}

Input fullScreen(int w, int h, double dw, double dh, int mode, std::vector<std::string> scales) {
    Input in = windowed(w, h, 1, mode, std::move(scales));
    in.full = true;
    in.fullScreenWidth = dw;
    in.fullScreenHeight = dh;
    return in;
}

// One row of the table: the input, then the expected layout. Rows are filled by position, so a
// field added or moved here has to be added or moved in every row.
struct ScaleCase {
    const char* name;
    Input in;
    double windowWidth, windowHeight, theoretical, scale;
    const char* imgBase;
    double scaleX, scaleY, x, y, logicalWidth, logicalHeight;
};

TEST(UniversalScaling, TableOfWindowsModesAndEnabledScales) {
    // The smaller ratio decides the letterbox: 1920 / 1136 is about 1.690, 1080 / 640 is 1.6875.
    // At 1.6875 the 1136 columns take 1917 of the 1920 pixels, and half of the 3 left over is the
    // expected x of 1.5.
    const double fsScale = 1080.0 / 640.0;  // 1.6875
    // Asset scale times sprite scale makes up the size on screen: in a doubled window the sprite
    // scales by 2 with 1x assets and by 1 with 2x assets. With only 3x for a window of 4, the
    // sprite adds 4 / 3. Fill takes the larger ratio, 300 / 100 = 3, so the height becomes 300 in
    // a window of 150 and y is (150 - 300) / 2 = -75.
    const ScaleCase cases[] = {
        {"design size, not scaled", windowed(1136, 640, 1, ScaleMode::SCALE_TO_FIT_LETTERBOX, {"1x"}), 1136, 640, 1, 1, "1x", 1, 1, 0, 0, 1136, 640},
        {"2x assets fill a doubled window", windowed(320, 240, 2, ScaleMode::SCALE_TO_FIT_LETTERBOX, {"1x", "2x"}), 640, 480, 2, 2, "2x", 1, 1, 0, 0, 320, 240},
        {"1x only: the sprite scales by 2", windowed(320, 240, 2, ScaleMode::SCALE_TO_FIT_LETTERBOX, {"1x"}), 640, 480, 2, 1, "1x", 2, 2, 0, 0, 320, 240},
        {"no scaling makes up for missing 2x", windowed(320, 240, 2, ScaleMode::NO_SCALING, {"1x"}), 640, 480, 2, 1, "1x", 2, 2, 0, 0, 320, 240},
        {"no scaling with 2x assets", windowed(320, 240, 2, ScaleMode::NO_SCALING, {"2x"}), 640, 480, 2, 2, "2x", 1, 1, 0, 0, 320, 240},
        {"1.5 window picks 1.5x below 2x", windowed(320, 240, 1.5, ScaleMode::SCALE_TO_FIT_LETTERBOX, {"1.5x", "2x"}), 480, 360, 1.5, 1.5, "1.5x", 1, 1, 0, 0, 320, 240},
        {"4x window with only 3x", windowed(100, 100, 4, ScaleMode::STRETCH_TO_FIT, {"3x"}), 400, 400, 4, 3, "3x", 4.0 / 3, 4.0 / 3, 0, 0, 100, 100},
        {"stretch distorts", fullScreen(100, 100, 300, 150, ScaleMode::STRETCH_TO_FIT, {}), 300, 150, 1.5, 1, "1x", 3, 1.5, 0, 0, 100, 100},
        {"fill overflows and centres negative", fullScreen(100, 100, 300, 150, ScaleMode::SCALE_TO_FIT_FILL, {}), 300, 150, 1.5, 1, "1x", 3, 3, 0, -75, 100, 100},
        {"letterbox full screen 1920x1080", fullScreen(1136, 640, 1920, 1080, ScaleMode::SCALE_TO_FIT_LETTERBOX, {"1x"}), 1920, 1080, 1.5, 1, "1x", fsScale, fsScale, 1.5, 0, 1136, 640},
        {"fit-fullscreen widens the view", fullScreen(1136, 640, 1920, 1080, ScaleMode::SCALE_TO_FIT_FULLSCREEN, {"1x"}), 1920, 1080, 1.5, 1, "1x", fsScale, fsScale, 0, 0, 1920 / fsScale, 640},
        {"fullscreen mode, no centring", fullScreen(320, 240, 1280, 720, ScaleMode::FULLSCREEN, {"1x"}), 1280, 720, 3, 1, "1x", 3, 3, 0, 0, 320 + (1280 / 3.0 - 320), 240},
        {"unknown mode keeps scale 1", windowed(320, 240, 2, 9, {"1x"}), 640, 480, 2, 1, "1x", 1, 1, 160, 120, 320, 240},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = Universal::computeLayout(c.in);
        EXPECT_DOUBLE_EQ(l.windowWidth, c.windowWidth);
        EXPECT_DOUBLE_EQ(l.windowHeight, c.windowHeight);
        EXPECT_DOUBLE_EQ(l.theoreticalScale, c.theoretical);
        EXPECT_DOUBLE_EQ(l.scale, c.scale);
        EXPECT_EQ(l.imgBase, c.imgBase);
        EXPECT_DOUBLE_EQ(l.scaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(l.scaleY, c.scaleY);
        EXPECT_NEAR(l.x, c.x, 1e-9);
        EXPECT_NEAR(l.y, c.y, 1e-9);
        EXPECT_NEAR(l.logicalWidth, c.logicalWidth, 1e-9);
        EXPECT_NEAR(l.logicalHeight, c.logicalHeight, 1e-9);
    }
}

TEST(UniversalScaling, DeviceClassFromTheWindowSides) {
    struct DeviceCase {
        double w, h;
        bool Layout::*flag;
    };
    const DeviceCase cases[] = {
        {480, 320, &Layout::isStandardIOS}, {640, 1136, &Layout::isExtendedIOS}, {1334, 750, &Layout::isIPhone6},
        {1125, 2001, &Layout::isIPhone6Plus}, {2436, 1125, &Layout::isIPhoneX}, {768, 1024, &Layout::isTabletIOS},
    };
    for (const auto& c : cases) {
        Layout l = Universal::computeLayout(fullScreen(100, 100, c.w, c.h, ScaleMode::NO_SCALING, {}));
        // Bools add up as 0 or 1, so a sum of 1 together with the expected flag shows that no
        // other class was set.
        int set = l.isStandardIOS + l.isExtendedIOS + l.isIPhone6 + l.isIPhone6Plus + l.isIPhoneX + l.isTabletIOS;
        EXPECT_TRUE(l.*c.flag) << c.w << "x" << c.h;
        EXPECT_EQ(set, 1) << c.w << "x" << c.h;
    }
    // A window at the design size is not scaled, so no class is decided.
    Layout same = Universal::computeLayout(windowed(768, 1024, 1, ScaleMode::NO_SCALING, {}));
    // 768 x 1024 is the tablet size of the table above, so it is the matching design size that
    // leaves the flag unset.
    EXPECT_FALSE(same.isTabletIOS);
}

// initScreen applied to a real (dummy-backed) window, stage and sprite.
class UniversalScreenTest : public ::testing::Test {
protected:
    // The factory has to be in place before create makes the window, and initWindow needs that
    // window. The settings are saved before a test body can change them.
    void SetUp() override {
        fw::Application::setBackendFactory([this] {
            auto b = std::make_unique<fw::DummyWindowBackend>();
            // The backend is moved away below, so its shared state is taken first; through it the
            // tests read the window size and set the display size.
            state = b->state();
            return fw::WindowBackendPtr(std::move(b));
        });
        auto win = rt::Record::make();
        win->setField("title", "Bramblekeep");
        win->setField("width", 1136);
        win->setField("height", 640);
        auto cfg = rt::Record::make();
        cfg->setField("windows", rt::Array::of({win}));
        app = std::make_shared<fw::Application>();
        app->create(cfg);
        Universal::initWindow(app->window());
        saved = {Config::stageWidth, Config::stageHeight, Config::gameScale, Config::scaleMode, Config::scales};
    }
    // The factory lambda captures this fixture, so it is removed before the fixture goes. Config
    // gets back the values SetUp saved.
    void TearDown() override {
        Engine::resetStatics();
        Config::stageWidth = saved.w;
        Config::stageHeight = saved.h;
        Config::gameScale = saved.gs;
        Config::scaleMode = saved.mode;
        Config::scales = saved.scales;
        Universal::clearStatics();
        app = nullptr;
        fw::Application::setBackendFactory(nullptr);
    }

    struct Saved {
        int w, h;
        double gs;
        int mode;
        rt::ArrayPtr scales;
    } saved;
    std::shared_ptr<fw::DummyWindowBackend::State> state;
    std::shared_ptr<fw::Application> app;
};

// Adding the sprite to the stage is what runs initScreen, so the Config values must be set before
// addChild. With only 1x assets in a 640 x 480 window, the sprite itself takes the factor 2.
TEST_F(UniversalScreenTest, ReachingTheStageResizesTheWindowAndScalesTheSprite) {
    Config::stageWidth = 320;
    Config::stageHeight = 240;
    Config::gameScale = 2;
    Config::scaleMode = ScaleMode::SCALE_TO_FIT_LETTERBOX;
    Config::scales = rt::Array::of({com::tessary::graphics::Scale::_1X});

    rt::TraceCapture traces;
    auto u = std::make_shared<Universal>();
    fw::Lib::current()->addChild(u);

    EXPECT_EQ(state->width, 640);
    EXPECT_EQ(state->height, 480);
    EXPECT_EQ(app->stage()->get_stageWidth(), 640);
    EXPECT_DOUBLE_EQ(Universal::windowWidth, 640);
    EXPECT_DOUBLE_EQ(Universal::logicalWidth, 320);
    EXPECT_DOUBLE_EQ(Engine::SCALE, 1);
    EXPECT_EQ(Engine::IMG_BASE, "1x");
    EXPECT_DOUBLE_EQ(u->get_scaleX(), 2);
    EXPECT_DOUBLE_EQ(Engine::screenScaleX, 2);
    EXPECT_DOUBLE_EQ(Engine::screenScaleY, 2);
    ASSERT_TRUE(u->scrollRectValue());
    EXPECT_DOUBLE_EQ(u->scrollRectValue()->width, 320);
    EXPECT_DOUBLE_EQ(u->scrollRectValue()->height, 240);
    ASSERT_TRUE(Engine::stage);

    std::vector<std::string> expected = {"initScreen",       "Game Width: 320",      "Game Height: 240",  "Game Scale: 2",
                                         "Window Width: 640", "Window Height: 480",  "Enabled Scales: [1x]", "Scale Mode: SCALE_TO_FIT_LETTERBOX",
                                         "Theoretical Scale: 2", "Asset Scale: 1x",  "Logical Width: 320", "Logical Height: 240",
                                         "Scale X: 2",         "Scale Y: 2"};
    EXPECT_EQ(traces.texts(), expected);

    // A second addition to the stage decides nothing again.
    traces.clear();
    fw::Lib::current()->removeChild(u);
    fw::Lib::current()->addChild(u);
    EXPECT_TRUE(traces.texts().empty());
}

// A null scales list leaves the sprite to do all the scaling, 1.6875 for the 1920 x 1080 display.
// Each initScreen(true) reads the display size anew, so one test can pass through several screens.
TEST_F(UniversalScreenTest, FullScreenTakesTheDisplaySizeAndFlagsStayAcrossScreens) {
    Config::stageWidth = 1136;
    Config::stageHeight = 640;
    Config::gameScale = 1;
    Config::scaleMode = ScaleMode::SCALE_TO_FIT_LETTERBOX;
    Config::scales = nullptr;
    state->displayWidth = 1920;
    state->displayHeight = 1080;

    auto u = std::make_shared<Universal>();
    fw::Lib::current()->addChild(u);  // windowed first
    u->initScreen(true);
    EXPECT_TRUE(app->window()->fullscreen());
    EXPECT_DOUBLE_EQ(Universal::windowWidth, 1920);
    EXPECT_DOUBLE_EQ(u->get_scaleX(), 1.6875);
    EXPECT_DOUBLE_EQ(u->get_x(), 1.5);
    EXPECT_DOUBLE_EQ(u->get_y(), 0);

    state->displayWidth = 1024;
    state->displayHeight = 768;
    u->initScreen(true);
    EXPECT_TRUE(Engine::isTabletIOS);
    state->displayWidth = 1920;
    state->displayHeight = 1080;
    u->initScreen(true);
    // The flag came from the 1024 x 768 screen, and the later 1920 x 1080 one does not clear it.
    EXPECT_TRUE(Engine::isTabletIOS);
}

// The collector replaces the default trace function, and what reaches it shows whether
// setupTracing let a trace through: in release mode only the forced setup does, and outside it the
// plain call does too.
TEST_F(UniversalScreenTest, TracingFollowsReleaseModeUnlessForced) {
    const bool wasRelease = Config::releaseMode;
    std::vector<std::string> seen;
    rt::setTraceFunction([&](const rt::Dynamic& v, const rt::PosInfos&) { seen.push_back(v.toString()); });
    Universal::oldTrace.reset();

    Config::releaseMode = true;
    Universal::setupTracing(true);
    rt::trace("forced", {});
    Universal::setupTracing();
    rt::trace("released", {});
    Config::releaseMode = false;
    Universal::setupTracing();
    rt::trace("debug", {});
    EXPECT_EQ(seen, (std::vector<std::string>{"forced", "debug"}));

    Config::releaseMode = wasRelease;
    Universal::clearStatics();
    // The collector refers to the local list seen, so it has to be replaced before the test
    // returns.
    rt::setTraceFunction(rt::defaultTrace);
}

}  // namespace

}  // namespace universal_test
