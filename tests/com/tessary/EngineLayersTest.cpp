/*
 * Tests how the engine arranges scene layers and moves actors between them. Each test calls lay(),
 * which builds a scene's layer table from fakes and runs initLayers, and then works on the
 * engine's layer operations. Results are read mainly from the children of master, which stand from
 * back to front, and from the top, middle and bottom layers. Data order runs the other way: order
 * 0 in the scene's data is the layer in front.
 */
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneModel.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneNode.h"
#include "support/engine/FakeSceneLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine_layers_test {

using com::tessary::Engine;
using com::tessary::engine::SceneLayer;
using Kind = SceneLayer::Kind;
using testsupport::FakeSceneLayer;

namespace {

// A scene whose layers the test lays out; it makes the default layer as a
// fake, counting the calls.
class LayoutScene final : public com::tessary::engine::SceneModel {
public:
    std::shared_ptr<SceneLayer> createDefaultLayer(int id) override {
        ++defaultLayers;
        return FakeSceneLayer::make(Kind::Interactive, id, "default", 0);
    }
    int defaultLayers = 0;
};

class EngineLayersTest : public ::testing::Test {
protected:
    Engine& e() { return *harness.engine; }

    // Layers of (kind, ID, data order), then initLayers.
    void lay(std::vector<std::tuple<Kind, int, int>> requests) {
        // A new scene on each call lets one test lay out several in a row. byID is not emptied, so
        // layers of an earlier call stay there under IDs that are not laid out again.
        scene = std::make_shared<LayoutScene>();
        scene->layers = std::make_shared<com::tessary::engine::SceneModel::LayerTable>(16);
        for (auto [kind, id, order] : requests) {
            auto layer = FakeSceneLayer::make(kind, id, "L" + std::to_string(id), order);
            byID[id] = layer;
            scene->layers->set(id, layer);
        }
        // What the scene clean-up leaves.
        std::static_pointer_cast<testsupport::FakeSceneNode>(e().master)->children.clear();
        e().scene = scene;
        e().initLayers();
    }

    // Lists the layer IDs from back to front. Each child of master must be a SceneLayer, since the
    // result of the cast is not checked.
    std::vector<int> childIDs() {
        std::vector<int> ids;
        for (int i = 0; i < e().master->childCount(); ++i)
            ids.push_back(std::dynamic_pointer_cast<SceneLayer>(e().master->childAt(i))->getLayerID());
        return ids;
    }

    // Goes through moveActorToLayer, so that the layer's own actor list is filled as well. The ID
    // must have been laid out, as an unknown one would yield a null layer.
    std::shared_ptr<testsupport::FakeActor> actorOn(int layerID) {
        auto actor = harness.addActor(500);
        e().moveActorToLayer(actor, byID[layerID]);
        return actor;
    }

