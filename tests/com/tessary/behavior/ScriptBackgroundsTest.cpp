// The scripts' background functions on an engine of doubles: adding
// background layers from a resource or an image, switching and removing
// them, their scroll speed, and the colour layer behind everything.

#include "com/tessary/behavior/ScriptBackgrounds.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/background/ImageBackground.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/ScrollingBitmap.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "com/tessary/utils/LazyMap.h"
#include "framework/display/Graphics.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/content/TileFixtures.h"
#include "support/engine/FakeSceneNode.h"
#include "support/engine/ScriptStaticCall.h"
#include "support/engine/TweenedEngine.h"

#include <gtest/gtest.h>

namespace script_backgrounds_test {

namespace {

using namespace testsupport;
using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::behavior::ScriptBackgrounds;
using com::tessary::models::background::ImageBackground;
using com::tessary::models::scene::Layer;
using com::tessary::models::scene::layers::BackgroundLayer;

// Interactive layers 1 and 2 in front of background 3.
class ScriptBackgroundsTest : public ::testing::Test {
protected:
    // The layers go into the scene's table first, and initLayers then builds the engine's layers
    // from it. Children already under the master are cleared in between, so the counts in the
    // tests start at three.
    void SetUp() override {
        files.install();
        Engine::screenWidth = 40;
        Engine::screenHeight = 30;
        auto& e = engine();
        // The third argument makes the order: 0 and 1 for these two, and 2 for the sky behind
        // them.
        for (int id : {1, 2}) layers[id] = std::make_shared<Layer>(id, "L" + std::to_string(id), id - 1, 1, 1, 1, rt::Dynamic(), nullptr);
        sky = std::make_shared<BackgroundLayer>(3, "Sky", 2, 0.5, 0.5, 1, rt::Dynamic(), 0, false);
        e.scene->layers = std::make_shared<com::tessary::engine::SceneModel::LayerTable>(16);
        for (auto& [id, layer] : layers) e.scene->layers->set(id, layer);
        e.scene->layers->set(3, sky);
        master().children.clear();
        e.initLayers();
    }

    Engine& engine() { return *tweened.h.engine; }
    // An unchecked cast: it holds only while the test engine is built with a fake node as its
    // master.
    FakeSceneNode& master() { return static_cast<FakeSceneNode&>(*engine().master); }
    fw::Graphics& colorGraphics() { return *engine().colorLayer->graphics(); }

    // An image background resource of one w x h frame of `colour`.
    std::shared_ptr<ImageBackground> serve(int id, const std::string& name, std::uint32_t colour) {
        // The frame is 8 by 8 pixels of one colour, so reading a single pixel is enough to tell
        // which background is shown. With graphicsLoaded set, the image given here counts as
        // already loaded.
        auto bg = std::make_shared<ImageBackground>(id, -1, name, std::vector<int>{}, 0, 0, false);
        bg->frames.push_back(std::make_shared<fw::BitmapData>(8, 8, true, colour));
        bg->img = bg->frames[0];
        bg->graphicsLoaded = true;
        // Entered by ID and by name, since scripts name a background while a layer's reload takes
        // the ID.
        Data::get()->resources->set(id, rt::Dynamic(std::static_pointer_cast<rt::Object>(bg)));
        Data::get()->resourceMap->set(name, rt::Dynamic(std::static_pointer_cast<rt::Object>(bg)));
        return bg;
    }

    // Gives null both when no layer has the name and when the one found isn't a background.
    std::shared_ptr<BackgroundLayer> layerNamed(const std::string& name) {
        return std::dynamic_pointer_cast<BackgroundLayer>(engine().getLayerByName(name));
    }

