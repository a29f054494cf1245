// The scripts' layer functions on an engine with the real tween library:
// the ordered layers, visibility, opacity and its fades, blend modes,
// scroll factors by kind of layer, and where the drawing context draws.

#include "com/tessary/behavior/ScriptLayers.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/DrawingContext.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "framework/display/BlendMode.h"
#include "framework/display/Graphics.h"
#include "framework/tween/Quad.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/content/TileFixtures.h"
#include "support/engine/FakeSceneNode.h"
#include "support/engine/TweenedEngine.h"

#include <gtest/gtest.h>

namespace script_layers_test {

namespace {

using namespace testsupport;
using com::tessary::Engine;
using com::tessary::behavior::ScriptLayers;
using com::tessary::models::scene::Layer;
using com::tessary::models::scene::TileLayer;
using com::tessary::models::scene::layers::BackgroundLayer;
using com::tessary::models::scene::layers::RegularLayer;

// Interactive layers 1 (front), 2 and 3 (back) behind which lies
// background 4.
class ScriptLayersTest : public ::testing::Test {
protected:
    // The third argument of each layer is its place in the stack: ids 1, 2 and 3 get 0, 1 and 2,
    // and the background gets 3 and so lies behind them. The scene's table is replaced and filled
    // before initLayers runs, because the tests ask the engine for the layers that the call sets
    // up.
    void SetUp() override {
        files.install();
        auto& e = engine();
        for (int id : {1, 2, 3}) {
            auto tiles = std::make_shared<TileLayer>(id, id - 1, e.scene, 4, 4);
            layers[id] = std::make_shared<Layer>(id, "L" + std::to_string(id), id - 1, 1, 1, 1, rt::Dynamic(), tiles);
        }
        background = std::make_shared<BackgroundLayer>(4, "Sky", 3, 0.5, 0.5, 1, rt::Dynamic(), 0, false);
        e.scene->layers = std::make_shared<com::tessary::engine::SceneModel::LayerTable>(16);
        for (auto& [id, layer] : layers) e.scene->layers->set(id, layer);
        e.scene->layers->set(4, background);
        std::static_pointer_cast<FakeSceneNode>(e.master)->children.clear();
        e.initLayers();
    }

    // The engine belongs to the harness inside tweened, so the reference is good for as long as
    // the fixture lives.
    Engine& engine() { return *tweened.h.engine; }