    testsupport::EngineHarness harness;
    std::shared_ptr<LayoutScene> scene;
    std::map<int, std::shared_ptr<FakeSceneLayer>> byID;
};

// With four layers the display order is 3 minus the data order: layer 13 has data order 3 and
// lands at 0. It lies rearmost, yet the bottom layer is the rearmost interactive one, 12.
TEST_F(EngineLayersTest, DrawingOrderReversesTheDataOrderAndNamesTopMiddleAndBottom) {
    lay({{Kind::Interactive, 10, 0}, {Kind::Interactive, 11, 1}, {Kind::Interactive, 12, 2}, {Kind::Background, 13, 3}});
    EXPECT_EQ(childIDs(), (std::vector<int>{13, 12, 11, 10}));
    EXPECT_EQ(byID[13]->order, 0);
    EXPECT_EQ(byID[12]->order, 1);
    EXPECT_EQ(byID[11]->order, 2);
    EXPECT_EQ(byID[10]->order, 3);
    EXPECT_EQ(e().getTopLayer(), 10);
    EXPECT_EQ(e().getMiddleLayer(), 11);
    EXPECT_EQ(e().getBottomLayer(), 12);
    EXPECT_EQ(byID[13]->loads, 1);
    EXPECT_EQ(e().interactiveLayers.size(), 3u);
    EXPECT_EQ(e().backgroundLayers.size(), 1u);
    EXPECT_EQ(e().getNumberOfLayers(), 4);
    EXPECT_TRUE(e().actorsPerLayer->exists(10));
    EXPECT_EQ(e().getLayerByName("L11"), byID[11]);
    // The engine walks the scene's own table.
    EXPECT_EQ(e().layers, scene->layers);
}

TEST_F(EngineLayersTest, MiddleLayerIsHalfTheInteractiveCountFromTheBack) {
    // With n layers the middle is back-index floor(n / 2), which holds data
    // order n - 1 - floor(n / 2): the only one, the front one, the second...
    for (int n = 1; n <= 4; ++n) {
        // IDs equal data orders here, so the expected ID can be computed. For n = 4 the layers
        // stand 3, 2, 1, 0 from back to front, and back-index 2 holds ID 1.
        std::vector<std::tuple<Kind, int, int>> requests;
        for (int i = 0; i < n; ++i) requests.emplace_back(Kind::Interactive, i, i);
        lay(requests);
        EXPECT_EQ(e().getMiddleLayer(), n - 1 - n / 2) << n;
    }
}

TEST_F(EngineLayersTest, ScenesWithoutInteractiveLayersGetTheDefaultLayer) {
    lay({});
    EXPECT_EQ(scene->defaultLayers, 1);
    ASSERT_TRUE(e().topLayer);
    EXPECT_EQ(e().topLayer->getLayerName(), "default");
    EXPECT_EQ(e().getTopLayer(), 0);
    // The engine needs an interactive layer for each of the three roles, so a single one fills
    // them all.
    EXPECT_EQ(e().topLayer, e().middleLayer);
    EXPECT_EQ(e().topLayer, e().bottomLayer);

    // Only a background, with ID 0 taken: the default layer goes in front
    // under the next free ID.
    lay({{Kind::Background, 0, 0}});
    ASSERT_TRUE(e().topLayer);
    EXPECT_EQ(e().topLayer->getLayerName(), "default");
    EXPECT_EQ(e().getTopLayer(), 1);
    EXPECT_EQ(e().topLayer, e().bottomLayer);
    EXPECT_EQ(childIDs(), (std::vector<int>{0, 1}));
    EXPECT_EQ(e().getOrderOfLayer(e().topLayer), 1);
    EXPECT_EQ(e().getLayerById(1), e().topLayer);
}

TEST_F(EngineLayersTest, IrregularOrdersAreTracedAndNoNullIsDrawn) {
    rt::TraceCapture traces;
    // Two layers would fill orders 0 and 1, but the data has 0 and 2. The gap is reported, and the
    // layers keep their relative order without an empty child between them.
    lay({{Kind::Interactive, 1, 0}, {Kind::Interactive, 2, 2}});
    ASSERT_EQ(traces.texts().size(), 1u);
    EXPECT_NE(traces.texts()[0].find("orders 0 to 1"), std::string::npos);
    EXPECT_EQ(childIDs(), (std::vector<int>{2, 1}));
    EXPECT_EQ(e().getTopLayer(), 1);
}

TEST_F(EngineLayersTest, LookupsTraceAndAnswerTheTopLayer) {
    lay({{Kind::Interactive, 0, 0}, {Kind::Interactive, 1, 1}, {Kind::Interactive, 7, 2}});
    // The next ID is the highest one plus one, 7 + 1, and neither the first gap nor the layer
    // count.
    EXPECT_EQ(e().getNextLayerID(), 8);
    rt::TraceCapture traces;
    EXPECT_EQ(e().getLayerByOrder(5), e().topLayer);
    EXPECT_EQ(traces.texts(),
              (std::vector<std::string>{"Layer order identifier \"5\" is not FRONT, MIDDLE, or BACK.", "Assuming top layer"}));
    traces.clear();
    EXPECT_EQ(e().getLayerById(9), e().topLayer);
    EXPECT_EQ(e().getLayerByName("nope"), e().topLayer);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Layer ID \"9\" does not exist", "Assuming top layer",
                                                      "Layer name \"nope\" does not exist", "Assuming top layer"}));
    // The first argument picks the lookup, 0 for an ID and 1 for a name. The ID arrives as text:
    // "0x7" is read as hexadecimal 7, and text that is no number ends at layer 0, here also the
    // top layer.
    EXPECT_EQ(e().getLayer(0, "0x7"), byID[7]);
    EXPECT_EQ(e().getLayer(0, "none"), byID[0]);
    EXPECT_EQ(e().getLayer(1, "L1"), byID[1]);
    EXPECT_EQ(e().getLayerByOrder(Engine::BACK), byID[7]);

    e().setScrollFactor(1, 0.5);
    EXPECT_EQ(byID[1]->scrollFactorX, 0.5);
    EXPECT_EQ(byID[1]->scrollFactorY, 0.5);
    e().setLayerScrollFactor(byID[1], 0.25, 2.0);
    EXPECT_EQ(byID[1]->scrollFactorY, 2.0);
}

