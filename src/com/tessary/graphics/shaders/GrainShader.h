/*
 * Declares the grain effect, whose setters can be called in any order after construction, since
 * each writes a single uniform.
 */
#pragma once
// Animated film grain from 3D gradient noise, strongest in dark middle tones.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class GrainShader : public BasicShader {
public:
    // Omitted arguments mean 0.05, grey grain, 0.6, 1.6 and 1.0.
    explicit GrainShader(std::optional<double> grainAmount = std::nullopt, std::optional<bool> colored = std::nullopt, std::optional<double> colorAmount = std::nullopt, std::optional<double> grainSize = std::nullopt, std::optional<double> luminance = std::nullopt);
    void setGrainAmount(double amount);
    // Visible only after enableColor(); 0 gives grey grain, 1 independent channels.
    void setColorAmount(double amount);
    void setGrainSize(double size);
    void setLuminance(double amount);
    void enableColor();
    void disableColor();
};

}  // namespace com::tessary::graphics::shaders
