#pragma once
// A glow from a grid of neighbouring samples, graded by the pixel's red.
// The grid is at most 2 * MAX_SAMPLES on each side: the loops need constant
// bounds on strict compilers.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class BloomShader : public BasicShader {
public:
    explicit BloomShader(std::optional<double> currPixelWeight = std::nullopt, std::optional<double> neighborPixelWeight = std::nullopt, std::optional<double> sampleX = std::nullopt, std::optional<double> sampleY = std::nullopt, std::optional<double> lowThreshold = std::nullopt, std::optional<double> mediumThreshold = std::nullopt, std::optional<double> lowMultiplier = std::nullopt, std::optional<double> mediumMultiplier = std::nullopt, std::optional<double> highMultiplier = std::nullopt);
    static constexpr int MAX_SAMPLES = 32;
};

}  // namespace com::tessary::graphics::shaders
