// The engine's window, focus and screen-shader operations on an engine of
// framework display objects (no window, no GPU: passes are made on the
// recording render context).

#include "com/ovaltools/debug/Stats.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/framework/FrameworkRootSprite.h"
#include "com/tessary/graphics/shaders/ExternalShader.h"
#include "com/tessary/graphics/shaders/PostProcess.h"
#include "com/tessary/graphics/shaders/Shader.h"
#include "com/tessary/graphics/shaders/TintShader.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/background/ColorBackground.h"
#include "framework/display/Graphics.h"
#include "framework/display/Sprite.h"
#include "framework/events/KeyboardEvent.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/RecordingShader.h"
#include "support/framework/RecordingRenderContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine_window_test {

using com::tessary::Engine;
using com::tessary::graphics::shaders::PostProcess;
using com::tessary::graphics::shaders::Shader;
using com::tessary::graphics::shaders::TintShader;
using testsupport::RecordingShader;

namespace {

// Trace lists are compared whole with this text, so it must match the engine's message character
// for character, and any extra trace fails the comparison.
const std::string CLEARING = "Enabling a shader over an existing shader. Clearing existing shader first.";

// Googletest builds a new fixture for each test, so the harness, the root sprite and the recorded
// set-ups start fresh every time. The render context and window size function are installed
// through static calls and need undoing by hand in TearDown.
class EngineWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Shader::useContext(gl);
        // The same size the root gives while wide is false, so passes and engine agree on 1136 x
        // 640 in windowed state.
        PostProcess::useWindowSize([] { return std::make_pair(1136.0, 640.0); });
        h.customDisplay = std::make_shared<com::tessary::engine::FrameworkDisplayFactory>();
        // The screen set-up of full screen gives a wider logical screen.
        h.customRoot = std::make_shared<com::tessary::engine::FrameworkRootSprite>(
            rootSprite, [this] { return std::make_pair(wide ? 1280.0 : 1136.0, 640.0); },
            [this](bool full) {
                // The size function above reads wide on every call, so a size read after this
                // callback has run is 1280 x 640 for true and 1136 x 640 for false.
                setups.push_back(full);
                wide = full;
            });
        // Starting comes last, so the engine starts with the recording context, the window size,
        // the display factory and the root already in place.
        h.start();
    }
    // Both settings are static and would outlive the fixture. The size function goes too, so a
    // later test has to install its own.
    void TearDown() override {
        Shader::useContext(nullptr);
        PostProcess::useWindowSize(nullptr);
    }
    Engine& e() { return *h.engine; }
    // Returns the layer's children in index order, which lets a test compare the order of passes
    // as well as their presence. The layer's display object must be an fw::Sprite, as it is with
    // the factory set in SetUp.
    std::vector<fw::DisplayObjectPtr> shaderLayerChildren() {
        auto layer = std::dynamic_pointer_cast<fw::Sprite>(com::tessary::engine::displayObjectOf(e().shaderLayer));
        std::vector<fw::DisplayObjectPtr> out;
        for (int i = 0; i < layer->get_numChildren(); ++i) out.push_back(layer->getChildAt(i));
        return out;
    }
    // A null list and an empty one both come back as an empty vector. A test that must tell them
    // apart reads e().shaders itself, as the reset test does.
    std::vector<rt::ObjectPtr> shaders() {
        std::vector<rt::ObjectPtr> out;
        if (e().shaders)
            for (const rt::Dynamic& d : e().shaders->items()) out.push_back(d.objectValue());
        return out;
    }
    // Pushes the pass straight onto the engine's list without addShader, so nothing is put in the
    // shader layer. The list is made here when it is still null. The name becomes the prefix of
    // the log entries, as in "a.rebuild".
    std::shared_ptr<RecordingShader> recording(const std::string& name) {
        auto p = std::make_shared<RecordingShader>(name, h.log);
        e().shaders = e().shaders ? e().shaders : rt::Array::make();
        e().shaders->push(p);
        return p;
    }

    std::shared_ptr<fw::RecordingRenderContext> gl = std::make_shared<fw::RecordingRenderContext>();
    std::shared_ptr<fw::Sprite> rootSprite = std::make_shared<fw::Sprite>();
    // Declared after the context and the root sprite, so it is destroyed before them.
    testsupport::EngineHarness h{false};
    // The full-screen state of each screen set-up, in order.
    std::vector<bool> setups;
    // Written by the set-up callback and read by the size callback; false stands for the windowed
    // width of 1136.
    bool wide = false;
};

