#pragma once
// A scene layer showing one image background: it picks how the image follows
// the camera (a fixed parallax, one derived from image, screen and scene
// sizes, or the layer's own scroll factors), tiles repeating images, lets
// scrolling ones move by themselves and steps through animated frames.

#include "com/tessary/models/scene/layers/RegularLayer.h"
#include "framework/display/Bitmap.h"

namespace com::tessary::models::background {
class ImageBackground;
}

namespace com::tessary::models::scene {
class ScrollingBitmap;
}

namespace com::tessary::models::scene::layers {

class BackgroundLayer : public RegularLayer {
public:
    BackgroundLayer() : BackgroundLayer(0, "", 0, 0, 0, 1, rt::Dynamic(), 0, false) {}
    // Looks the background up in the content registry; shows nothing until load.
    BackgroundLayer(int ID, std::string layerName, int order, double scrollFactorX, double scrollFactorY, double opacity,
                    const rt::Dynamic& blendMode, int resourceID, bool customScroll);

    // Builds the shown child from `model`; a missing background or image is
    // traced and leaves the layer empty.
    void load() override;
    Kind layerKind() const override { return Kind::Background; }
    // Shows `img` in place of a stored background.
    void loadFromImg(const fw::BitmapDataPtr& img, bool repeats);
    // Switches to another background resource.
    void reload(int resourceID);
    // Replaces the plain bitmap's image and restarts the animation.
    void setImage(const fw::BitmapDataPtr& img);
    void setScrollFactor(double x, double y);
    // Only for a scrolling child; ignored otherwise.
    void setScrollSpeed(double x, double y);
    fw::DisplayObjectPtr getBitmap() const { return bgChild; }
    void updatePosition(double x, double y, double elapsed) override;
    void updateAnimation(double elapsed);

    // The child when it is a scrolling grid, else null.
    std::shared_ptr<ScrollingBitmap> scrollingChild() const;

    std::shared_ptr<background::ImageBackground> model;
    fw::BitmapPtr bitmap;
    int resourceID = 0;
    bool customScroll = false;
    bool isAnimated = false;
    int frameCount = 0;
    int currIndex = 0;
    // Milliseconds on the current frame.
    double currTime = 0;
    int cacheIndex = 0;
    // Size of the plain image shown, pixels.
    double cacheWidth = 0;
    double cacheHeight = 0;
    fw::DisplayObjectPtr bgChild;

private:
    void lookUpModel();
};

using BackgroundLayerPtr = std::shared_ptr<BackgroundLayer>;

}  // namespace com::tessary::models::scene::layers