    // Members are destroyed in reverse order, so the layers go first, then the engine in tweened,
    // and the installed files last.
    ContentFiles files;
    EngineStatics statics;
    rt::TraceCapture traces;
    TweenedEngine tweened;
    // Keyed by layer id. The background is held apart because its class is not Layer.
    std::map<int, std::shared_ptr<Layer>> layers;
    std::shared_ptr<BackgroundLayer> background;
};

// The background has the rearmost place, yet the bottom layer is 3 and not 4: backgrounds do not
// count here.
TEST_F(ScriptLayersTest, TopMiddleAndBottomAreTheEnginesLayers) {
    EXPECT_EQ(ScriptLayers::getTopLayer(), 1);
    EXPECT_EQ(ScriptLayers::getMiddleLayer(), 2);
    EXPECT_EQ(ScriptLayers::getBottomLayer(), 3);
}

TEST_F(ScriptLayersTest, ShowingAndHidingTakeTheWholeLayer) {
    ScriptLayers::hideTileLayer(layers[2]);
    ScriptLayers::hideTileLayer(background);
    EXPECT_FALSE(layers[2]->get_visible());
    EXPECT_TRUE(layers[2]->actorContainer->get_visible()) << "the layer hides, its parts keep their own flag";
    EXPECT_FALSE(background->get_visible());
    ScriptLayers::showTileLayer(layers[2]);
    EXPECT_TRUE(layers[2]->get_visible());
    // Null is accepted by both calls. There is nothing to compare, so the test just has to get
    // past these lines.
    ScriptLayers::hideTileLayer(nullptr);
    ScriptLayers::showTileLayer(nullptr);
}

// Alpha runs from 0 to 1 and opacity from 0 to 100, so an alpha of 0.25 reads as 25. Fade targets
// are given as alpha and durations in seconds.
TEST_F(ScriptLayersTest, AFadeReachesItsOpacityOnEngineTimeAndReplacesTheLastOne) {
    auto layer = layers[1];
    layer->set_alpha(0.25);
    EXPECT_DOUBLE_EQ(ScriptLayers::getTileLayerOpacity(layer), 25);
    layer->set_alpha(1);
    ScriptLayers::fadeTileLayerTo(layer, 0.5, 1);
    // 50 frames of 10 ms make half of the one-second fade, so alpha has gone from 1 to 0.75. A
    // frame moves the opacity by 0.5, which leaves the tolerance of 1 two frames wide.
    tweened.frames(50, 10);
    EXPECT_NEAR(ScriptLayers::getTileLayerOpacity(layer), 75, 1) << "linear without an easing";
    tweened.frames(50, 10);
    EXPECT_NEAR(ScriptLayers::getTileLayerOpacity(layer), 50, 1e-9);

    // A new fade takes over from the running one.
    ScriptLayers::fadeTileLayerTo(layer, 0, 2);
    // 200 ms into a two-second fade from 50 to 0, the opacity is near 45. The second fade then
    // needs 50 of the next 100 frames. Had the first one kept running, it would be at 60 percent
    // of its way and pull the value towards 20, so reading 100 shows that it was stopped.
    tweened.frames(20, 10);
    ScriptLayers::fadeTileLayerTo(layer, 1, 0.5, fw::Quad::easeOut());
    tweened.frames(100, 10);
    EXPECT_NEAR(ScriptLayers::getTileLayerOpacity(layer), 100, 1e-9);
    EXPECT_EQ(ScriptLayers::getTileLayerOpacity(nullptr), 0);
    ScriptLayers::fadeTileLayerTo(nullptr, 0, 1);
}

TEST_F(ScriptLayersTest, BlendModesReachTheTilesOfInteractiveLayers) {
    const rt::Dynamic add(fw::BlendMode::ADD);
    // An interactive layer hands the mode on to its tiles as well, while for the background the
    // test looks at the layer itself.
    ScriptLayers::setBlendModeForLayer(layers[2], add);
    EXPECT_EQ(layers[2]->get_blendMode(), add);
    EXPECT_EQ(layers[2]->tiles->get_blendMode(), add);
    ScriptLayers::setBlendModeForLayer(background, add);
    EXPECT_EQ(background->get_blendMode(), add);
    ScriptLayers::setBlendModeForLayer(nullptr, add);
}

TEST_F(ScriptLayersTest, ScrollFactorsBySortOfLayer) {
    ScriptLayers::setScrollFactorForLayer(layers[1], 0.25, 0.75);
    EXPECT_EQ(layers[1]->scrollFactorX, 0.25);
    EXPECT_EQ(layers[1]->scrollFactorY, 0.75);
    ScriptLayers::setScrollFactorForLayer(background, 0.1, 0.2);
    EXPECT_EQ(background->scrollFactorX, 0.1);
    EXPECT_EQ(background->scrollFactorY, 0.2);
    // Built with a scroll factor of 1, so still reading 1 after a call with 3 means that the call
    // left it alone.
    auto plain = std::make_shared<RegularLayer>(9, "plain", 0, 1, 1, 1, rt::Dynamic());
    ScriptLayers::setScrollFactorForLayer(plain, 3, 3);
    EXPECT_EQ(plain->scrollFactorX, 1) << "neither kind: nothing";
    ScriptLayers::setScrollFactorForLayer(nullptr, 3, 3);
}

TEST_F(ScriptLayersTest, TheDrawingContextDrawsWhereTheScriptPointsIt) {
    auto& g = *engine().g;
    // Taken before a script repoints the context, so that the last step can tell that drawing has
    // returned to this same surface.
    const auto screen = engine().transitionLayer->graphics();
    ASSERT_TRUE(screen);
    ScriptLayers::setDrawingLayer(layers[2]);
    EXPECT_EQ(g.graphics, layers[2]->overlay->get_graphics());
    // Neither a background nor null moves the context: it stays on the overlay of layer 2 chosen
    // just before.
    ScriptLayers::setDrawingLayer(background);
    ScriptLayers::setDrawingLayer(nullptr);
    EXPECT_EQ(g.graphics, layers[2]->overlay->get_graphics()) << "only interactive layers have an overlay";

    auto actor = tweened.h.addActor(7);
    ScriptLayers::setDrawingLayerToActorLayer(actor);
    EXPECT_EQ(g.graphics, layers[2]->overlay->get_graphics()) << "an actor on no layer";
    // Once the actor is on layer 3, the same call that did nothing above switches the context to
    // that layer's overlay.
    engine().moveActorToLayer(actor, layers[3]);
    ScriptLayers::setDrawingLayerToActorLayer(actor);
    EXPECT_EQ(g.graphics, layers[3]->overlay->get_graphics());
    ScriptLayers::setDrawingLayerToActorLayer(nullptr);
    EXPECT_EQ(g.graphics, layers[3]->overlay->get_graphics());

    ScriptLayers::setDrawingLayerToSceneLayer();
    EXPECT_EQ(g.graphics, screen);
}

// The layer is chosen inside the listener, while the frame is being drawn. The lines must land in
// the overlay of layer 1, and the transition layer must stay empty.
TEST_F(ScriptLayersTest, ADrawingListenerDrawsIntoTheLayerItChose) {
    auto overlay = layers[1]->overlay->get_graphics();
    auto listener = rt::makeClosure("draw", 4, [&](std::vector<rt::Dynamic>&) {
        ScriptLayers::setDrawingLayer(layers[1]);
        // The graphics is fetched from the context after setDrawingLayer, since that call swaps
        // it. One fetched earlier would still be the previous target.
        engine().g->graphics->moveTo(0, 0);
        engine().g->graphics->lineTo(5, 5);
        return rt::Dynamic();
    });
    engine().whenDrawingListeners->push(listener);
    tweened.h.frame(10);
    EXPECT_FALSE(overlay->commands().empty());
    EXPECT_TRUE(engine().transitionLayer->graphics()->commands().empty());
}

TEST_F(ScriptLayersTest, TheFunctionsAreScriptStaticsByName) {
    // The functions are looked up on Script, not on ScriptLayers where the C++ code has them,
    // because Script is the name under which scripts call them.
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    ASSERT_TRUE(cls);
    const rt::Dynamic layer(std::static_pointer_cast<rt::Object>(layers[2]));
    EXPECT_EQ(cls->getStaticFunction("getMiddleLayer")->call({}), rt::Dynamic(2));
    cls->getStaticFunction("hideTileLayer")->call({layer});
    EXPECT_FALSE(layers[2]->get_visible());
    // With a duration of 0 the fade takes effect at once: the opacity is read as 0 on the next
    // line with no frame run in between.
    cls->getStaticFunction("fadeTileLayerTo")->call({layer, rt::Dynamic(0.0), rt::Dynamic(0.0)});
    EXPECT_EQ(cls->getStaticFunction("getTileLayerOpacity")->call({layer}), rt::Dynamic(0.0));
    // The remaining functions are checked for being registered, not called.
    for (const char* name : {"showTileLayer", "setBlendModeForLayer", "setScrollFactorForLayer", "setDrawingLayer",
                             "setDrawingLayerToActorLayer", "setDrawingLayerToSceneLayer", "getTopLayer", "getBottomLayer"})
        EXPECT_TRUE(cls->getStaticFunction(name)) << name;
}

}  // namespace

}  // namespace script_layers_test
