#pragma once
// One full-screen post-processing pass: an off-screen framebuffer (a
// window-sized RGB texture and a 16-bit depth buffer), a program made of a
// vertex and a fragment text, a quad, and a table of extra uniforms. The
// engine's first pass captures the frame into its framebuffer; when the
// renderer reaches a pass in the display list, the pass draws its picture
// through its program into the next pass (`to`) or onto the screen.
//
// GL handles are integers, 0 standing for none (the screen's framebuffer).

#include "com/tessary/engine/ScreenShader.h"
#include "framework/display/OpenGLView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace fw {
class RenderContext;
}

namespace com::tessary::graphics::shaders {

class Shader;
class PostProcess;
using PostProcessPtr = std::shared_ptr<PostProcess>;

class PostProcess : public fw::OpenGLView, public engine::ScreenShader {
public:
    // `source` is the fragment text itself when `isText`, else an asset
    // path: a plain fragment text, or a ".glslx" XML file with an optional
    // `vertex` and a `fragment` element.
    explicit PostProcess(const std::string& source, std::optional<bool> isText = std::nullopt);

    void capture() override;
    void rebuild() override;
    int renderTarget() const override { return renderTo; }
    // The render callback; `rect` is not used.
    void _render(const fw::RectanglePtr& rect);
    // Draws through _render unless a script set a callback of its own.
    void renderView(const fw::RectanglePtr& rect) override;
    void createTexture(int width, int height);
    void createRenderbuffer(int width, int height);
    // Draw into `pass` (null: back to `defaultFramebuffer`).
    PostProcessPtr set_to(const PostProcessPtr& pass);
    // On top of the engine's root, drawing into `to`.
    void enable(const PostProcessPtr& to = nullptr);

    // A number or a list of numbers. A name the program lacks is ignored.
    void setUniform(const std::string& name, const rt::Dynamic& value);
    // -1 when never set.
    double getUniform(const std::string& name);
    // Seconds; 1 by default. Easing null: the tween library's default.
    void tweenUniform(const std::string& name, double value, std::optional<double> duration = std::nullopt,
                      const rt::Dynamic& easing = rt::Dynamic());

    static inline int UNIFORM_NOT_FOUND = -1;
    static const std::string vertexShader;
    // A new list of the quad's 24 values: (x, y, u, v) for six vertices.
    static rt::ArrayPtr vertices();

    // The window size in pixels, truncated: Universal's windowWidth and
    // windowHeight, or what a test installed with useWindowSize.
    static std::pair<int, int> windowSize();
    static void useWindowSize(std::function<std::pair<double, double>()> size);

    int framebuffer = 0;
    int renderbuffer = 0;
    int texture = 0;
    std::shared_ptr<Shader> fullScreenShader;
    int buffer = 0;
    int renderTo = 0;
    int defaultFramebuffer = 0;
    // Milliseconds, scaled by timeScale.
    double time = 0;
    double timeScale = 1.0;
    int vertexSlot = -1;
    int texCoordSlot = -1;
    int imageUniform = -1;
    int resolutionUniform = -1;
    int resolutionUsUniform = -1;
    int timeUniform = -1;
    // Name -> record {id, value}.
    rt::MapPtr uniforms;

private:
    void checkFramebuffer();
    std::pair<std::string, std::string> texts(const std::string& source, bool isText);

    std::shared_ptr<fw::RenderContext> gl_;
};

}  // namespace com::tessary::graphics::shaders
