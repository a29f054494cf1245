/*
 * Declares an effect without parameters of its own, used through the BasicShader methods.
 */
#pragma once
// Luma grey.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class GrayscaleShader : public BasicShader {
public:
    GrayscaleShader();
};

}  // namespace com::tessary::graphics::shaders
