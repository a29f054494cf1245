/*
 * Checks the engine's adapters over the framework display: stage events, the node tree, the HUD
 * layer and drawing. The first tests build nodes straight from a FrameworkDisplayFactory and
 * compare them, by pointer, with the framework objects that displayObjectOf finds behind them. The
 * FrameworkHudTest fixture then starts a whole engine on a FrameworkRootSprite and the same kind
 * of factory, and follows the HUD through layer order, zoom, camera moves and drawing. Root and
 * factory must be given to the harness before start, because the engine builds its layers there.
 */
#include "com/tessary/engine/framework/FrameworkStageView.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/DrawingContext.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/framework/FrameworkRootSprite.h"
#include "com/tessary/models/scene/Layer.h"
#include "framework/app/Window.h"
#include "framework/app/dummy/DummyWindowBackend.h"
#include "framework/display/BlendMode.h"
#include "framework/display/Graphics.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/events/Event.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneNode.h"

#include <gtest/gtest.h>

namespace framework_stage_view_test {

namespace {

using namespace com::tessary::engine;
using com::tessary::models::scene::Layer;

TEST(FrameworkStageTest, StageAndWindowEventsReachOneHandlerPerTypeUntilRemoved) {
    auto stage = std::make_shared<fw::Stage>(100, 100);
    auto window = std::make_shared<fw::Window>(std::make_unique<fw::DummyWindowBackend>());
    // The log is declared outside the block because the handlers hold a reference to it and are
    // registered until the adapter is destroyed.
    std::vector<std::string> log;
    {
        FrameworkStageView s(stage, window);
        s.addEventListener("resize", [&] { log.push_back("resize"); });
        s.addEventListener("activate", [&] { log.push_back("activate-old"); });
        // A second handler for a type replaces the first, so one activate event logs "activate"
        // and not "activate-old".
        s.addEventListener("activate", [&] { log.push_back("activate"); });
        s.addEventListener("restore", [&] { log.push_back("restore"); });
        stage->dispatchEvent(std::make_shared<fw::Event>("resize"));
        stage->dispatchEvent(std::make_shared<fw::Event>("activate"));
        // Restore comes from the window's own signal, not from a stage event, yet it is listened
        // to through the same call.
        window->onRestore.dispatch();
        s.removeEventListener("resize");
        // This second resize must add nothing, which leaves three entries in the log.
        stage->dispatchEvent(std::make_shared<fw::Event>("resize"));
        EXPECT_EQ(log, (std::vector<std::string>{"resize", "activate", "restore"}));
    }
    // Gone with the adapter: nothing is left on the stage or the window.
    EXPECT_FALSE(stage->hasEventListener("activate"));
    // The activate and restore handlers were never removed by hand, so these two checks rest on
    // the adapter's destructor.
    EXPECT_EQ(window->onRestore.size(), 0);
}

TEST(FrameworkStageTest, EngineNodesBuildTheFrameworkTreeUnderTheRoot) {
    auto sprite = std::make_shared<fw::Sprite>();
    // The root asks this callback for its size, which is where the logical width of 320 below
    // comes from.
    FrameworkRootSprite root(sprite, [] { return std::make_pair(320.0, 240.0); });
    FrameworkDisplayFactory factory;
    auto master = factory.createSprite();
    auto hud = factory.createHudLayer();
    root.addChild(master);
    root.addChild(hud);
    ASSERT_EQ(sprite->get_numChildren(), 2);
    EXPECT_EQ(sprite->getChildAt(0), com::tessary::engine::displayObjectOf(master));
    // A layer is a framework sprite itself: it goes in as it is.
    auto hudSprite = std::dynamic_pointer_cast<fw::DisplayObject>(hud);
    ASSERT_TRUE(hudSprite);
    EXPECT_EQ(com::tessary::engine::displayObjectOf(hud), hudSprite);
    EXPECT_EQ(sprite->getChildAt(1), hudSprite);
    EXPECT_EQ(hudSprite->get_parent(), sprite);

    // Scene layers under a plain container, as under master.
    auto layer = std::make_shared<Layer>(4, "Main", 0, 1, 1, 1, rt::Dynamic(), nullptr);
    master->addChild(layer);
    EXPECT_EQ(layer->get_parent(), com::tessary::engine::displayObjectOf(master));

    // Nodes with no framework object behind them are left out.
    EXPECT_EQ(com::tessary::engine::displayObjectOf(std::make_shared<testsupport::FakeSceneNode>()), nullptr);
    EXPECT_EQ(com::tessary::engine::displayObjectOf(nullptr), nullptr);
    // The root already has two children. A node without a display object leaves that count as it
    // was instead of adding a null child.
    root.addChild(std::make_shared<testsupport::FakeSceneNode>());
    EXPECT_EQ(sprite->get_numChildren(), 2);

    // Setters on a node write through to the framework object, so the new values are read back
    // from the sprite tree and not from the node.
    master->setX(12);
    EXPECT_DOUBLE_EQ(sprite->getChildAt(0)->get_x(), 12);
    hud->setScaleX(0.5);
    EXPECT_DOUBLE_EQ(hudSprite->get_scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(root.logicalWidth(), 320);
    root.setMouseEnabled(false, false);
    EXPECT_FALSE(sprite->get_mouseChildren());
    root.setScrollRect(0, 0, 640, 480);
    EXPECT_DOUBLE_EQ(sprite->scrollRectValue()->width, 640);
}

TEST(FrameworkStageTest, TheHudIsAScreenFixedInteractiveLayerWithoutTiles) {
    FrameworkDisplayFactory factory;
    auto hud = std::dynamic_pointer_cast<Layer>(factory.createHudLayer());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->ID, -1);
    EXPECT_EQ(hud->layerName, "__hud__");
    EXPECT_EQ(hud->order, -1);
    // A scroll factor of 0 on both axes keeps the layer fixed on screen while the scene scrolls.
    EXPECT_EQ(hud->scrollFactorX, 0);
    EXPECT_EQ(hud->scrollFactorY, 0);
    EXPECT_EQ(hud->get_alpha(), 1);
    EXPECT_EQ(hud->blendModeCode(), fw::BlendMode::NORMAL);
    EXPECT_EQ(hud->tiles, nullptr);
    // Child order is drawing order: actors at 0 lie behind the overlay at 1. With no tiles there
    // is no third child.
    ASSERT_EQ(hud->get_numChildren(), 2);
    EXPECT_EQ(hud->getChildAt(0), hud->actorContainer);
    EXPECT_EQ(hud->getChildAt(1), hud->overlay);
    // Each call makes a layer of its own, so two HUDs never share actors or an overlay.
    EXPECT_NE(factory.createHudLayer(), factory.createHudLayer());
}

TEST(FrameworkStageTest, SpritesShapesAndTheHudOverlayCanBeDrawnInto) {
    FrameworkDisplayFactory factory;
    auto sprite = factory.createSprite();
    auto shape = factory.createShape();
    // The pointers are compared, so drawing through the node must land in the very graphics object
    // the framework renders.
    EXPECT_EQ(sprite->graphics(), std::static_pointer_cast<fw::Sprite>(com::tessary::engine::displayObjectOf(sprite))->get_graphics());
    EXPECT_EQ(shape->graphics(), std::static_pointer_cast<fw::Shape>(com::tessary::engine::displayObjectOf(shape))->get_graphics());
    ASSERT_TRUE(sprite->graphics());

    // Actors added to the HUD go into its actor container, behind the
    // overlay, in the order they came.
    auto hudNode = factory.createHudLayer();
    auto hud = std::static_pointer_cast<Layer>(hudNode);
    auto first = factory.createSprite();
    auto second = factory.createSprite();
    hudNode->addChild(first);
    hudNode->addChild(second);
    // The layer itself still has two children after two actors were added, because addChild passes
    // them on to the actor container.
    ASSERT_EQ(hud->get_numChildren(), 2);
    EXPECT_EQ(hud->getChildAt(1), hud->overlay);
    ASSERT_EQ(hud->actorContainer->get_numChildren(), 2);
    EXPECT_EQ(hud->actorContainer->getChildAt(0), com::tessary::engine::displayObjectOf(first));
    EXPECT_EQ(hud->actorContainer->getChildAt(1), com::tessary::engine::displayObjectOf(second));
    ASSERT_TRUE(hudNode->overlayGraphics());
    EXPECT_EQ(hudNode->overlayGraphics(), hud->overlay->get_graphics());
}

// An engine on the framework display: the HUD is a real layer in the tree.
class FrameworkHudTest : public ::testing::Test {
protected:
    // The cast at the end also proves that the engine took its HUD from the given factory. If it
    // fails, ASSERT_TRUE stops the test before its body uses a null hud.
    void SetUp() override {
        harness.customRoot = std::make_shared<FrameworkRootSprite>(sprite, [] { return std::make_pair(1136.0, 640.0); });
        harness.customDisplay = std::make_shared<FrameworkDisplayFactory>();
        harness.start();
        hud = std::dynamic_pointer_cast<Layer>(harness.engine->hudLayer);
        ASSERT_TRUE(hud);
    }

