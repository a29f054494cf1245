/*
 * Checks the adapters that put engine display nodes and stage events on top of the framework's own
 * objects. Events are dispatched on the framework stage or window and must arrive at handlers
 * registered through FrameworkStage. Nodes come from FrameworkDisplayFactory, and
 * FrameworkNode::unwrap gives the framework object behind each, so a change made through a node
 * can be read back on the real display tree.
 */
#include "com/tessary/engine/FrameworkStage.h"

#include "com/tessary/engine/FrameworkDisplayFactory.h"
#include "com/tessary/engine/FrameworkNode.h"
#include "com/tessary/engine/FrameworkRootSprite.h"
#include "framework/app/DummyWindowBackend.h"
#include "framework/app/Window.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/events/Event.h"

#include <gtest/gtest.h>

namespace {

using namespace com::tessary::engine;

TEST(FrameworkStageTest, StageAndWindowEventsReachOneHandlerPerTypeUntilRemoved) {
    auto stage = std::make_shared<fw::Stage>(100, 100);
    auto window = std::make_shared<fw::Window>(std::make_unique<fw::DummyWindowBackend>());
    // The log lives outside the inner block because the handlers write to it by reference, and the
    // block's end destroys the adapter before the last checks.
    std::vector<std::string> log;
    {
        FrameworkStage s(stage, window);
        s.addEventListener("resize", [&] { log.push_back("resize"); });
        s.addEventListener("activate", [&] { log.push_back("activate-old"); });
        // A second handler for the same type replaces the first, so "activate-old" must not show
        // up in the log.
        s.addEventListener("activate", [&] { log.push_back("activate"); });
        s.addEventListener("restore", [&] { log.push_back("restore"); });
        stage->dispatchEvent(std::make_shared<fw::Event>("resize"));
        stage->dispatchEvent(std::make_shared<fw::Event>("activate"));
        // Restore comes from the window's own signal, not from a stage event, yet is registered by
        // name like the others.
        window->onRestore.dispatch();
        s.removeEventListener("resize");
        // With its handler removed, this second resize adds nothing, which leaves three entries in
        // the log.
        stage->dispatchEvent(std::make_shared<fw::Event>("resize"));
        EXPECT_EQ(log, (std::vector<std::string>{"resize", "activate", "restore"}));
    }
    // Gone with the adapter: nothing is left on the stage or the window.
    EXPECT_FALSE(stage->hasEventListener("activate"));
    EXPECT_EQ(window->onRestore.size(), 0);
}

TEST(FrameworkStageTest, EngineNodesBuildTheFrameworkTreeUnderTheRoot) {
    auto sprite = std::make_shared<fw::Sprite>();
    // The root asks this callback for its logical size, so the width of 320 read below comes from
    // here and not from the sprite.
    FrameworkRootSprite root(sprite, [] { return std::make_pair(320.0, 240.0); });
    FrameworkDisplayFactory factory;
    auto layer = factory.createSprite();
    auto hud = factory.createHudLayer();
    root.addChild(layer);
    root.addChild(hud);
    ASSERT_EQ(sprite->get_numChildren(), 2);
    EXPECT_EQ(sprite->getChildAt(0), FrameworkNode::unwrap(layer));
    EXPECT_EQ(sprite->getChildAt(1)->get_name(), "__hud__");
    layer->setX(12);
    EXPECT_DOUBLE_EQ(sprite->getChildAt(0)->get_x(), 12);
    // The HUD layer stays at 0 whatever position it is told to follow.
    hud->updatePosition(500, 300, 10);
    EXPECT_DOUBLE_EQ(hud->x(), 0);
    EXPECT_DOUBLE_EQ(root.logicalWidth(), 320);
    root.setMouseEnabled(false, false);
    EXPECT_FALSE(sprite->get_mouseChildren());
    root.setScrollRect(0, 0, 640, 480);
    EXPECT_DOUBLE_EQ(sprite->scrollRectValue()->width, 640);
}

TEST(FrameworkStageTest, SpritesShapesAndTheHudOverlayCanBeDrawnInto) {
    FrameworkDisplayFactory factory;
    auto sprite = factory.createSprite();
    auto shape = factory.createShape();
    EXPECT_EQ(sprite->graphics(), std::static_pointer_cast<fw::Sprite>(FrameworkNode::unwrap(sprite))->get_graphics());
    EXPECT_EQ(shape->graphics(), std::static_pointer_cast<fw::Shape>(FrameworkNode::unwrap(shape))->get_graphics());
    // The comparison above would also pass with two null pointers, so this rules that out.
    ASSERT_TRUE(sprite->graphics());

    // Actors added to the HUD go behind its overlay.
    auto hud = factory.createHudLayer();
    auto actor = factory.createSprite();
    hud->addChild(actor);
    auto hudSprite = std::static_pointer_cast<fw::Sprite>(FrameworkNode::unwrap(hud));
    // The two children are the actor and the overlay the layer brought along. The actor was added
    // later but sits at index 0, and since higher indexes draw on top, the overlay covers it.
    ASSERT_EQ(hudSprite->get_numChildren(), 2);
    EXPECT_EQ(hudSprite->getChildAt(0), FrameworkNode::unwrap(actor));
    auto overlay = std::static_pointer_cast<fw::Sprite>(hudSprite->getChildAt(1));
    ASSERT_TRUE(hud->overlayGraphics());
    EXPECT_EQ(hud->overlayGraphics(), overlay->get_graphics());
}

}  // namespace