TEST_F(EngineWindow, ASecondScreenPassReplacesTheFirstWithTheClearingTrace) {
    auto a = std::make_shared<TintShader>(0xFF0000);
    auto b = std::make_shared<TintShader>(0x00FF00);
    rt::TraceCapture traces;
    // Nothing is enabled yet, so there is nothing to clear and no trace. The message comes only
    // from the second enable.
    a->enable();
    EXPECT_TRUE(traces.texts().empty());
    b->enable();
    EXPECT_EQ(traces.texts(), std::vector<std::string>{CLEARING});
    EXPECT_EQ(shaders(), std::vector<rt::ObjectPtr>{b->model});
    EXPECT_EQ(shaderLayerChildren(), std::vector<fw::DisplayObjectPtr>{b->model});
    // The same effect again: still shown once.
    traces.clear();
    // Enabling the effect that is already on takes the same path: it is cleared with the message
    // and added again, which is why the list and the layer still hold one entry.
    b->enable();
    EXPECT_EQ(traces.texts(), std::vector<std::string>{CLEARING});
    EXPECT_EQ(shaders(), std::vector<rt::ObjectPtr>{b->model});
    EXPECT_EQ(shaderLayerChildren().size(), 1u);
}

TEST_F(EngineWindow, ACombinedChainDrawsIntoTheNextPassAndNeverClears) {
    auto a = std::make_shared<TintShader>(0xFF0000);
    auto b = std::make_shared<TintShader>(0x00FF00);
    rt::TraceCapture traces;
    // combine returns its argument, the end of the chain. Enabling that end brings in the earlier
    // pass too, placed first.
    EXPECT_EQ(a->combine(b), b);
    b->enable();
    EXPECT_TRUE(traces.texts().empty());
    EXPECT_EQ(shaders(), (std::vector<rt::ObjectPtr>{a->model, b->model}));
    EXPECT_EQ(shaderLayerChildren(), (std::vector<fw::DisplayObjectPtr>{a->model, b->model}));
    EXPECT_EQ(a->model->renderTo, b->model->framebuffer);
    // Needed beside the equality above, which would also hold if both values were 0. Only the last
    // pass, b, keeps renderTo at 0.
    EXPECT_NE(a->model->renderTo, 0);
    EXPECT_EQ(b->model->renderTo, 0);

    // Any effect's disable ends them all.
    a->disable();
    EXPECT_TRUE(shaders().empty());
    EXPECT_TRUE(shaderLayerChildren().empty());
    // The pass must be detached from its parent as well as gone from the engine's list.
    EXPECT_EQ(a->model->get_parent(), nullptr);
}

TEST_F(EngineWindow, AddShaderWithoutDisplayKeepsThePassOutOfTheLayer) {
    auto a = std::make_shared<TintShader>(0xFF0000);
    // With false the pass is in the engine's list but gets no place in the display layer.
    e().addShader(a->model, false);
    EXPECT_EQ(shaders(), std::vector<rt::ObjectPtr>{a->model});
    EXPECT_TRUE(shaderLayerChildren().empty());
    // By name the flag defaults to true.
    auto b = std::make_shared<TintShader>(0x00FF00);
    // The call by name passes one argument and leaves the flag out, so it exercises the default;
    // the pass then shows up in the layer.
    e().getFieldByName("addShader").asFunction()->call({rt::Dynamic(b->model)});
    EXPECT_EQ(shaderLayerChildren(), std::vector<fw::DisplayObjectPtr>{b->model});
}

TEST_F(EngineWindow, AnExternalShaderOfNoAssetIsTracedAndCanBeEnabled) {
    // Capture starts before the constructor, because the missing asset is traced during
    // construction and not on enable.
    rt::TraceCapture traces;
    auto missing = std::make_shared<com::tessary::graphics::shaders::ExternalShader>("nothing-here.frag");
    // Kept in a variable so that begin and end below belong to the same vector.
    auto texts = traces.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.find("assets/data/nothing-here.frag") != std::string::npos; }));
    missing->enable();
    EXPECT_EQ(shaders(), std::vector<rt::ObjectPtr>{missing->model});
}

