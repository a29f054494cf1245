#pragma once
// An effect from a script's own complete fragment text.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <string>

namespace com::tessary::graphics::shaders {

class InlineShader : public BasicShader {
public:
    explicit InlineShader(const std::string& source);
};

}  // namespace com::tessary::graphics::shaders
