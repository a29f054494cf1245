// Background layers: how the image follows the camera (derived parallax,
// fixed factors, custom scroll), repeating and scrolling children, frame
// animation, switching resources, and backgrounds that cannot be shown.

#include "com/tessary/models/scene/layers/BackgroundLayer.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/background/ColorBackground.h"
#include "com/tessary/models/background/ImageBackground.h"
#include "com/tessary/models/background/ScrollingBackground.h"
#include "com/tessary/models/scene/ScrollingBitmap.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

namespace background_layer_test {

namespace {

using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::models::background::ImageBackground;
using com::tessary::models::background::ScrollingBackground;
using com::tessary::models::scene::ScrollingBitmap;
using com::tessary::models::scene::layers::BackgroundLayer;

// The last text traced when a layer has no usable image. Other traces may come before it, so the
// tests compare just the final one.
const std::string kWarning = "Warning: Could not load a background. Ignoring...";

// Sets the static engine sizes and serves hand-made backgrounds, so that a layer's factors and
// positions can be worked out by hand.
class BackgroundLayerTest : public ::testing::Test {
protected:
    // The camera can travel 3000 - 1136 = 1864 pixels across and none down, since screen and scene
    // are both 640 tall. The expected parallax numbers rest on these sizes, so changing one means
    // working them out again.
    void SetUp() override {
        files.install();
        Engine::SCALE = 1;
        Engine::screenWidth = 1136;
        Engine::screenHeight = 640;
        Engine::sceneWidth = 3000;
        Engine::sceneHeight = 640;
    }
    // The sizes are statics and outlive the fixture, so they are put back to zero for whatever
    // runs next.
    void TearDown() override { Engine::screenWidth = Engine::screenHeight = Engine::sceneWidth = Engine::sceneHeight = 0; }

    // An image background with frames of the given size, filled 1, 2, ...
    template <class T = ImageBackground, class... Extra>
    std::shared_ptr<T> serve(int id, int w, int h, std::vector<int> durations, bool repeats, double px, double py, Extra... extra) {
        auto bg = std::make_shared<T>(id, -1, "bg", durations, px, py, repeats, extra...);
        // One frame per duration, but at least one, so an empty duration list still gives a still
        // image. The fill differs from frame to frame.
        for (std::size_t i = 0; i < std::max<std::size_t>(1, durations.size()); ++i) {
            bg->frames.push_back(std::make_shared<fw::BitmapData>(w, h, true, 0xFF000000u | static_cast<std::uint32_t>(i + 1)));
        }
        // Image and loaded flag are set by hand because the frames come from memory and not from
        // content files.
        bg->img = bg->frames[0];
        bg->graphicsLoaded = true;
        // Layers find their background by this ID at load. Serving the same ID again replaces the
        // earlier entry, which the width loop below relies on.
        Data::get()->resources->set(id, rt::Dynamic(std::static_pointer_cast<rt::Object>(bg)));
        return bg;
    }
    // Builds a layer without loading it, so a test can still change the engine sizes or the
    // background first. The factors fx and fy matter at load when customScroll is true.
    std::shared_ptr<BackgroundLayer> layer(int resourceID, bool customScroll = false, double fx = 1, double fy = 1) {
        return std::make_shared<BackgroundLayer>(5, "Back", 0, fx, fy, 1, rt::Dynamic(), resourceID, customScroll);
    }

