#pragma once
// Recolours one display object on the GPU with a 4 x 5 colour matrix, the
// matrix a colour-matrix filter holds: per row four multipliers of red,
// green, blue and alpha (0..1) and an offset (0..255). The framework
// compiles the texts and feeds position, texture and alpha; `init` loads
// the matrix into the two parameters uMultipliers (mat4) and uOffsets.

#include "framework/display/DisplayObjectShader.h"
#include "runtime/Array.h"

#include <memory>

namespace com::tessary::graphics {

class ColorMatrixShader : public fw::DisplayObjectShader {
public:
    ColorMatrixShader();

    // Null values until init.
    std::shared_ptr<fw::ShaderParameter> uMultipliers() const { return parameter("uMultipliers"); }
    std::shared_ptr<fw::ShaderParameter> uOffsets() const { return parameter("uOffsets"); }

    // The 20 values row by row; values past the end of a shorter list read
    // as 0. Null installs the identity on a shader that has no matrix yet
    // and otherwise changes nothing.
    void init(const rt::ArrayPtr& matrix);
};

using ColorMatrixShaderPtr = std::shared_ptr<ColorMatrixShader>;

}  // namespace com::tessary::graphics
