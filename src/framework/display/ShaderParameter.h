#pragma once
// One uniform of a display object shader that its owner sets: a list of
// numbers, or null until set.

#include "runtime/Array.h"
#include "runtime/Object.h"

#include <string>

namespace fw {

class ShaderParameter : public rt::Object {
public:
    ShaderParameter(std::string name = {}, std::string type = {}) : name(std::move(name)), type(std::move(type)) {}

    std::string name;
    // The GLSL type of the declaration: "float", "vec4", "mat4"...
    std::string type;
    rt::ArrayPtr value;
};

}  // namespace fw
