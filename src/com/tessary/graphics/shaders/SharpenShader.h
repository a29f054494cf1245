#pragma once
// Sharpens by the difference to the four neighbours, `amount` times.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class SharpenShader : public BasicShader {
public:
    explicit SharpenShader(std::optional<double> amount = std::nullopt);
    void setAmount(double amount);
};

}  // namespace com::tessary::graphics::shaders
