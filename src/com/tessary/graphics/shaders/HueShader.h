#pragma once
// Turns the hue by `hue` radians in YIQ space.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class HueShader : public BasicShader {
public:
    explicit HueShader(std::optional<double> hue = std::nullopt, std::optional<bool> inDegrees = std::nullopt);
    // Degrees unless `inDegrees` is false.
    void setHue(double hue, std::optional<bool> inDegrees = std::nullopt);
};

}  // namespace com::tessary::graphics::shaders