TEST_F(EngineLayersTest, MovingInsertingAndRemovingKeepOrdersOnTheDisplay) {
    lay({{Kind::Interactive, 0, 0}, {Kind::Interactive, 1, 1}, {Kind::Interactive, 2, 2}});
    // Children back to front: 2, 1, 0.
    e().moveLayerToOrder(byID[0], -3);
    // The order -3 is clamped to 0, the back, and the other two layers shift forward by one, which
    // makes layer 1 the top.
    EXPECT_EQ(childIDs(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(e().getOrderOfLayer(byID[0]), 0);
    EXPECT_EQ(e().getTopLayer(), 1);
    EXPECT_EQ(e().getBottomLayer(), 0);
    // Clamped to the last order, which is 2 with three layers.
    e().moveLayerToOrder(byID[0], 99);
    EXPECT_EQ(childIDs(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(e().getOrderOfLayer(byID[0]), 2);

    auto bg = FakeSceneLayer::make(Kind::Background, 5, "sky", 0);
    e().insertLayer(bg, 0);
    EXPECT_EQ(childIDs(), (std::vector<int>{5, 2, 1, 0}));
    EXPECT_EQ(bg->order, 0);
    EXPECT_EQ(byID[0]->order, 3);
    EXPECT_EQ(e().getLayerById(5), bg);
    EXPECT_EQ(e().backgroundLayers.size(), 1u);

    e().removeLayer(byID[2]);
    EXPECT_EQ(childIDs(), (std::vector<int>{5, 1, 0}));
    EXPECT_FALSE(e().layers->has(2));
    // Four layers used orders 0 to 3. With one taken out the rest close up to 0 to 2, so the old
    // last key must go too.
    EXPECT_FALSE(e().layersToDraw->exists(3));
    EXPECT_EQ(e().getBottomLayer(), 1);
    EXPECT_EQ(e().interactiveLayers.size(), 2u);
}

TEST_F(EngineLayersTest, ActorsStepOverBackgroundLayersAndStopAtTheEnds) {
    lay({{Kind::Background, 3, 0}, {Kind::Interactive, 1, 1}, {Kind::Background, 4, 2}, {Kind::Interactive, 2, 3}});
    // Back to front: 2, 4, 1, 3.
    auto actor = actorOn(2);
    // The next layer in front is background 4, which is passed over for interactive layer 1. The
    // actor must leave the old layer's list as it joins the new one.
    e().bringForward(actor);
    EXPECT_EQ(actor->layer.lock(), byID[1]);
    EXPECT_TRUE(byID[2]->actors.empty());
    EXPECT_EQ(byID[1]->actors.size(), 1u);
    // Only a background in front: stays.
    e().bringForward(actor);
    EXPECT_EQ(actor->layer.lock(), byID[1]);
    e().sendBackward(actor);
    EXPECT_EQ(actor->layer.lock(), byID[2]);
    e().sendBackward(actor);
    EXPECT_EQ(actor->layer.lock(), byID[2]);
    // The front here means the frontmost interactive layer, 1, though background 3 lies in front
    // of it.
    e().bringToFront(actor);
    EXPECT_EQ(actor->layer.lock(), byID[1]);
    e().sendToBack(actor);
    EXPECT_EQ(actor->layer.lock(), byID[2]);
}

// Both values of alwaysSimulate are run, because leaving the HUD gives the body back that setting
// and not plain false.
TEST_F(EngineLayersTest, TheHudLayerAnchorsAndLetsGoOfAnActor) {
    lay({{Kind::Interactive, 1, 0}});
    auto hud = e().hudLayer;
    const std::vector<bool> alwaysSimulate = {false, true};
    for (bool simulate : alwaysSimulate) {
        auto actor = actorOn(1);
        actor->physicsMode = 0;
        actor->alwaysSimulate = simulate;
        // Cleared first, so that the check after the move shows that a change to a layer with
        // another scroll behaviour asks for a new matrix.
        actor->updateMatrix = false;
        e().moveActorToLayer(actor, hud);
        EXPECT_TRUE(actor->isHUD);
        EXPECT_TRUE(actor->bodyAlwaysActive);
        EXPECT_EQ(actor->cachedLayer.lock(), byID[1]);
        // The HUD does not scroll, the layer does.
        EXPECT_TRUE(actor->updateMatrix);
        // Anchored actors do not move between layers.
        e().sendToBack(actor);
        EXPECT_EQ(actor->layer.lock(), hud);

        e().moveActorToLayer(actor, byID[1]);
        EXPECT_FALSE(actor->isHUD);
        EXPECT_FALSE(actor->cachedLayer.lock());
        EXPECT_EQ(actor->bodyAlwaysActive, simulate);
        EXPECT_EQ(actor->layer.lock(), byID[1]);
    }
    // Outside normal physics the body is left alone.
    auto simple = actorOn(1);
    e().moveActorToLayer(simple, hud);
    EXPECT_FALSE(simple->bodyAlwaysActive);
    EXPECT_TRUE(simple->isHUD);
}

TEST_F(EngineLayersTest, LayerOperationsAreReachableByName) {
    lay({{Kind::Interactive, 0, 0}, {Kind::Interactive, 4, 1}});
    auto next = e().getFieldByName("getNextLayerID");
    ASSERT_TRUE(next.isFunction());
    std::vector<rt::Dynamic> none;
    EXPECT_EQ(next.asFunction()->call(none).toInt(), 5);
    std::vector<rt::Dynamic> byIdArgs = {4};
    auto found = e().getFieldByName("getLayerById").asFunction()->call(byIdArgs);
    EXPECT_EQ(found.as<SceneLayer>(), byID[4]);
    // The null third argument stands for an omitted y factor, so y takes the 0.5 given for x.
    std::vector<rt::Dynamic> scrollArgs = {byIdArgs[0], 0.5, rt::Dynamic()};
    e().getFieldByName("setScrollFactor").asFunction()->call(scrollArgs);
    EXPECT_EQ(byID[4]->scrollFactorY, 0.5);
    EXPECT_EQ(e().getFieldByName("topLayer").as<SceneLayer>(), byID[0]);
}

}  // namespace

}  // namespace engine_layers_test
