/*
 * Declares an effect with nothing to set: constructing it builds the whole fixed program.
 */
#pragma once
// The colour negative.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class InvertShader : public BasicShader {
public:
    InvertShader();
};

}  // namespace com::tessary::graphics::shaders
