// Interactive layers following the camera: pixel snapping, scroll factors,
// the camera tile that tells the engine to redraw tiles, and clearing.

#include "com/tessary/models/scene/Layer.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/SceneModel.h"
#include "framework/display/BlendMode.h"
#include "framework/display/Shape.h"
#include "runtime/ClassRegistry.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "support/content/TileFixtures.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeActor.h"
#include "support/engine/FakeSceneNode.h"

#include <gtest/gtest.h>

namespace layer_test {

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::models::scene::Layer;

// The layer has ID 3 and no tile layer, so these tests see only its movement, children and flags.
std::shared_ptr<Layer> makeLayer(double fx, double fy, double opacity = 1, rt::Dynamic blend = {}) {
    return std::make_shared<Layer>(3, "Main", 2, fx, fy, opacity, blend, nullptr);
}

class LayerTest : public ::testing::Test {
protected:
    // The tile size is set before the engine starts. Width and height differ, so a calculation
    // that mixes up the axes gives a wrong tile number.
    void SetUp() override {
        harness.content->scenes[1]->tileWidth = 32;
        harness.content->scenes[1]->tileHeight = 16;
        harness.start();
    }
    // The snapping switch is static and would carry over into the next test.
    void TearDown() override { Config::pixelsnap = false; }

    testsupport::EngineHarness harness{false};
};

TEST_F(LayerTest, UpdatePositionSnapsOrTruncatesAndScales) {
    struct Case {
        bool snap;
        double x, y, fx, fy;
        double overlayX, overlayY, layerX, layerY;
    };
    // The overlay takes the camera position as a whole number, and the layer takes that number
    // times its factor, truncated and negated. Without snapping 101.6 becomes 101, and 101 * 0.5 =
    // 50.5 gives -50; with snapping it becomes 102 and gives -51. Halves round upward, so -2.5
    // snaps to -2 and 2.5 to 3. At factor 1 the two offsets cancel out.
    const Case cases[] = {
        {false, 10.7, 0, 1, 1, 10, 0, -10, 0},
        {true, 10.7, 0, 1, 1, 11, 0, -11, 0},
        {false, -0.7, -3.2, 1, 1, 0, -3, 0, 3},
        {true, -0.7, -3.2, 1, 1, -1, -3, 1, 3},
        {true, -2.5, 2.5, 1, 1, -2, 3, 2, -3},
        {false, 101.6, 40, 0.5, 0.25, 101, 40, -50, -10},
        {true, 101.6, 41, 0.5, 0.25, 102, 41, -51, -10},
        {true, 500.4, 300, 0, 0, 500, 300, 0, 0},
    };
    for (const auto& c : cases) {
        Config::pixelsnap = c.snap;
        auto layer = makeLayer(c.fx, c.fy);
        layer->updatePosition(c.x, c.y, 10);
        SCOPED_TRACE(testing::Message() << "snap " << c.snap << " at " << c.x << "," << c.y << " factors " << c.fx << "," << c.fy);
        EXPECT_EQ(layer->overlay->get_x(), c.overlayX);
        EXPECT_EQ(layer->overlay->get_y(), c.overlayY);
        EXPECT_EQ(layer->get_x(), c.layerX);
        EXPECT_EQ(layer->get_y(), c.layerY);
    }
}

TEST_F(LayerTest, CameraMovedRisesOnlyWhenTheScrolledTileChanges) {
    auto layer = makeLayer(1, 0.5);
    EXPECT_TRUE(layer->cameraMoved);
    EXPECT_EQ(layer->cameraOldX, -1);
    // The stored tile starts at -1, so even a camera at the origin counts as a change on the first
    // update.
    layer->updatePosition(0, 0, 10);
    EXPECT_TRUE(layer->cameraMoved) << "the tiles are drawn once after construction";
    EXPECT_EQ(layer->cameraOldX, 0);

    // (camera x, camera y) -> raised; tiles 32 x 16, vertical factor 0.5.
    const std::tuple<double, double, bool, int, int> steps[] = {
        {31.9, 0, false, 0, 0}, {32, 0, true, 1, 0},   {63, 31, false, 1, 0}, {63, 32, true, 1, 1},
        {-31, 32, true, 0, 1},  {-31.9, 33, false, 0, 1}, {-32, 33, true, -1, 1},
    };
    // The steps build on each other, since each is compared with the tile stored by the one
    // before. Vertically, 31 * 0.5 is still within the first 16 pixels, while 32 * 0.5 = 16
    // reaches tile 1. Division truncates toward zero, so -31 is in tile 0 like 31, and only -32
    // gives -1.
    for (const auto& [x, y, raised, tx, ty] : steps) {
        // The flag is lowered by hand, as updatePosition only raises it.
        layer->cameraMoved = false;
        layer->updatePosition(x, y, 10);
        EXPECT_EQ(layer->cameraMoved, raised) << x << "," << y;
        EXPECT_EQ(layer->cameraOldX, tx) << x << "," << y;
        EXPECT_EQ(layer->cameraOldY, ty) << x << "," << y;
    }

    layer->cameraMoved = true;
    layer->updatePosition(0, 0, 10);
    EXPECT_TRUE(layer->cameraMoved) << "only the engine lowers the flag";

    auto fixed = makeLayer(0, 0);
    // This first update uses up the change from -1 to 0. After it, a factor of 0 keeps the
    // scrolled position at 0 wherever the camera goes, so the tile stays the same.
    fixed->updatePosition(5000, 9000, 10);
    fixed->cameraMoved = false;
    fixed->updatePosition(-4000, 123, 10);
    EXPECT_FALSE(fixed->cameraMoved);
    EXPECT_EQ(fixed->cameraOldX, 0);
    EXPECT_EQ(fixed->get_x(), 0);
}

TEST_F(LayerTest, ConstructionStacksChildrenAndTakesOpacityAsAlpha) {
    // An opacity of 1.5 is cut down to an alpha of 1, and the layer's own opacity field stays at
    // 0. A value within range, such as 0.4, is passed on unchanged.
    auto layer = makeLayer(1, 1, 1.5, rt::Dynamic(fw::BlendMode::ADD));
    EXPECT_EQ(layer->get_alpha(), 1);
    EXPECT_EQ(layer->opacity, 0);
    EXPECT_EQ(layer->get_blendMode(), rt::Dynamic(fw::BlendMode::ADD));
    ASSERT_EQ(layer->get_numChildren(), 2);
    EXPECT_EQ(layer->getChildAt(0), layer->actorContainer);
    EXPECT_EQ(layer->getChildAt(1), layer->overlay);
    EXPECT_EQ(layer->tiles, nullptr);
    EXPECT_EQ(makeLayer(1, 1, 0.4)->get_alpha(), 0.4);

    // These follow the order of the constructor's parameters, with the name in second place, since
    // the class is created by name from a plain list of values.
    std::vector<rt::Dynamic> args{rt::Dynamic(1), rt::Dynamic(std::string("a")), rt::Dynamic(0), rt::Dynamic(1.0),
                                  rt::Dynamic(1.0), rt::Dynamic(1.0), rt::Dynamic()};
    auto regular = rt::ClassRegistry::instance().createInstance("com.tessary.models.scene.layers.RegularLayer", args);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->getFieldByName("layerName").toString(), "a");
    EXPECT_EQ(layer->getFieldByName("cameraMoved").toBool(), true);
    layer->setFieldByName("cameraOldX", rt::Dynamic(7));
    EXPECT_EQ(layer->cameraOldX, 7);
}