TEST_F(EngineWindow, ResetShadersRebuildsEveryPassAndNothingBeforeTheFirst) {
    // Guards the premise: the null check after the reset shows something only if the list was null
    // beforehand.
    ASSERT_EQ(e().shaders, nullptr);
    e().resetShaders();
    EXPECT_EQ(e().shaders, nullptr);
    recording("a");
    recording("b");
    e().resetShaders();
    // One rebuild each comes from the second reset alone, since the first ran before either pass
    // was in the list.
    EXPECT_EQ(h.log->count("a.rebuild"), 1);
    EXPECT_EQ(h.log->count("b.rebuild"), 1);
}

// A change rebuilds the whole screen: the root's set-up runs again for the
// new state, the logical size is read anew and the passes are rebuilt.
TEST_F(EngineWindow, FullScreenChangesTraceEveryTimeAndRebuildOnlyOnAChange) {
    recording("p");
    // Drops whatever start() recorded, so the expectations below see only the set-ups caused by
    // the calls in this test.
    setups.clear();
    rt::TraceCapture traces;
    e().setFullScreen(true);
    // Repeats the current state: it adds a second trace, but the rebuild count stays at 1 and
    // setups keeps its single entry.
    e().setFullScreen(true);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Set fullScreen: true", "Set fullScreen: true"}));
    EXPECT_TRUE(e().isFullScreen);
    EXPECT_EQ(h.log->count("p.rebuild"), 1);
    EXPECT_EQ(setups, (std::vector<bool>{true}));
    EXPECT_EQ(Engine::screenWidth, 1280);
    EXPECT_EQ(Engine::screenWidthHalf, 640);
    // Toggling from full screen runs the set-up with false, which turns wide off, so the width
    // read afterwards is 1136 again and the rebuild count reaches 2.
    e().toggleFullScreen();
    EXPECT_FALSE(e().isFullScreen);
    EXPECT_EQ(h.log->count("p.rebuild"), 2);
    EXPECT_EQ(setups, (std::vector<bool>{true, false}));
    EXPECT_EQ(Engine::screenWidth, 1136);
}

TEST_F(EngineWindow, WindowEventsFollowTheWindowsOwnFlag) {
    struct Case {
        const char* event;
        bool engineFull, windowFull;
        bool engineAfter, windowAfter;
        std::vector<std::string> traces;
    };
    // Columns are the event, the engine's and window's flags before, the same two after, and the
    // traces. In every row the two flags agree afterwards. With engine true and window false,
    // resize changes the engine's flag to false and traces, while restore changes the window's
    // flag to true silently.
    const std::vector<Case> cases{
        // The window left full screen: the next resize follows it.
        {"resize", true, false, false, false, {"Set fullScreen: false"}},
        {"resize", true, true, true, true, {}},
        {"resize", false, false, false, false, {}},
        // Restore only marks the window's flag again.
        {"restore", true, false, true, true, {}},
        {"restore", false, false, false, false, {}},
        {"fullscreen", false, true, true, true, {"Set fullScreen: true"}},
        {"fullscreen", true, true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.engineFull ? " engine full" : " engine windowed") + (c.windowFull ? ", window full" : ", window windowed"));
        // Both flags are written directly, so preparing a row causes no trace or rebuild and no
        // row depends on the one before.
        e().isFullScreen = c.engineFull;
        h.stage->fullScreen = c.windowFull;
        rt::TraceCapture traces;
        ASSERT_TRUE(h.stage->raise(c.event));
        EXPECT_EQ(e().isFullScreen, c.engineAfter);
        EXPECT_EQ(h.stage->fullScreen, c.windowAfter);
        EXPECT_EQ(e().isInFullScreen(), c.windowAfter);
        EXPECT_EQ(traces.texts(), c.traces);
    }
}

TEST_F(EngineWindow, EscapeLeavesFullScreenOnlyByName) {
    e().isFullScreen = true;
    // Code 65 leaves the flag set; the call by name below sends 27, Escape, and clears it.
    e().onKeyDown(std::make_shared<fw::KeyboardEvent>(fw::KeyboardEvent::KEY_DOWN, 65));
    EXPECT_TRUE(e().isFullScreen);
    e().getFieldByName("onKeyDown").asFunction()->call({rt::Dynamic(std::make_shared<fw::KeyboardEvent>(fw::KeyboardEvent::KEY_DOWN, 27))});
    EXPECT_FALSE(e().isFullScreen);
}

