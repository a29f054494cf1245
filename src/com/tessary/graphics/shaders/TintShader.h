#pragma once
// Mixes the picture with a colour by `amount` (1: the colour alone).

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class TintShader : public BasicShader {
public:
    explicit TintShader(int color, std::optional<double> amount = std::nullopt);
    // 0xRRGGBB; higher bits are ignored.
    void setColor(int color);
    void setAmount(double amount);
};

}  // namespace com::tessary::graphics::shaders