TEST_F(LayerTest, ClearDropsAttachedImagesActorsAndOverlayDrawing) {
    auto layer = makeLayer(1, 1);
    auto attached = std::make_shared<fw::Shape>();
    layer->addChild(attached);
    // An attached image has to be in both places: the display list shows it, and attachedImages
    // records it as something clear() should remove.
    layer->attachedImages->push(rt::Dynamic(std::static_pointer_cast<rt::Object>(attached)));
    layer->actorContainer->addChild(std::make_shared<fw::Sprite>());
    layer->actorContainer->addChild(std::make_shared<fw::Sprite>());
    layer->overlay->get_graphics()->drawRect(0, 0, 5, 5);
    // Holding on to the old array keeps it alive, so the inequality below really shows that
    // clear() put a new array in its place rather than emptying this one.
    auto images = layer->attachedImages;

    layer->clear();
    EXPECT_EQ(layer->get_numChildren(), 2);
    EXPECT_EQ(attached->get_parent(), nullptr);
    EXPECT_NE(layer->attachedImages, images);
    EXPECT_TRUE(layer->attachedImages->empty());
    EXPECT_EQ(layer->actorContainer->get_numChildren(), 0);
    EXPECT_TRUE(layer->overlay->get_graphics()->isEmpty());
    // A second clear on an already empty layer must leave the actor container and the overlay in
    // place.
    layer->clear();
    EXPECT_EQ(layer->get_numChildren(), 2);
}

TEST_F(LayerTest, EngineStepMovesRealLayers) {
    Config::pixelsnap = true;
    auto layer = makeLayer(0.5, 1);
    // The engine's step reaches the layer through this map. With snapping, 200.6 becomes 201 and
    // 201 * 0.5 truncates to 100, which is tile 3 at 32 pixels; vertically 64 / 16 is tile 4.
    harness.engine->layers->set(layer->ID, layer);
    Engine::cameraX = 200.6;
    Engine::cameraY = 64;
    harness.engine->update(10);
    EXPECT_EQ(layer->overlay->get_x(), 201);
    EXPECT_EQ(layer->get_x(), -100);
    EXPECT_EQ(layer->get_y(), -64);
    EXPECT_EQ(layer->cameraOldX, 3);
    EXPECT_EQ(layer->cameraOldY, 4);

}

