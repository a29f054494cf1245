/*
 * Passes the image settings on to ImageBackground, keeps two velocities beside them and registers
 * both as script fields. Loading and tiling are inherited unchanged. The base constructor runs
 * first and may already load the graphics, so code called from there must not rely on the
 * velocities, which are set afterwards.
 */
#include "com/tessary/models/background/ScrollingBackground.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models::background {

ScrollingBackground::ScrollingBackground(int ID, int atlasID, std::string name, std::vector<int> durations,
                                         double parallaxX, double parallaxY, bool repeats, double xVelocity,
                                         double yVelocity)
    : ImageBackground(ID, atlasID, std::move(name), std::move(durations), parallaxX, parallaxY, repeats),
      xVelocity(xVelocity),
      yVelocity(yVelocity) {}

namespace {
const bool registered = rt::ClassBuilder<ScrollingBackground>("com.tessary.models.background.ScrollingBackground",
                                                              "com.tessary.models.background.ImageBackground")
                            .field<&ScrollingBackground::xVelocity>("xVelocity")
                            .field<&ScrollingBackground::yVelocity>("yVelocity")
                            .done();
}

}  // namespace com::tessary::models::background
