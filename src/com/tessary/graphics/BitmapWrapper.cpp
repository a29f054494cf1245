/*
 * Places a bitmap in the scene through a sprite that holds it as a child. The stored imgX, imgY,
 * offsetX and offsetY are game units, and the sprite's own x and y are worked out from them with
 * Engine::SCALE and the parent's anchor. A change of imgX or imgY redoes one axis, while
 * updatePosition redoes both. updateScale must rebuild the scale first and the position second,
 * because setting the scale clears the position.
 */
#include "com/tessary/graphics/BitmapWrapper.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/utils/Utils.h"
#include "framework/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace com::tessary::graphics {

// The anchor starts as the shared zero point, so positions count from the parent's own origin
// until another point is put there. Without autoscale the sprite keeps its default transform.
BitmapWrapper::BitmapWrapper(const fw::BitmapPtr& bitmap) : cacheParentAnchor(utils::Utils::zero) {
    rt::ScriptError::deref(bitmap);
    img = bitmap;
    addChild(img);
    autoscale = Config::autoscaleImages;
    if (!autoscale) return;
    const int stageWidth = Engine::stage ? Engine::stage->stageWidth() : 0;
    const int stageHeight = Engine::stage ? Engine::stage->stageHeight() : 0;
    // A screen-sized image covers the stage one to one whatever the
    // screen's scaling.
    if (img->get_bitmapData() && img->get_width() == stageWidth && img->get_height() == stageHeight) {
        scaleBy(1 / Engine::screenScaleX, 1 / Engine::screenScaleY);
    } else {
        scaleBy(Engine::SCALE, Engine::SCALE);
    }
}

// Replaces the whole local matrix, including rotation and translation, so a caller that has a
// position must set it again afterwards.
void BitmapWrapper::scaleBy(double sx, double sy) { setLocalMatrix(fw::Matrix(sx, 0, 0, sy, 0, 0)); }

// With SCALE 2, offsetX 8, an anchor x of 10 and v 30, x becomes (8 + 30) * 2 - 10 = 66.
double BitmapWrapper::set_imgX(double v) {
    set_x((offsetX + v) * Engine::SCALE - cacheParentAnchor->x);
    imgX = v;
    return v;
}

double BitmapWrapper::set_imgY(double v) {
    set_y((offsetY + v) * Engine::SCALE - cacheParentAnchor->y);
    imgY = v;
    return v;
}

bool BitmapWrapper::get_smoothing() const { return img->get_smoothing(); }

bool BitmapWrapper::set_smoothing(bool b) {
    img->set_smoothing(b);
    return b;
}

// The sprite moves by the change of origin and the bitmap moves back inside it. Going on from
// offsetX 8 and x 66 at scale 2, an origin of 12 gives x 74 and the bitmap -12, so its left edge
// stays at 74 - 24 = 50, as it was at 66 - 16. The old offsets must be read before they are
// overwritten.
void BitmapWrapper::setOrigin(double ox, double oy) {
    set_x(get_x() + (ox - offsetX) * Engine::SCALE);
    set_y(get_y() + (oy - offsetY) * Engine::SCALE);
    offsetX = ox;
    offsetY = oy;
    img->set_x(-ox);
    img->set_y(-oy);
}

void BitmapWrapper::setAutoscale(bool b) {
    if (b == autoscale) return;
    autoscale = b;
    updateScale();
}

void BitmapWrapper::updatePosition() {
    set_x((imgX + offsetX) * Engine::SCALE - cacheParentAnchor->x);
    set_y((imgY + offsetY) * Engine::SCALE - cacheParentAnchor->y);
}

// Turning autoscale off leaves the last scale in place; only the position is redone.
void BitmapWrapper::updateScale() {
    if (autoscale) scaleBy(Engine::SCALE, Engine::SCALE);
    updatePosition();
}

namespace {

#define BK_WRAPPER_PROPERTY(name) .method<&BitmapWrapper::get_##name>("get_" #name).method<&BitmapWrapper::set_##name>("set_" #name)

const bool registered = rt::ClassBuilder<BitmapWrapper>("com.tessary.graphics.BitmapWrapper", "openfl.display.Sprite")
                            .implements("com.tessary.graphics.EngineScaleUpdateListener")
                            .constructor<fw::BitmapPtr>()
                            .field<&BitmapWrapper::img>("img")
                            .field<&BitmapWrapper::offsetX>("offsetX")
                            .field<&BitmapWrapper::offsetY>("offsetY")
                            .field<&BitmapWrapper::autoscale>("autoscale")
                            .field<&BitmapWrapper::cacheParentAnchor>("cacheParentAnchor")
                            BK_WRAPPER_PROPERTY(smoothing)
                            BK_WRAPPER_PROPERTY(imgX)
                            BK_WRAPPER_PROPERTY(imgY)
                            .method<&BitmapWrapper::setOrigin>("setOrigin")
                            .method<&BitmapWrapper::setAutoscale>("setAutoscale")
                            .method<&BitmapWrapper::updatePosition>("updatePosition")
                            .method<&BitmapWrapper::updateScale>("updateScale")
                            .done();

#undef BK_WRAPPER_PROPERTY

}  // namespace

}  // namespace com::tessary::graphics
