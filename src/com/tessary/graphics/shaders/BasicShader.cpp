/*
 * Builds a post-processing pass from fragment text and passes parameter changes on to it as
 * uniforms. A subclass fills model in its constructor, through build() or directly; enable() and
 * combine() then hand it to the engine. Without a model the parameter calls do nothing, and
 * without an engine the pass is not listed.
 */
#include "com/tessary/graphics/shaders/BasicShader.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/shaders/PostProcess.h"
#include "framework/display/DisplayObjectContainer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
// The preprocessor directives need lines of their own, so the newlines must stay.
const char* const HEADER =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uImage0;\n";
}  // namespace

void BasicShader::build(const std::string& declarations, const std::string& main) {
    // The flag true marks the first argument as fragment text rather than a path.
    model = std::make_shared<PostProcess>(HEADER + declarations + "void main() {\n" + main + "}\n", true);
}

void BasicShader::enable() {
    if (Engine::engine) Engine::engine->addShader(model);
}

void BasicShader::disable() {
    if (Engine::engine) Engine::engine->clearShaders();
    if (model)
        if (auto parent = model->get_parent()) parent->removeChild(model);
}

BasicShaderPtr BasicShader::combine(const BasicShaderPtr& next) {
    // The pass is listed here because the chain goes on with next: in a.combine(b).enable(), a is
    // listed by this line and b by enable().
    if (Engine::engine) Engine::engine->addShader(model);
    if (model) model->set_to(next ? next->model : nullptr);
    return next;
}

void BasicShader::setProperty(const std::string& name, const rt::Dynamic& value) {
    if (model) model->setUniform(name, value);
}

// A missing pass also reads as -1, so a uniform that really holds -1 cannot be told apart.
double BasicShader::getProperty(const std::string& name) { return model ? model->getUniform(name) : -1; }

void BasicShader::tweenProperty(const std::string& name, double value, std::optional<double> duration, const rt::Dynamic& easing) {
    if (model) model->tweenUniform(name, value, duration, easing);
}

void BasicShader::setTimeScale(double scale) {
    if (model) model->timeScale = scale;
}

namespace {
using B = BasicShader;
const bool registered = rt::ClassBuilder<B>("com.tessary.graphics.shaders.BasicShader")
                            .constructor<>()
                            .field<&B::model>("model")
                            .method<&B::enable>("enable")
                            .method<&B::disable>("disable")
                            .method<&B::combine>("combine")
                            .method<&B::setProperty>("setProperty")
                            .method<&B::getProperty>("getProperty")
                            .method<&B::tweenProperty>("tweenProperty")
                            .method<&B::setTimeScale>("setTimeScale")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
