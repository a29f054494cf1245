/*
 * Turns an image background model into one displayed child and keeps it in step with the camera
 * and the clock. The constructor and reload find the model, load builds the child from it, and
 * updatePosition then applies the camera position and advances the frames. A repeating or
 * self-moving background becomes a ScrollingBitmap that is handed the camera position; another
 * image becomes a plain bitmap, and the layer itself is shifted. The scroll setters and the update
 * methods ask scrollingChild which of the two is present.
 */
#include "com/tessary/models/scene/layers/BackgroundLayer.h"

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/background/ImageBackground.h"
#include "com/tessary/models/background/ScrollingBackground.h"
#include "com/tessary/models/scene/ScrollingBitmap.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"

#include <cmath>

namespace com::tessary::models::scene::layers {

namespace {

constexpr const char* kClass = "com.tessary.models.scene.layers.BackgroundLayer";

int screenW() { return rt::Std::toInt(Engine::screenWidth * Engine::SCALE); }
int screenH() { return rt::Std::toInt(Engine::screenHeight * Engine::SCALE); }

// Share of the camera's movement that lets an image between the screen and
// the scene in size meet both scene edges; 0 outside that range.
double autoParallax(double image, int screen, int scene) {
    // The strict comparisons also keep the divisor above zero. With an image of 1000, a screen of
    // 800 and a scene of 1800 the result is 1 - 800 / 1000 = 0.2: the camera can travel 1000,
    // which shifts the image by 200, just the part that does not fit on the screen.
    if (screen < image && image < scene) return 1 - (scene - image) / (scene - screen);
    return 0;
}

}  // namespace

BackgroundLayer::BackgroundLayer(int ID, std::string layerName, int order, double scrollFactorX, double scrollFactorY, double opacity,
                                 const rt::Dynamic& blendMode, int resourceID, bool customScroll)
    : RegularLayer(ID, std::move(layerName), order, scrollFactorX, scrollFactorY, opacity, blendMode),
      resourceID(resourceID),
      customScroll(customScroll) {
    // The model found here is kept, so load uses it without asking the registry again; only reload
    // looks it up anew.
    lookUpModel();
}

void BackgroundLayer::lookUpModel() {
    // Anything but an image background is refused here and traced by load.
    model = std::dynamic_pointer_cast<background::ImageBackground>(Data::get()->resource(resourceID));
}

std::shared_ptr<ScrollingBitmap> BackgroundLayer::scrollingChild() const { return std::dynamic_pointer_cast<ScrollingBitmap>(bgChild); }

void BackgroundLayer::load() {
    if (!model || !model->img) {
        RT_TRACE(kClass, "Warning: Could not load a background. Ignoring...");
        return;
    }
    // Made in every case, but shown only when the last branch below makes it the child.
    bitmap = std::make_shared<fw::Bitmap>(model->img, "auto", true);
    bitmap->set_smoothing(Config::antialias);
    currIndex = 0;
    currTime = 0;
    // A single frame does not count as animation, so updatePosition then skips the frame timing.
    isAnimated = model->frames.size() > 1;
    frameCount = static_cast<int>(model->frames.size());
    const int sw = screenW();
    const int sh = screenH();
    // Comes before the image is measured and handed to the child, so both steps see the model as
    // this call leaves it. weak_from_this().lock() yields null rather than throwing when no
    // shared_ptr owns the layer.
    if (model->repeats && !model->repeated) model->drawRepeated(weak_from_this().lock(), sw, sh);

    double px = 0, py = 0;
    const double w = model->img->get_width();
    const double h = model->img->get_height();
    // The layer's own factors win over the model's parallax, and the size-derived value serves
    // only images that do not repeat.
    if (customScroll) {
        px = scrollFactorX;
        py = scrollFactorY;
    } else if (model->repeats) {
        px = model->parallaxX;
        py = model->parallaxY;
    } else {
        px = autoParallax(w, sw, rt::Std::toInt(Engine::sceneWidth * Engine::SCALE));
        py = autoParallax(h, sh, rt::Std::toInt(Engine::sceneHeight * Engine::SCALE));
    }

    // Tested before the repeating case because a scrolling background may repeat too, and the next
    // branch would give it zero velocity.
    if (auto scrolling = std::dynamic_pointer_cast<background::ScrollingBackground>(model)) {
        bgChild = std::make_shared<ScrollingBitmap>(model->img, scrolling->xVelocity, scrolling->yVelocity, px, py, resourceID,
                                                    model->repeats);
    } else if (model->repeats) {
        bgChild = std::make_shared<ScrollingBitmap>(model->img, 0, 0, px, py, resourceID);
    } else {
        cacheWidth = w;
        cacheHeight = h;
        // updatePosition moves a plain image by the layer's factors, so the chosen values must be
        // stored here. With customScroll they are written back unchanged.
        scrollFactorX = px;
        scrollFactorY = py;
        bgChild = bitmap;
    }
    if (model->repeats && model->drawnByTiling)
        if (auto scrolling = scrollingChild()) scrolling->fillWithTiles(sw, sh);
    addChild(bgChild);
}

// Wraps the image in a one-frame model and runs the normal load. As the model is a
// ScrollingBackground, the child is a ScrollingBitmap even when the image does not repeat.
// resourceID keeps its old value.
void BackgroundLayer::loadFromImg(const fw::BitmapDataPtr& img, bool repeats) {
    auto shown = std::make_shared<background::ScrollingBackground>(-1, -1, "", std::vector<int>{100}, 0, 0, repeats, 0, 0);
    shown->img = img;
    shown->frames = {img};
    model = shown;
    load();
}

void BackgroundLayer::reload(int id) {
    if (bgChild) {
        // The old child must go before load overwrites bgChild, the only handle the layer uses to
        // remove it. Clearing the pointer also leaves the layer empty if load refuses the new
        // background.
        removeChild(bgChild);
        bgChild = nullptr;
    }
    resourceID = id;
    lookUpModel();
    load();
}

// The model's frames are not touched, so on an animated plain background the next frame change
// replaces this image with one of them.
void BackgroundLayer::setImage(const fw::BitmapDataPtr& img) {
    if (bitmap) bitmap->set_bitmapData(img);
    currIndex = 0;
    currTime = 0;
    // Without a background the animation state stays as it was.
    if (!model) return;
    isAnimated = model->frames.size() > 1;
    frameCount = static_cast<int>(model->frames.size());
}

// The values are stored twice: the layer's fields move a plain image, while a scrolling child
// reads its own. The child's parallax flag goes off only when both factors are zero.
void BackgroundLayer::setScrollFactor(double x, double y) {
    scrollFactorX = x;
    scrollFactorY = y;
    if (auto child = scrollingChild()) {
        child->parallaxX = x;
        child->parallaxY = y;
        child->parallax = x != 0 || y != 0;
    }
}

void BackgroundLayer::setScrollSpeed(double x, double y) {
    if (auto child = scrollingChild()) {
        child->xVelocity = x;
        child->yVelocity = y;
        // Movement on one axis is enough to keep the flag on; (0, 0) turns it off.
        child->scrolling = x != 0 || y != 0;
    }
}

void BackgroundLayer::updatePosition(double x, double y, double elapsed) {
    if (auto child = scrollingChild()) {
        child->update(x, y, elapsed);
    } else {
        // The layer moves against the camera: with a factor of 0.5 and a camera x of 100 it lands
        // at -50. A scrolling child gets the unchanged camera position instead, and the layer
        // stays where it is.
        set_x(-rt::Std::toInt(scrollFactorX * x));
        set_y(-rt::Std::toInt(scrollFactorY * y));
    }
    if (isAnimated) updateAnimation(elapsed);
}

void BackgroundLayer::updateAnimation(double elapsed) {
    currTime += elapsed;
    if (!model) return;
    const auto& durations = model->durations;
    // A frame without a duration counts as 0 ms, so it gives way at the next call unless elapsed
    // is negative.
    const double d = currIndex >= 0 && currIndex < static_cast<int>(durations.size()) ? durations[currIndex] : 0;
    if (currTime < d) return;
    currIndex += 1;
    if (currIndex >= frameCount) currIndex = 0;
    // Time beyond the duration is dropped, and one call advances one frame at most. A 100 ms frame
    // stepped by 30 ms changes at 120 ms, and the next one starts again from 0.
    currTime = 0;
    // Frames may have gone (unloaded and reloaded shorter): keep what is shown.
    if (currIndex >= static_cast<int>(model->frames.size())) return;
    const auto& frame = model->frames[currIndex];
    if (auto child = scrollingChild()) {
        // Set before drawRepeated receives this layer, so the index already names the new frame
        // during that call. Since frame is a reference into the model's list, showImage also gets
        // the new picture if the call replaces that entry.
        cacheIndex = currIndex;
        if (model->repeats) model->drawRepeated(weak_from_this().lock(), screenW(), screenH());
        child->showImage(frame);
    } else if (bitmap) {
        bitmap->set_bitmapData(frame);
    }
}

namespace {
const bool registered = rt::ClassBuilder<BackgroundLayer>(kClass, "com.tessary.models.scene.layers.RegularLayer")
                            .constructor<int, std::string, int, double, double, double, rt::Dynamic, int, bool>()
                            .field<&BackgroundLayer::model>("model")
                            .field<&BackgroundLayer::bitmap>("bitmap")
                            .field<&BackgroundLayer::resourceID>("resourceID")
                            .field<&BackgroundLayer::customScroll>("customScroll")
                            .field<&BackgroundLayer::isAnimated>("isAnimated")
                            .field<&BackgroundLayer::frameCount>("frameCount")
                            .field<&BackgroundLayer::currIndex>("currIndex")
                            .field<&BackgroundLayer::currTime>("currTime")
                            .field<&BackgroundLayer::cacheIndex>("cacheIndex")
                            .field<&BackgroundLayer::cacheWidth>("cacheWidth")
                            .field<&BackgroundLayer::cacheHeight>("cacheHeight")
                            .field<&BackgroundLayer::bgChild>("bgChild")
                            .method<&BackgroundLayer::load>("load")
                            .method<&BackgroundLayer::loadFromImg>("loadFromImg")
                            .method<&BackgroundLayer::reload>("reload")
                            .method<&BackgroundLayer::setImage>("setImage")
                            .method<&BackgroundLayer::setScrollFactor>("setScrollFactor")
                            .method<&BackgroundLayer::setScrollSpeed>("setScrollSpeed")
                            .method<&BackgroundLayer::updateAnimation>("updateAnimation")
                            .method<&BackgroundLayer::getBitmap>("getBitmap")
                            .method<&BackgroundLayer::updatePosition>("updatePosition")
                            .done();
}

}  // namespace com::tessary::models::scene::layers
