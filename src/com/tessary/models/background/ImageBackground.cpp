#include "com/tessary/models/background/ImageBackground.h"

#include "framework/display/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::background {

ImageBackground::ImageBackground(int ID, int atlasID, std::string name, std::vector<int> durations,
                                 double parallaxX, double parallaxY, bool repeats)
    : Resource(ID, std::move(name), atlasID),
      durations(std::move(durations)),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      repeats(repeats) {
    if (isAtlasActive()) loadGraphics();
    repeated = false;
}

namespace {
const bool registered =
    rt::ClassBuilder<ImageBackground>("com.tessary.models.background.ImageBackground", "com.tessary.models.Resource")
        .field<&ImageBackground::currFrame>("currFrame")
        .field<&ImageBackground::currTime>("currTime")
        .field<&ImageBackground::parallaxX>("parallaxX")
        .field<&ImageBackground::parallaxY>("parallaxY")
        .field<&ImageBackground::repeats>("repeats")
        .field<&ImageBackground::repeated>("repeated")
        .field<&ImageBackground::graphicsLoaded>("graphicsLoaded")
        .method<&ImageBackground::update>("update")
        .done();
}

}  // namespace com::tessary::models::background
