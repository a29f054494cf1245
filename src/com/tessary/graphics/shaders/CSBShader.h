#pragma once
// Brightness, then saturation, then contrast about mid grey.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class CSBShader : public BasicShader {
public:
    explicit CSBShader(std::optional<double> contrast = std::nullopt, std::optional<double> brightness = std::nullopt, std::optional<double> saturation = std::nullopt);
    void setContrast(double contrast);
    void setBrightness(double brightness);
    void setSaturation(double saturation);
    // "contrast", "saturation", or anything else for brightness.
    static std::shared_ptr<CSBShader> create(std::optional<std::string> property = std::nullopt, std::optional<double> value = std::nullopt);
};

}  // namespace com::tessary::graphics::shaders
