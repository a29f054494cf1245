#pragma once
// The base of the named screen effects: each owns one post-processing pass
// (`model`) built from its fragment text, keeps its parameters as uniforms
// of that pass, and puts the pass into the engine's list of screen passes.

#include "runtime/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace com::tessary::graphics::shaders {

class PostProcess;
class BasicShader;
using BasicShaderPtr = std::shared_ptr<BasicShader>;

class BasicShader : public rt::Object {
public:
    BasicShader() = default;

    // Shows the effect over the picture (replacing an effect drawing to the
    // screen, unless chained).
    void enable();
    // Ends every screen effect of the engine, not only this one.
    void disable();
    // This effect draws into `next`; returns `next` so chains read
    // a.combine(b).combine(c).enable().
    BasicShaderPtr combine(const BasicShaderPtr& next);
    // A number or a list of numbers.
    void setProperty(const std::string& name, const rt::Dynamic& value);
    // -1 when never set.
    double getProperty(const std::string& name);
    // Seconds, 1 by default; easing null: the tween library's default.
    void tweenProperty(const std::string& name, double value, std::optional<double> duration = std::nullopt,
                       const rt::Dynamic& easing = rt::Dynamic());
    // The speed of uTime.
    void setTimeScale(double scale);

    std::shared_ptr<PostProcess> model;

protected:
    // The pass of a built-in effect: `declarations` and `main` below the
    // common header (precision, vTexCoord, uImage0).
    void build(const std::string& declarations, const std::string& main);
};

}  // namespace com::tessary::graphics::shaders
