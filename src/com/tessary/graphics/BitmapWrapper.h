#pragma once
// An image placed in the scene (on an actor, the HUD or a layer): a sprite
// whose one child is the bitmap. Its position is given in game units from
// the parent's anchor; the origin point (the centre of rotation and
// scaling) moves without moving the image, and the wrapper scales itself
// with the engine when `autoscale` is set.

#include "com/tessary/graphics/EngineScaleUpdateListener.h"
#include "framework/display/Bitmap.h"
#include "framework/display/Sprite.h"
#include "framework/geom/Point.h"

#include <memory>

namespace com::tessary::graphics {

class BitmapWrapper : public fw::Sprite, public EngineScaleUpdateListener {
public:
    // A null image raises the null reference error.
    explicit BitmapWrapper(const fw::BitmapPtr& img);

    double get_imgX() const { return imgX; }
    double get_imgY() const { return imgY; }
    double set_imgX(double v);
    double set_imgY(double v);
    bool get_smoothing() const;
    bool set_smoothing(bool b);
    // In image pixels; the image stays where it is on screen.
    void setOrigin(double ox, double oy);
    void setAutoscale(bool b);
    void updatePosition();
    // With autoscale the transform becomes a pure scale by Engine::SCALE
    // (rotation and other scale lost); the position follows in every case.
    void updateScale() override;

    fw::BitmapPtr img;
    // The origin point inside the image, game units.
    double offsetX = 0, offsetY = 0;
    bool autoscale = false;
    // The parent's anchor, screen pixels; shared, never written through.
    fw::PointPtr cacheParentAnchor;
    // Game units from the parent's anchor.
    double imgX = 0, imgY = 0;

private:
    void scaleBy(double sx, double sy);
};

using BitmapWrapperPtr = std::shared_ptr<BitmapWrapper>;

}  // namespace com::tessary::graphics