TEST_F(LayerTest, ActorsGoBehindTheOverlayAndAttachedImagesInFront) {
    auto layer = makeLayer(1, 1);
    // What the engine adds is an actor: framework-backed nodes and nodes
    // that are framework objects themselves alike.
    com::tessary::engine::SceneLayer& seam = *layer;
    auto wrapped = com::tessary::engine::FrameworkDisplayFactory().createSprite();
    auto direct = std::make_shared<Layer>();
    // Calls made through the SceneLayer base go to the actor container, while addChild on the
    // Layer itself adds to the layer. Three nodes are added here but only two arrive, because the
    // fake node has no framework display object behind it.
    seam.addChild(wrapped);
    seam.addChild(direct);
    seam.addChild(std::make_shared<testsupport::FakeSceneNode>());
    ASSERT_EQ(layer->actorContainer->get_numChildren(), 2);
    EXPECT_EQ(layer->actorContainer->getChildAt(0), com::tessary::engine::displayObjectOf(wrapped));
    EXPECT_EQ(layer->actorContainer->getChildAt(1), direct);

    // A script's image is the layer's own child, after the overlay.
    auto image = std::make_shared<fw::Shape>();
    layer->addChild(image);
    ASSERT_EQ(layer->get_numChildren(), 3);
    EXPECT_EQ(layer->getChildAt(0), layer->actorContainer);
    EXPECT_EQ(layer->getChildAt(1), layer->overlay);
    EXPECT_EQ(layer->getChildAt(2), image);

    // A background layer has no actor container: children go on it.
    auto plain = std::make_shared<com::tessary::models::scene::layers::RegularLayer>();
    // The same call through the base behaves differently here: the child is put directly on the
    // layer.
    com::tessary::engine::SceneLayer& plainSeam = *plain;
    auto child = com::tessary::engine::FrameworkDisplayFactory().createShape();
    plainSeam.addChild(child);
    ASSERT_EQ(plain->get_numChildren(), 1);
    EXPECT_EQ(plain->getChildAt(0), com::tessary::engine::displayObjectOf(child));
}

TEST_F(LayerTest, TheDrawingPassDrawsIntoTheOverlayAndRedrawsTilesOnlyAfterAMove) {
    testsupport::EngineStatics statics;
    auto ts = testsupport::plainTileset(4, 1, 1, 32, 1);
    auto tiles = std::make_shared<com::tessary::models::scene::TileLayer>(3, 0, harness.engine->scene, 4, 4);
    tiles->setTileAt(0, 0, ts->tiles[0]);
    auto layer = std::make_shared<Layer>(3, "Main", 2, 1, 1, 1, rt::Dynamic(), tiles);
    auto& e = *harness.engine;
    e.interactiveLayers.push_back(layer);
    auto actor = harness.addActor(1);
    actor->layer = layer;
    std::shared_ptr<fw::Graphics> target;
    // The listener notes which graphics the engine has selected while the actor draws, which shows
    // that the drawing goes to the overlay of the actor's layer.
    actor->whenDrawingListeners = rt::Array::of({rt::makeClosure("draw", 4, [&](std::vector<rt::Dynamic>&) {
        target = e.g->graphics;
        target->drawRect(0, 0, 4, 4);
        return rt::Dynamic();
    })});
    // Stands for the drawing of an earlier frame. If the pass did not clear the overlay first, the
    // count below would be 2, this circle and the listener's rectangle.
    layer->overlay->get_graphics()->drawCircle(0, 0, 3);

    rt::TraceCapture quiet;  // the tileset has no pictures
    e.draw();
    EXPECT_EQ(target, layer->overlay->get_graphics());
    // Last frame's drawing is gone; this frame's is there.
    EXPECT_EQ(layer->overlay->get_graphics()->commands().size(), 1u);
    EXPECT_EQ(tiles->redraws(), 1) << "a new layer draws its tiles once";
    EXPECT_FALSE(layer->cameraMoved);
    e.draw();
    EXPECT_EQ(tiles->redraws(), 1);
    // Moves the camera to tile 1, which raises the flag that the first draw lowered, so the next
    // draw repeats the tiles once more.
    layer->updatePosition(32, 0, 10);
    e.draw();
    EXPECT_EQ(tiles->redraws(), 2);
}

}  // namespace

}  // namespace layer_test
