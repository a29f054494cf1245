#pragma once
// Black bands of `scale` pixel rows, every other band from the bottom.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class ScanlineShader : public BasicShader {
public:
    explicit ScanlineShader(std::optional<double> scale = std::nullopt);
    void setScale(double scale);
};

}  // namespace com::tessary::graphics::shaders