TEST_F(EngineWindow, StatsOverlayIsMadeOnceAtTheTopRightAndRemoved) {
    e().setStatsVisible(true);
    auto first = e().stats;
    e().setStatsVisible(true);
    EXPECT_EQ(e().stats, first);
    // Stops the test before children[0] is read if the overlay is missing or was added twice.
    ASSERT_EQ(h.stage->children.size(), 1u);
    auto overlay = std::dynamic_pointer_cast<com::ovaltools::debug::Stats>(h.stage->children[0]);
    ASSERT_TRUE(overlay);
    // The x position is the windowed width less the overlay's own width, which puts its right edge
    // at 1136.
    EXPECT_EQ(overlay->get_x(), 1136 - overlay->get_width());
    EXPECT_EQ(overlay->get_y(), 0);
    e().setStatsVisible(false);
    EXPECT_EQ(e().stats, nullptr);
    EXPECT_TRUE(h.stage->children.empty());
}

TEST_F(EngineWindow, ToggleShadersForHudSwapsTheTwoLayersInTheRoot) {
    auto shaderView = com::tessary::engine::displayObjectOf(e().shaderLayer);
    auto hudView = com::tessary::engine::displayObjectOf(e().hudLayer);
    // Both positions are read before the first toggle. One toggle must exchange exactly these two
    // indices, and a second must restore them.
    const int shaderAt = rootSprite->getChildIndex(shaderView), hudAt = rootSprite->getChildIndex(hudView);
    ASSERT_LT(hudAt, shaderAt);
    e().toggleShadersForHUD();
    EXPECT_EQ(rootSprite->getChildIndex(shaderView), hudAt);
    EXPECT_EQ(rootSprite->getChildIndex(hudView), shaderAt);
    e().toggleShadersForHUD();
    EXPECT_EQ(rootSprite->getChildIndex(shaderView), shaderAt);
}

TEST_F(EngineWindow, FocusLossAndGainCallTheFocusListeners) {
    std::vector<std::string> calls;
    // The first argument is true when focus is lost, so "deactivate" records "lost" and "activate"
    // records "gained".
    e().whenFocusChangedListeners = rt::Array::of({rt::makeClosure("focus", 2, [&calls](std::vector<rt::Dynamic>& args) {
        calls.push_back(args[0].toBool() ? "lost" : "gained");
        return rt::Dynamic();
    })});
    h.stage->raise("deactivate");
    h.stage->raise("activate");
    EXPECT_EQ(calls, (std::vector<std::string>{"lost", "gained"}));
    // With no listener list at all, a focus change must still pass without failing.
    e().whenFocusChangedListeners = nullptr;
    e().focusChanged(true);
}

TEST_F(EngineWindow, ColourBackgroundFillsTheScaledScreen) {
    // Odd sizes with a factor of 1.5 give 1702.5 and 961.5, so the expected values show that
    // fractions are cut off and not rounded up.
    Engine::SCALE = 1.5;
    Engine::screenWidth = 1135;
    Engine::screenHeight = 641;
    auto background = std::make_shared<com::tessary::models::background::ColorBackground>(0x336699);
    e().setColorBackground(background);
    auto graphics = e().colorLayer->graphics();
    ASSERT_TRUE(graphics);
    const auto& commands = graphics->commands();
    auto rect = std::find_if(commands.begin(), commands.end(), [](const fw::GraphicsCommand& c) { return c.kind == fw::GraphicsCommand::Kind::DrawRect; });
    ASSERT_NE(rect, commands.end());
    EXPECT_EQ(rect->v[0], 0);
    EXPECT_EQ(rect->v[1], 0);
    EXPECT_EQ(rect->v[2], 1702);  // trunc(1135 * 1.5)
    EXPECT_EQ(rect->v[3], 961);   // trunc(641 * 1.5)
    // Without an argument, the scene's own background.
    auto scene = std::make_shared<com::tessary::models::Scene>(7, "s");
    scene->colorBackground = std::make_shared<com::tessary::models::background::ColorBackground>(0x112233);
    e().scene = scene;
    // Emptied first, so that finding commands afterwards proves the call without an argument drew
    // something.
    graphics->clear();
    e().setColorBackground();
    EXPECT_FALSE(graphics->isEmpty());
}

}  // namespace

}  // namespace engine_window_test
