/*
 * Declares an effect without parameters: its constructor builds the program with weights fixed in
 * the text.
 */
#pragma once
// Old-photograph tones.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class SepiaShader : public BasicShader {
public:
    SepiaShader();
};

}  // namespace com::tessary::graphics::shaders