    testsupport::ContentFiles files;
};

TEST_F(BackgroundLayerTest, ParallaxIsDerivedFromImageScreenAndSceneSizes) {
    serve(10, 2000, 100, {}, false, 0, 0);
    auto l = layer(10);
    EXPECT_EQ(l->get_numChildren(), 0) << "nothing until load";
    l->load();
    // (2000 - 1136) / (3000 - 1136) = 864 / 1864, the image's spare width over the camera's
    // travel.
    EXPECT_NEAR(l->scrollFactorX, 0.46352, 1e-5);
    // The image is 100 tall and does not fill the 640 screen, so it has no spare height to scroll
    // through.
    EXPECT_EQ(l->scrollFactorY, 0);
    EXPECT_EQ(l->bgChild, l->bitmap);
    EXPECT_EQ(l->getChildAt(0), l->bitmap);
    EXPECT_EQ(l->cacheWidth, 2000);
    l->updatePosition(1864, 300, 10);
    // 1864 * 0.46352 = 864, and -864 + 2000 = 1136, the screen's right edge.
    EXPECT_EQ(l->get_x(), -864) << "the right edges meet at the scene's right end";
    EXPECT_EQ(l->get_y(), 0);
    l->updatePosition(0, 0, 10);
    EXPECT_EQ(l->get_x(), 0);

    // The edges of the range that scrolls: as wide as the screen, narrower than it, as wide as the
    // scene, and wider than the scene. Each gives a fixed image.
    for (int width : {1136, 1000, 3000, 3500}) {
        serve(11, width, 2000, {}, false, 0, 0);
        auto fixed = layer(11);
        fixed->load();
        EXPECT_EQ(fixed->scrollFactorX, 0) << width;
        EXPECT_EQ(fixed->scrollFactorY, 0) << "2000 tall is past the scene's 640";
    }
    // A taller scene gives the camera vertical travel: (960 - 640) / (1280 - 640) = 0.5. The size
    // has to change before load, where the factor is derived.
    Engine::sceneHeight = 1280;
    serve(12, 100, 960, {}, false, 0, 0);
    auto tall = layer(12);
    tall->load();
    EXPECT_DOUBLE_EQ(tall->scrollFactorY, 0.5);
}

TEST_F(BackgroundLayerTest, CustomScrollUsesTheLayersOwnFactors) {
    // The background's own 0.9 factors are there to be ignored: with custom scroll on, the layer's
    // 0.25 and 0 win.
    serve(10, 2000, 100, {}, false, 0.9, 0.9);
    auto l = layer(10, true, 0.25, 0);
    l->load();
    EXPECT_EQ(l->scrollFactorX, 0.25);
    l->updatePosition(1000, 500, 10);
    EXPECT_EQ(l->get_x(), -250);
    EXPECT_EQ(l->get_y(), 0);
    l->updatePosition(-7, 0, 10);
    // -7 * 0.25 = -1.75, so the layer belongs at 1.75, which is cut to 1. Rounding would give 2.
    EXPECT_EQ(l->get_x(), 1) << "truncated toward zero";
}

TEST_F(BackgroundLayerTest, RepeatingBackgroundTilesAndMovesItsGridNotTheLayer) {
    auto bg = serve(10, 300, 200, {}, true, 0.5, 0);
    auto l = layer(10, false, 1, 1);
    l->load();
    auto grid = l->scrollingChild();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(bg->repeated);
    // Four copies of 300 are the fewest that cover the 1136 screen, and four of 200 the fewest
    // that cover 640, hence 1200 by 800.
    EXPECT_EQ(bg->img->get_width(), 1200);
    EXPECT_EQ(grid->cacheWidth, 1200);
    EXPECT_EQ(grid->cacheHeight, 800);
    EXPECT_EQ(grid->parallaxX, 0.5);
    EXPECT_EQ(grid->backgroundID, 10);
    EXPECT_FALSE(grid->scrolling);
    l->updatePosition(1000, 0, 10);
    EXPECT_EQ(l->get_x(), 0);
    // 1000 * 0.5 = 500 to the left. The neighbours sit one tiled width of 1200 to either side, so
    // no gap shows while the grid moves.
    EXPECT_EQ(grid->image1->get_x(), -500);
    EXPECT_EQ(grid->image2->get_x(), -1700);
    EXPECT_EQ(grid->image3->get_x(), 700);
    l->updatePosition(3000, 0, 10);
    // 3000 * 0.5 = 1500 wraps at the tiled width of 1200, leaving 300.
    EXPECT_EQ(grid->image1->get_x(), -300);

    // On a layer with a grid, factors and speeds go to the grid. Zero factors turn its parallax
    // off, and a speed then turns scrolling on.
    l->setScrollFactor(0, 0);
    EXPECT_FALSE(grid->parallax);
    EXPECT_EQ(l->scrollFactorX, 0);
    l->setScrollSpeed(30, 0);
    EXPECT_TRUE(grid->scrolling);
    l->updatePosition(3000, 0, 10);
    // One step of 10 at speed 30 moves the image by 3. It starts from 0 and not from the -300 left
    // by parallax, and the camera at 3000 no longer counts.
    EXPECT_EQ(grid->image1->get_x(), 3);
}

TEST_F(BackgroundLayerTest, ScrollingBackgroundGetsItsVelocities) {
    // The two extra arguments are the velocities. They alone bring in a grid here, since the
    // background does not repeat.
    serve<ScrollingBackground>(10, 500, 500, {}, false, 0, 0, 10.0, -20.0);
    auto l = layer(10);
    l->load();
    auto grid = l->scrollingChild();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->repeats);
    EXPECT_EQ(grid->get_numChildren(), 1);
    EXPECT_EQ(grid->parallaxX, 0) << "500 is narrower than the screen";
    for (int i = 0; i < 3; ++i) l->updatePosition(100, 100, 10);
    // Three steps of 10 move it 1 right and 2 up each time, a tenth of the velocities 10 and -20.
    EXPECT_EQ(grid->image1->get_x(), 3);
    EXPECT_EQ(grid->image1->get_y(), -6);
}

TEST_F(BackgroundLayerTest, PlainLayerIgnoresScrollSpeed) {
    serve(10, 2000, 100, {}, false, 0, 0);
    auto l = layer(10);
    l->load();
    // Without a grid there is nothing to scroll, so the speed has no effect, while the factor set
    // next replaces the derived one and moves the layer itself.
    l->setScrollSpeed(10, 10);
    l->setScrollFactor(1, 0);
    l->updatePosition(100, 0, 10);
    EXPECT_EQ(l->get_x(), -100);
}

TEST_F(BackgroundLayerTest, AnimatesFramesByTheirDurations) {
    auto bg = serve(10, 50, 50, {100, 100}, false, 0, 0);
    auto l = layer(10);
    l->load();
    EXPECT_TRUE(l->isAnimated);
    EXPECT_EQ(l->frameCount, 2);
    std::vector<int> indices;
    for (int step = 1; step <= 20; ++step) {
        l->updatePosition(0, 0, 10);
        // Sampled on both sides of each switch. The frame changes on the step where the elapsed
        // time reaches 100, the tenth, and not on the one after it.
        if (step == 9 || step == 10 || step == 19 || step == 20) indices.push_back(l->currIndex);
    }
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(l->bitmap->get_bitmapData(), bg->frames[0]);
    for (int step = 0; step < 10; ++step) l->updatePosition(0, 0, 10);
    EXPECT_EQ(l->bitmap->get_bitmapData(), bg->frames[1]);

    // A frame without a duration lasts one step.
    auto short1 = serve(11, 50, 50, {100, 100}, false, 0, 0);
    // The frame count passed to serve comes from the durations, so the list is shortened
    // afterwards to leave the second frame without one.
    short1->durations = {100};
    auto s = layer(11);
    s->load();
    for (int step = 0; step < 10; ++step) s->updatePosition(0, 0, 10);
    EXPECT_EQ(s->currIndex, 1);
    s->updatePosition(0, 0, 10);
    EXPECT_EQ(s->currIndex, 0);
}

TEST_F(BackgroundLayerTest, AnimatedRepeatingGridSwapsEveryCopy) {
    auto bg = serve(10, 1200, 700, {10, 10}, true, 0.5, 0);
    auto l = layer(10);
    l->load();
    // A single step of 10 uses up the first frame's duration.
    l->updatePosition(0, 0, 10);
    auto grid = l->scrollingChild();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(l->cacheIndex, 1);
    for (auto& copy : grid->images()) EXPECT_EQ(copy->get_bitmapData(), bg->frames[1]);
}

TEST_F(BackgroundLayerTest, MissingOrWrongBackgroundsAreTracedAndLeaveTheLayerEmpty) {
    Data::get()->resources->set(20, rt::Dynamic(std::static_pointer_cast<rt::Object>(
                                       std::make_shared<com::tessary::models::background::ColorBackground>(0x123456))));
    auto noImage = serve(21, 10, 10, {}, false, 0, 0);
    noImage->img = nullptr;
    // 99 has no resource, 20 is a background without an image of its own, and 21 is an image
    // background whose image is null.
    for (int id : {99, 20, 21}) {
        rt::TraceCapture traces;
        auto l = layer(id);
        l->load();
        // The model is kept for 21, because the resource has the right type and lacks just its
        // picture.
        EXPECT_EQ(l->model == nullptr, id != 21);
        auto texts = traces.texts();
        ASSERT_FALSE(texts.empty()) << id;
        EXPECT_EQ(texts.back(), kWarning) << id;
        EXPECT_EQ(l->get_numChildren(), 0);
        EXPECT_EQ(l->getBitmap(), nullptr);
        // With no child to act on, these calls must do nothing and must not throw.
        l->updatePosition(100, 100, 10);
        l->setScrollSpeed(1, 1);
        l->setImage(std::make_shared<fw::BitmapData>(2, 2));
        l->updateAnimation(10);
        EXPECT_FALSE(l->isAnimated);
    }
}

TEST_F(BackgroundLayerTest, ReloadSwitchesResourceAndLoadFromImgShowsABitmap) {
    serve(10, 2000, 100, {}, false, 0, 0);
    auto second = serve(11, 1136, 640, {}, false, 0, 0);
    auto l = layer(10);
    l->load();
    auto first = l->bgChild;
    l->reload(11);
    EXPECT_EQ(l->resourceID, 11);
    EXPECT_EQ(l->model, second);
    // The old child is taken out before the new one goes in, so reloading does not stack images.
    ASSERT_EQ(l->get_numChildren(), 1);
    EXPECT_NE(l->getChildAt(0), first);
    EXPECT_EQ(l->bitmap->get_bitmapData(), second->img);

    auto img = std::make_shared<fw::BitmapData>(64, 64);
    auto own = layer(12);
    own->loadFromImg(img, true);
    auto model = std::dynamic_pointer_cast<ScrollingBackground>(own->model);
    ASSERT_NE(model, nullptr);
    // The bitmap is wrapped in a model made on the spot, with -1 in place of a resource ID. Its
    // one frame has a duration but nothing to switch to, so the layer is not animated.
    EXPECT_EQ(model->ID, -1);
    EXPECT_EQ(model->durations, std::vector<int>{100});
    EXPECT_FALSE(own->isAnimated);
    auto grid = own->scrollingChild();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->repeats);
    // 18 * 64 = 1152, as 17 copies reach just 1088 of the 1136 needed.
    EXPECT_EQ(grid->cacheWidth, 1152) << "tiled up to cover the screen";

