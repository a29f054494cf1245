/*
 * Registers the shader parameter's name, type and value as fields, so code working by name can
 * read a uniform's declaration and set its numbers.
 */
#include "framework/display/ShaderParameter.h"

#include "runtime/ClassBuilder.h"

namespace fw {

static const bool registered = rt::ClassBuilder<ShaderParameter>("openfl.display.ShaderParameter")
                                   .field<&ShaderParameter::name>("name")
                                   .field<&ShaderParameter::type>("type")
                                   .field<&ShaderParameter::value>("value")
                                   .done();

}  // namespace fw
