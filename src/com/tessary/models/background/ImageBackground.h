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

    void update() override {}
    void draw(fw::Graphics*, int, int, int, int) override {}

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
    bool graphicsLoaded = false;
};

using ImageBackgroundPtr = std::shared_ptr<ImageBackground>;

}  // namespace com::tessary::models::background