    auto other = std::make_shared<fw::BitmapData>(3, 3);
    l->setImage(other);
    EXPECT_EQ(l->bitmap->get_bitmapData(), other);
    EXPECT_EQ(l->currIndex, 0);
}

TEST_F(BackgroundLayerTest, ReloadingGraphicsReloadsTheLayersShowingTheBackground) {
    testsupport::EngineHarness harness;
    // Set again after the harness is built, so that the layers load with known sizes whatever its
    // start-up did.
    Engine::screenWidth = 1136;
    Engine::screenHeight = 640;
    auto bg = serve(10, 2000, 100, {}, false, 0, 0);
    serve(11, 2000, 100, {}, false, 0, 0);
    auto showing = layer(10);
    showing->load();
    auto other = layer(11);
    other->load();
    auto otherChild = other->bgChild;
    // The reload starts from the background, so the engine's list has to hold the layers that may
    // be showing it.
    harness.engine->backgroundLayers = {showing, other};
    rt::TraceCapture traces;
    bg->reloadGraphics(-1);
    // The flag is set even though no image was found, so it does not promise that img is non-null.
    EXPECT_TRUE(bg->graphicsLoaded);
    EXPECT_EQ(bg->img, nullptr) << "no frame files are served here";
    EXPECT_EQ(showing->get_numChildren(), 0) << "reloaded, and its new image is missing";
    ASSERT_FALSE(traces.texts().empty());
    EXPECT_EQ(traces.texts().back(), kWarning);
    EXPECT_EQ(other->bgChild, otherChild) << "layers of other backgrounds are left alone";
}

}  // namespace

}  // namespace background_layer_test
