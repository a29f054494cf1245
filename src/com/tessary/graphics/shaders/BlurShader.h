#pragma once
// A nine-tap Gaussian blur along (dirx, diry), taps `radius` / width apart.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class BlurShader : public BasicShader {
public:
    explicit BlurShader(std::optional<double> radius = std::nullopt, std::optional<double> directionX = std::nullopt, std::optional<double> directionY = std::nullopt);
    void setRadius(double radius);
    void setDirectionX(double direction);
    void setDirectionY(double direction);
};

}  // namespace com::tessary::graphics::shaders
