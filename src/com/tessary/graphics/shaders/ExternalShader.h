#pragma once
// An effect read from the game's data folder: "assets/data/" + the file
// name, a plain fragment text or a ".glslx" file.

#include "com/tessary/graphics/shaders/BasicShader.h"

#include <string>

namespace com::tessary::graphics::shaders {

class ExternalShader : public BasicShader {
public:
    explicit ExternalShader(const std::string& fileName);
};

}  // namespace com::tessary::graphics::shaders
