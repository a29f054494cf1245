/*
 * Exposes RenderContext to the script runtime during static initialisation, taking its GL methods
 * from the list that also declares them.
 */
#include "framework/gl/RenderContext.h"

#include "runtime/ClassBuilder.h"

namespace fw {

// BK_GL_NATIVE_CALL expands to nothing here, so calls listed that way get no script binding.
static const bool registered = rt::ClassBuilder<RenderContext>("lime.graphics.RenderContext")
                                   .noConstructor()
                                   .method<&RenderContext::get_type>("get_type")
                                   .method<&RenderContext::isDesktop>("isDesktop")
#define BK_GL_CALL(result, name, parameters) .method<&RenderContext::name>(#name)
#define BK_GL_NATIVE_CALL(result, name, parameters)
#include "framework/gl/RenderContextCalls.def"
                                   .done();

}  // namespace fw
