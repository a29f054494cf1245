/*
 * Holds a shared image with its smoothing and snapping settings and makes it a display object.
 * Replacing the image marks the object as changed, and localBounds derives its size from the
 * current image on each call. The registration at the end makes the class available by name.
 */
#include "framework/display/Bitmap.h"

#include "runtime/ClassBuilder.h"

namespace fw {

Bitmap::Bitmap(BitmapDataPtr bitmapData, std::string pixelSnapping, bool smoothing)
    : bitmapData_(std::move(bitmapData)), pixelSnapping_(std::move(pixelSnapping)), smoothing_(smoothing) {}

Bitmap::Bitmap(const rt::Dynamic& bitmapData, const rt::Dynamic& pixelSnapping, const rt::Dynamic& smoothing)
    : Bitmap(bitmapData.as<BitmapData>(), pixelSnapping.isNull() ? std::string("auto") : pixelSnapping.toString(), smoothing.toBool()) {}

BitmapDataPtr Bitmap::set_bitmapData(BitmapDataPtr bd) {
    bitmapData_ = std::move(bd);
    // Written directly rather than through set_smoothing, as the markChanged below covers both
    // changes. That mark is made even when the same image is set again.
    smoothing_ = false;
    markChanged();
    return bitmapData_;
}

void Bitmap::localBounds(Bounds& out, bool) {
    // Leaving out untouched matters: adding (0, 0) for a missing, disposed or empty image would
    // stretch the bounds being gathered to this object's origin.
    if (!bitmapData_ || bitmapData_->isDisposed()) return;
    if (bitmapData_->get_width() == 0 || bitmapData_->get_height() == 0) return;
    out.add(0, 0);
    out.add(bitmapData_->get_width(), bitmapData_->get_height());
}

// The constant exists for its initializer, which does the registration.
static const bool registered = rt::ClassBuilder<Bitmap>("openfl.display.Bitmap", "openfl.display.DisplayObject")
                                   .constructor<rt::Dynamic, rt::Dynamic, rt::Dynamic>()
                                   .method<&Bitmap::get_bitmapData>("get_bitmapData")
                                   .method<&Bitmap::set_bitmapData>("set_bitmapData")
                                   .method<&Bitmap::get_smoothing>("get_smoothing")
                                   .method<&Bitmap::set_smoothing>("set_smoothing")
                                   .method<&Bitmap::get_pixelSnapping>("get_pixelSnapping")
                                   .method<&Bitmap::set_pixelSnapping>("set_pixelSnapping")
                                   .done();

}  // namespace fw
