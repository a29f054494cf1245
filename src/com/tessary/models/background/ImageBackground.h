#pragma once
// An image background: its frames, frame durations, parallax factors and
// repeat flag. Background layers show it; it draws nothing itself.

#include "com/tessary/models/Background.h"
#include "com/tessary/models/Resource.h"

#include <vector>

namespace fw {
class BitmapData;
}

namespace com::tessary::models::background {

class ImageBackground : public Resource, public Background {
public:
    ImageBackground() = default;
    // Loads its graphics at once when its atlas is active.
    ImageBackground(int ID, int atlasID, std::string name, std::vector<int> durations, double parallaxX,
                    double parallaxY, bool repeats);

    // Frame images from the asset store; repeating frames are tiled up to
    // the screen size.
    void loadGraphics() override;
    // Swaps every frame for a 1 x 1 placeholder.
    void unloadGraphics() override;
    // Reloads, then makes every background layer showing this background
    // pick up the new images.
    void reloadGraphics(int part) override;
    // Tiles `img` until it covers at least w x h pixels (`layer` unused).
    // When that image would pass a decoded picture's limit, `img` stays one
    // tile and `drawnByTiling` tells the layer to repeat it as it draws.
    void drawRepeated(const rt::ObjectPtr& layer, int w, int h);

    // Image backgrounds are shown by background layers, not drawn.
    void update() override {}
    void draw(fw::Graphics*, int, int, int, int) override {}

    // "assets/graphics/<scale folder>/background-<ID>-<frame>.png"
    std::string framePath(int frame) const;

    int currFrame = 0;
    double currTime = 0;
    std::shared_ptr<fw::BitmapData> img;
    std::vector<std::shared_ptr<fw::BitmapData>> frames;
    // Milliseconds, as stored.
    std::vector<int> durations;
    double parallaxX = 0;
    double parallaxY = 0;
    bool repeats = false;
    bool repeated = false;
    bool drawnByTiling = false;
    bool graphicsLoaded = false;
};

using ImageBackgroundPtr = std::shared_ptr<ImageBackground>;

}  // namespace com::tessary::models::background
