#pragma once
// Shows a BitmapData at (0, 0) to (width, height) of its own space.
// Pixel snapping "auto" rounds the position when the object's transform to
// the screen is a pure translation (no scale, no rotation), so unscaled
// images land on whole pixels.

#include "framework/display/BitmapData.h"
#include "framework/display/DisplayObject.h"

namespace fw {

class Bitmap;
using BitmapPtr = std::shared_ptr<Bitmap>;

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr bitmapData = nullptr, std::string pixelSnapping = "auto", bool smoothing = false);
    // By-name construction: missing arguments take the defaults above.
    Bitmap(const rt::Dynamic& bitmapData, const rt::Dynamic& pixelSnapping, const rt::Dynamic& smoothing);

    BitmapDataPtr get_bitmapData() const { return bitmapData_; }
    // Setting the image turns smoothing off again.
    BitmapDataPtr set_bitmapData(BitmapDataPtr bd);
    bool get_smoothing() const { return smoothing_; }
    bool set_smoothing(bool v) { return updateField(smoothing_, v); }
    std::string get_pixelSnapping() const { return pixelSnapping_; }
    const std::string& pixelSnapping() const { return pixelSnapping_; }
    std::string set_pixelSnapping(const std::string& v) { return updateField(pixelSnapping_, v); }

    void localBounds(Bounds& out, bool withStrokes) override;

private:
    BitmapDataPtr bitmapData_;
    std::string pixelSnapping_;
    bool smoothing_;
};

}  // namespace fw
