#pragma once
// One GL program built from GLSL stage texts: each text is compiled in
// order, attached and the program linked; every failure is traced and
// leaves an unlinked program whose lookups answer -1. Nothing is thrown.

#include "runtime/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace fw {
class RenderContext;
}

namespace com::tessary::graphics::shaders {

class Shader;
using ShaderPtr = std::shared_ptr<Shader>;

class Shader : public rt::Object {
public:
    // `sources`: records with `src` (the text) and `fragment` (true for the
    // fragment stage; missing or null for the vertex stage).
    explicit Shader(const rt::ArrayPtr& sources);

    // The shader handle, or nothing when the text did not compile (traced).
    static std::optional<int> compile(const std::string& source, int type);
    // -1 when the program has no such active attribute or uniform.
    int attribute(const std::string& name);
    int uniform(const std::string& name);
    void bind();

    // The GL context programs and passes are made on: the one installed
    // with useContext, else GLUtil's, else the renderer's of the stage's
    // window. Null without GL; then programs stay 0 and passes draw nothing.
    static std::shared_ptr<fw::RenderContext> context();
    static void useContext(std::shared_ptr<fw::RenderContext> gl);

    int program = 0;

private:
    std::shared_ptr<fw::RenderContext> gl_;
};

}  // namespace com::tessary::graphics::shaders
