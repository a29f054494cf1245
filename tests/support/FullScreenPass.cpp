/*
 * Renders a scene into a texture and then draws that texture over the whole target through a small
 * shader. The constructor creates all GL objects, so it needs a current context, and the
 * destructor deletes them through the same render context. In a frame, capture comes first, then
 * the scene is drawn, then renderView puts the result into the target. To chain passes, setTarget
 * stores the next pass's framebuffer number, so that pass has to exist for as long as this one
 * draws.
 */
#include "support/FullScreenPass.h"

#include <utility>
#include <vector>

namespace testsupport {

namespace {

using RC = fw::RenderContext;

// Positions are already clip coordinates, so no matrix is applied. The attribute names must match
// the lookups in the constructor, and vTexCoord must match the varying in the fragment shader.
const char* kVertex = R"(#ifdef GL_ES
precision mediump float;
#endif
attribute vec4 aVertex;
attribute vec2 aTexCoord;
varying vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    gl_Position = vec4(aVertex.x, aVertex.y, 0.0, 1.0);
}
)";

}  // namespace

FullScreenPass::FullScreenPass(fw::RenderContextPtr gl, int width, int height, const std::string& texelExpression)
    : gl_(std::move(gl)), width_(width), height_(height) {
    framebuffer_ = gl_->createFramebuffer();
    gl_->bindFramebuffer(RC::FRAMEBUFFER, framebuffer_);
    texture_ = gl_->createTexture();
    gl_->bindTexture(RC::TEXTURE_2D, texture_);
    gl_->texImage2D(RC::TEXTURE_2D, 0, RC::RGB, width_, height_, 0, RC::RGB, RC::UNSIGNED_BYTE);
    for (int p : {RC::TEXTURE_WRAP_S, RC::TEXTURE_WRAP_T}) gl_->texParameteri(RC::TEXTURE_2D, p, RC::CLAMP_TO_EDGE);
    // Only level 0 of the texture exists. GL's default minifying filter expects mipmaps and would
    // leave the texture incomplete, so it has to be replaced.
    for (int p : {RC::TEXTURE_MIN_FILTER, RC::TEXTURE_MAG_FILTER}) gl_->texParameteri(RC::TEXTURE_2D, p, RC::LINEAR);
    gl_->framebufferTexture2D(RC::FRAMEBUFFER, RC::COLOR_ATTACHMENT0, RC::TEXTURE_2D, texture_, 0);
    depth_ = gl_->createRenderbuffer();
    gl_->bindRenderbuffer(RC::RENDERBUFFER, depth_);
    gl_->renderbufferStorage(RC::RENDERBUFFER, RC::DEPTH_COMPONENT16, width_, height_);
    gl_->framebufferRenderbuffer(RC::FRAMEBUFFER, RC::DEPTH_ATTACHMENT, RC::RENDERBUFFER, depth_);
    // The status asked for is that of the bound framebuffer, so this comes before the unbinding.
    bool complete = gl_->checkFramebufferStatus(RC::FRAMEBUFFER) == RC::FRAMEBUFFER_COMPLETE;
    gl_->bindFramebuffer(RC::FRAMEBUFFER, 0);
    gl_->bindTexture(RC::TEXTURE_2D, 0);

    buffer_ = gl_->createBuffer();
    gl_->bindBuffer(RC::ARRAY_BUFFER, buffer_);
    // Two triangles, six vertices of four floats each: x, y, u, v. Corner (-1, -1) samples (0, 0)
    // and corner (1, 1) samples (1, 1), so the image keeps its orientation.
    gl_->bufferData(RC::ARRAY_BUFFER, {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1}, RC::STATIC_DRAW);
    gl_->bindBuffer(RC::ARRAY_BUFFER, 0);

    // The expression becomes the right-hand side of the last statement: "vec4(1.0 - c.rgb, 1.0)"
    // gives an inverting pass. One that does not compile makes the link fail, which shows as ok()
    // being false.
    const std::string fragment = "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"
                                 "void main() {\n    vec4 c = texture2D(uImage0, vTexCoord);\n    gl_FragColor = " +
                                 texelExpression + ";\n}\n";
    program_ = gl_->createProgram();
    int vs = gl_->createShader(RC::VERTEX_SHADER), fs = gl_->createShader(RC::FRAGMENT_SHADER);
    gl_->shaderSource(vs, kVertex);
    gl_->shaderSource(fs, fragment);
    gl_->compileShader(vs);
    gl_->compileShader(fs);
    gl_->attachShader(program_, vs);
    gl_->attachShader(program_, fs);
    gl_->linkProgram(program_);
    // Attached shaders live on until the program is deleted, so only the handles are given up
    // here.
    gl_->deleteShader(vs);
    gl_->deleteShader(fs);
    bool linked = gl_->getProgramParameter(program_, RC::LINK_STATUS).toBool();
    vertexSlot_ = gl_->getAttribLocation(program_, "aVertex");
    texCoordSlot_ = gl_->getAttribLocation(program_, "aTexCoord");
    imageUniform_ = gl_->getUniformLocation(program_, "uImage0");
    ok_ = complete && linked;
}

FullScreenPass::~FullScreenPass() {
    gl_->deleteProgram(program_);
    gl_->deleteBuffer(buffer_);
    gl_->deleteRenderbuffer(depth_);
    gl_->deleteTexture(texture_);
    gl_->deleteFramebuffer(framebuffer_);
}

void FullScreenPass::capture() {
    gl_->bindFramebuffer(RC::FRAMEBUFFER, framebuffer_);
    gl_->viewport(0, 0, width_, height_);
    gl_->clear(RC::COLOR_BUFFER_BIT | RC::DEPTH_BUFFER_BIT);
}

// The rectangle is ignored; the pass covers its full size. The target framebuffer stays bound
// afterwards, so later drawing lands on top of this result.
void FullScreenPass::renderView(const fw::RectanglePtr&) {
    gl_->bindFramebuffer(RC::FRAMEBUFFER, target_);
    gl_->viewport(0, 0, width_, height_);
    gl_->clear(RC::COLOR_BUFFER_BIT | RC::DEPTH_BUFFER_BIT);
    gl_->useProgram(program_);
    gl_->enableVertexAttribArray(vertexSlot_);
    gl_->enableVertexAttribArray(texCoordSlot_);
    gl_->activeTexture(RC::TEXTURE0);
    gl_->bindTexture(RC::TEXTURE_2D, texture_);
    if (gl_->isDesktop()) gl_->enable(RC::TEXTURE_2D);
    gl_->bindBuffer(RC::ARRAY_BUFFER, buffer_);
    // The stride of 16 bytes is four 4-byte floats; u and v start at byte 8, after x and y.
    gl_->vertexAttribPointer(vertexSlot_, 2, RC::FLOAT, false, 16, 0);
    gl_->vertexAttribPointer(texCoordSlot_, 2, RC::FLOAT, false, 16, 8);
    gl_->uniform1i(imageUniform_, 0);
    gl_->drawArrays(RC::TRIANGLES, 0, 6);
    gl_->bindBuffer(RC::ARRAY_BUFFER, 0);
    if (gl_->isDesktop()) gl_->disable(RC::TEXTURE_2D);
    gl_->bindTexture(RC::TEXTURE_2D, 0);
    gl_->disableVertexAttribArray(vertexSlot_);
    gl_->disableVertexAttribArray(texCoordSlot_);
    gl_->useProgram(0);
}

}  // namespace testsupport