    // Members are destroyed in reverse order, so the engine goes before the trace capture, the
    // statics and the content files it was set up with.
    ContentFiles files;
    EngineStatics statics;
    rt::TraceCapture traces;
    TweenedEngine tweened;
    std::map<int, std::shared_ptr<Layer>> layers;
    std::shared_ptr<BackgroundLayer> sky;
};

// New layers take the IDs after the highest in use, 3, so they get 4 and 5. The order argument is
// their place among the children: inserting at 0 gives Front hills, L1, L2, Sky, and inserting at
// 3 then puts Back hills between L2 and Sky.
TEST_F(ScriptBackgroundsTest, AddedBackgroundsTakeConsecutiveIdsAndTheirOrder) {
    serve(50, "Hills", 0xFF00FF00u);
    ScriptBackgrounds::addBackground("Hills", "Front hills", 0);
    ScriptBackgrounds::addBackground("Hills", "Back hills", 3);
    auto front = layerNamed("Front hills"), back = layerNamed("Back hills");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->getLayerID(), 4);
    EXPECT_EQ(back->getLayerID(), 5);
    EXPECT_EQ(front->resourceID, 50);
    // Layers added by a script don't scroll with the camera: both factors are 0, unlike the sky's
    // 0.5.
    EXPECT_EQ(front->scrollFactorX, 0);
    EXPECT_EQ(front->scrollFactorY, 0);
    EXPECT_EQ(front->get_alpha(), 1);
    ASSERT_TRUE(front->bitmap) << "loaded";
    EXPECT_EQ(front->bitmap->get_bitmapData()->getPixel32(0, 0), 0xFF00FF00u);
    ASSERT_EQ(master().children.size(), 5u);
    EXPECT_EQ(master().children[0], front);
    EXPECT_EQ(master().children[3], back);
    EXPECT_EQ(engine().backgroundLayers.size(), 3u);

    // A name the registry does not know: its trace, and no layer.
    traces.clear();
    // An unknown resource is traced and adds nothing, so the count stays at the three first layers
    // plus two.
    ScriptBackgrounds::addBackground("Nowhere", "Ghost", 1);
    EXPECT_EQ(master().children.size(), 5u);
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"Resource with name Nowhere doesn't exist."});
}

// Layers made from a plain image have no resource, hence the ID of -1, but they still get a
// scrolling child whose speed can be set.
TEST_F(ScriptBackgroundsTest, BackgroundsFromImagesScrollTogetherWhenNoLayerIsGiven) {
    auto tile = std::make_shared<fw::BitmapData>(4, 4, true, 0xFF112233u);
    ScriptBackgrounds::addBackgroundFromImage(tile, true, "Clouds", 1);
    // The second layer is made through the registered name, so both ways into the function are
    // covered.
    callScriptStatic("addBackgroundFromImage", {rt::Dynamic(tile), rt::Dynamic(false), rt::Dynamic("Mist"), rt::Dynamic(0)});
    auto clouds = layerNamed("Clouds"), mist = layerNamed("Mist");
    ASSERT_TRUE(clouds && mist);
    EXPECT_EQ(clouds->resourceID, -1);
    ASSERT_TRUE(clouds->scrollingChild() && mist->scrollingChild());
    EXPECT_EQ(clouds->scrollingChild()->repeats, true);

    // A null layer stands for all backgrounds, so both get the speed and start scrolling.
    ScriptBackgrounds::setScrollSpeedForBackground(nullptr, 2, 0);
    for (const auto& layer : {clouds, mist}) {
        EXPECT_TRUE(layer->scrollingChild()->scrolling);
        EXPECT_EQ(layer->scrollingChild()->xVelocity, 2);
        EXPECT_EQ(layer->scrollingChild()->yVelocity, 0);
    }
    // A speed of zero on both axes stops the scrolling, and only for the layer named.
    ScriptBackgrounds::setScrollSpeedForBackground(mist, 0, 0);
    EXPECT_FALSE(mist->scrollingChild()->scrolling);
    EXPECT_TRUE(clouds->scrollingChild()->scrolling);
    ScriptBackgrounds::setScrollSpeedForBackground(layers[1], 5, 5);  // not a background: ignored
    EXPECT_EQ(clouds->scrollingChild()->xVelocity, 2);
}

