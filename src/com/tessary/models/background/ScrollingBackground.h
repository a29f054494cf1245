/*
 * Adds a velocity for each axis to ImageBackground. The inherited update is empty, so these are
 * plain settings that the code moving the image has to read.
 */
#pragma once
// An image background that also moves by itself.

#include "com/tessary/models/background/ImageBackground.h"

namespace com::tessary::models::background {

class ScrollingBackground : public ImageBackground {
public:
    ScrollingBackground() = default;
    ScrollingBackground(int ID, int atlasID, std::string name, std::vector<int> durations, double parallaxX,
                        double parallaxY, bool repeats, double xVelocity, double yVelocity);

    double xVelocity = 0;
    double yVelocity = 0;
};

}  // namespace com::tessary::models::background