    std::shared_ptr<fw::Sprite> sprite = std::make_shared<fw::Sprite>();
    testsupport::EngineHarness harness{false};
    std::shared_ptr<Layer> hud;
};

TEST_F(FrameworkHudTest, TheHudLiesBetweenMasterAndTheTransitionLayer) {
    auto& e = *harness.engine;
    // Listed from back to front, as child 0 is drawn first.
    const std::vector<fw::DisplayObjectPtr> expected = {
        com::tessary::engine::displayObjectOf(e.colorLayer),      com::tessary::engine::displayObjectOf(e.master),     hud,
        com::tessary::engine::displayObjectOf(e.transitionLayer), com::tessary::engine::displayObjectOf(e.debugLayer), com::tessary::engine::displayObjectOf(e.shaderLayer),
    };
    // The counts must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(sprite->get_numChildren(), static_cast<int>(expected.size()));
    for (int i = 0; i < sprite->get_numChildren(); ++i) {
        EXPECT_NE(expected[i], nullptr) << i;
        EXPECT_EQ(sprite->getChildAt(i), expected[i]) << i;
    }
    EXPECT_EQ(hud->layerName, "__hud__");
}

TEST_F(FrameworkHudTest, OnlyZoomMovesOrScalesTheHud) {
    auto& e = *harness.engine;
    e.camera = harness.addActor(99);
    // While the HUD is not zoomable it is scaled by the inverse of the zoom: 1 / 2 = 0.5.
    e.setZoom(2);
    EXPECT_DOUBLE_EQ(hud->get_scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(hud->get_scaleY(), 0.5);

    // Zoom 1 brings the HUD back to scale 1 before the flag is switched. The next setZoom(2) then
    // leaves that 1 alone.
    e.setZoom(1);
    e.isHUDZoomable = true;
    e.setZoom(2);
    EXPECT_DOUBLE_EQ(hud->get_scaleX(), 1) << "a zoomable HUD keeps the last scale it was given";
    // At zoom 2 the 1136 x 640 view shows 568 x 320 of the scene, half of which is 284 x 160.
    // Centred on (1000, 400), the view starts at (716, 240), and the HUD is moved by the negative
    // of that.
    e.moveCamera(1000, 400);
    EXPECT_DOUBLE_EQ(hud->get_x(), -716);
    EXPECT_DOUBLE_EQ(hud->get_y(), -240);

    // Steps place the scene's layers, never the HUD or its overlay.
    e.update(10);
    e.update(10);
    EXPECT_DOUBLE_EQ(hud->get_x(), -716);
    EXPECT_DOUBLE_EQ(hud->get_y(), -240);
    EXPECT_DOUBLE_EQ(hud->overlay->get_x(), 0);
    EXPECT_DOUBLE_EQ(hud->overlay->get_y(), 0);
}

TEST_F(FrameworkHudTest, HudActorsDrawIntoItsOverlay) {
    auto& e = *harness.engine;
    auto actor = harness.addActor(1);
    // The actor's layer decides where it draws, so setting it to the HUD sends the listener's
    // drawing to the HUD's overlay.
    actor->layer = e.hudLayer;
    std::vector<std::shared_ptr<fw::Graphics>> targets;
    // The target is noted while the listener runs, since the drawing context's graphics are set
    // for the layer being drawn.
    actor->whenDrawingListeners = rt::Array::of({rt::makeClosure("draw", 4, [&](std::vector<rt::Dynamic>&) {
        targets.push_back(e.g->graphics);
        e.g->graphics->drawRect(0, 0, 4, 4);
        return rt::Dynamic();
    })});
    // A leftover from before the first frame. If draw did not clear the overlay, the circle and
    // two rectangles would make three commands instead of one.
    hud->overlay->get_graphics()->drawCircle(0, 0, 3);
    e.draw();
    e.draw();
    const std::vector<std::shared_ptr<fw::Graphics>> expected(2, hud->overlay->get_graphics());
    EXPECT_EQ(targets, expected);
    // Each frame starts from a clean overlay.
    EXPECT_EQ(hud->overlay->get_graphics()->commands().size(), 1u);
}

}  // namespace

}  // namespace framework_stage_view_test
