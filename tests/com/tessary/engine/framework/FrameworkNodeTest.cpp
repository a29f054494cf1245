// Engine display nodes over framework objects take out again what they
// were given, wherever under them it went, and ignore what they never had.

#include "com/tessary/engine/framework/FrameworkSceneNode.h"
#include "com/tessary/models/scene/Layer.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "support/engine/FakeSceneNode.h"

#include <gtest/gtest.h>

namespace framework_node_test {

namespace {

using com::tessary::engine::SceneNodePtr;
using com::tessary::engine::FrameworkSceneNode;

SceneNodePtr shapeNode() { return std::make_shared<FrameworkSceneNode>(std::make_shared<fw::Shape>()); }

TEST(FrameworkNode, RemoveChildUndoesAddChild) {
    auto sprite = std::make_shared<fw::Sprite>();
    auto layer = std::make_shared<com::tessary::models::scene::Layer>(1, "Main", 0, 1.0, 1.0, 1.0, rt::Dynamic(), nullptr);
    struct Case {
        const char* name;
        SceneNodePtr parent;
        fw::DisplayObjectContainer* container;  // where added children go
    };
    for (const Case& c : {Case{"sprite node", std::make_shared<FrameworkSceneNode>(sprite), sprite.get()},
                          Case{"interactive layer", layer, layer->actorContainer.get()}}) {
        SCOPED_TRACE(c.name);
        auto a = shapeNode(), b = shapeNode();
        c.parent->addChild(a);
        c.parent->addChild(b);
        ASSERT_EQ(c.container->get_numChildren(), 2);
        c.parent->removeChild(a);
        ASSERT_EQ(c.container->get_numChildren(), 1);
        EXPECT_EQ(c.container->getChildAt(0), com::tessary::engine::displayObjectOf(b));
        // Not (or no longer) a child, a node of another kind, nothing.
        c.parent->removeChild(a);
        c.parent->removeChild(std::make_shared<testsupport::FakeSceneNode>());
        c.parent->removeChild(nullptr);
        c.parent->removeChild(c.parent);
        EXPECT_EQ(c.container->get_numChildren(), 1);
    }
}

}  // namespace

}  // namespace framework_node_test