// Each kind of change is tried with a valid target and then with a wrong one: an interactive
// layer, an unknown name or a null image. The wrong ones must leave the sky as it was.
TEST_F(ScriptBackgroundsTest, ChangingAndRemovingTakeOnlyBackgroundLayers) {
    serve(60, "Day", 0xFFFFFF00u);
    serve(61, "Night", 0xFF000080u);
    // Gives the sky a loaded picture first, so that the change to Night replaces something.
    sky->reload(60);
    ScriptBackgrounds::changeBackground(sky, "Night");
    EXPECT_EQ(sky->resourceID, 61);
    ASSERT_TRUE(sky->bitmap);
    EXPECT_EQ(sky->bitmap->get_bitmapData()->getPixel32(0, 0), 0xFF000080u);
    ScriptBackgrounds::changeBackground(layers[1], "Day");
    ScriptBackgrounds::changeBackground(sky, "Nowhere");
    EXPECT_EQ(sky->resourceID, 61);

    auto painted = std::make_shared<fw::BitmapData>(8, 8, true, 0xFF123456u);
    ScriptBackgrounds::changeBackgroundImage(sky, painted);
    // The layer shows the given bitmap itself, not a copy, and the null image that follows does
    // not take it away.
    EXPECT_EQ(sky->bitmap->get_bitmapData(), painted);
    ScriptBackgrounds::changeBackgroundImage(sky, nullptr);
    EXPECT_EQ(sky->bitmap->get_bitmapData(), painted);

    // Layer 2 is interactive, so nothing is removed and all three children remain.
    ScriptBackgrounds::removeBackground(layers[2]);
    EXPECT_EQ(master().children.size(), 3u);
    ScriptBackgrounds::removeBackground(sky);
    EXPECT_EQ(master().children.size(), 2u);
    EXPECT_TRUE(engine().backgroundLayers.empty());
    EXPECT_FALSE(engine().getLayerByName("Sky") == sky);
    ScriptBackgrounds::removeBackground(nullptr);
}

// The first colour decides whether anything is drawn and the second whether it is a gradient. Each
// call replaces the earlier drawing, so there is one fill at a time rather than a growing pile.
TEST_F(ScriptBackgroundsTest, TheColourLayerClearedFilledOrGraded) {
    using Kind = fw::GraphicsCommand::Kind;
    ScriptBackgrounds::setColorBackground(0x336699, std::nullopt);
    auto fills = commandsOf(colorGraphics(), Kind::BeginFill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->fill->color, 0x336699u);

    // A first colour of -2 clears the layer even though a second colour is given.
    ScriptBackgrounds::setColorBackground(-2, 0x0000FF);
    EXPECT_TRUE(colorGraphics().isEmpty()) << "no colour: cleared";

    // Called with a single argument, so the second colour is left out. -1 has all its bits set,
    // and its low 24 bits give white, 0xFFFFFF; unlike -2 it does draw.
    callScriptStatic("setColorBackground", {rt::Dynamic(-1)});
    fills = commandsOf(colorGraphics(), Kind::BeginFill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->fill->color, 0xFFFFFFu);
    // The third value of the rectangle is its width, which equals the screen width of 40 set in
    // SetUp.
    EXPECT_EQ(commandsOf(colorGraphics(), Kind::DrawRect)[0]->v[2], 40);

    ScriptBackgrounds::setColorBackground(0x000000, -2);
    fills = commandsOf(colorGraphics(), Kind::BeginFill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->fill->type, fw::GraphicsFill::Type::Solid) << "-2 as second colour: one colour";

    ScriptBackgrounds::setColorBackground(0x000000, 0x0000FF);
    fills = commandsOf(colorGraphics(), Kind::BeginFill);
    ASSERT_EQ(fills.size(), 1u);
    const fw::GraphicsFill& ramp = *fills[0]->fill;
    ASSERT_EQ(ramp.type, fw::GraphicsFill::Type::Gradient);
    // The ramp is read at its two ends, x 0 and x 255, and must be fully opaque at both.
    EXPECT_EQ(ramp.bitmap->getPixel32(0, 0), 0xFF000000u) << "black first";
    EXPECT_EQ(ramp.bitmap->getPixel32(255, 0), 0xFF0000FFu) << "blue last";
    // The ramp runs down the screen: gradient x maps onto screen y.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Gradient space runs from -819.2 to 819.2. Both ends landing on the same screen x, with y
    // growing, means the matrix turns the ramp by a quarter so that the first colour is at the
    // top.
    ramp.matrix.apply(-819.2, 0, x0, y0);
    ramp.matrix.apply(819.2, 0, x1, y1);
    EXPECT_NEAR(x0, x1, 1e-6);
    EXPECT_LT(y0, y1) << "top to bottom";
}

}  // namespace

}  // namespace script_backgrounds_test
