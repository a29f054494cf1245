/*
 * Exercises the render context in two forms: a recording one that keeps its calls and parameters
 * in memory, and the real one on a small GL window. The recording tests need no display, while
 * those on the fixture are skipped without one. The GL tests follow shaders that fail to compile,
 * and images whose pixels live in a software buffer, a texture or both. Each test makes its own
 * context object, but the GL ones depend on the window that the fixture opens first.
 */
#include "framework/display/Bitmap.h"
#include "framework/display/Shape.h"
#include "framework/display/Stage.h"
#include "framework/gl/GlRenderContext.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"
#include "runtime/Function.h"
#include "support/GlTestWindow.h"
#include "support/framework/RecordingRenderContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace render_context_test {

using namespace fw;

TEST(RecordingRenderContextTest, ParametersAndCallsByName) {
    auto gl = std::make_shared<RecordingRenderContext>();
    gl->parameters[RenderContext::MAX_TEXTURE_SIZE] = 16384;
    // Shares ownership of the same object, so calls made by name through this pointer can be
    // checked through gl.
    rt::ObjectPtr asObject = gl;
    auto getParameter = asObject->getFieldByName("getParameter").asFunction();
    ASSERT_TRUE(getParameter);
    EXPECT_EQ(getParameter->call({0x0D33}).toInt(), 16384);
    // A parameter with no entry answers null rather than 0.
    EXPECT_TRUE(getParameter->call({0x1234}).isNull());
    EXPECT_TRUE(asObject->getFieldByName("isDesktop").asFunction()->call({}).toBool());
    int program = asObject->getFieldByName("createProgram").asFunction()->call({}).toInt();
    asObject->getFieldByName("useProgram").asFunction()->call({program});
    EXPECT_EQ(gl->currentProgram(), program);
    // A null argument arrives as 0, which in GL means no program in use.
    asObject->getFieldByName("useProgram").asFunction()->call({rt::Dynamic()});
    EXPECT_EQ(gl->currentProgram(), 0);
}

TEST(RecordingRenderContextTest, GpuOnlyImagesLoseTheirTextureOnDispose) {
    auto gl = std::make_shared<RecordingRenderContext>();
    auto bd = std::make_shared<BitmapData>(0, 0, true, 0);
    int tex = gl->createTexture();
    // The image starts at 0 by 0 and takes its size from the adopted texture. It has no software
    // pixels to read, so getPixel32 answers 0 instead of failing.
    bd->adoptTexture(gl, tex, 256, 256);
    EXPECT_EQ(bd->get_width(), 256);
    EXPECT_FALSE(bd->get_readable());
    EXPECT_EQ(bd->getPixel32(0, 0), 0u);
    EXPECT_EQ(bd->getTexture(gl), tex);
    bd->dispose();
    // Adopting hands the texture over to the image, so disposing of the image deletes it and later
    // lookups give 0.
    EXPECT_EQ(gl->calls.back(), "deleteTexture");
    EXPECT_EQ(bd->getTexture(gl), 0);
}

namespace {

class GlContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<testsupport::GlTestWindow>(32, 32);
        // After a skip in SetUp gtest does not run the test body, so the tests can count on a
        // working window.
        if (!window_->ok()) BK_SKIP_WITHOUT_DISPLAY("no GL display: " << window_->error());
    }
    // As a member of the fixture it outlives the locals of a test body, so renderers and contexts
    // made there are destroyed while the window still exists.
    std::unique_ptr<testsupport::GlTestWindow> window_;
};

}  // namespace

TEST_F(GlContextTest, RealContextAnswersAndToleratesMissingSlots) {
    auto gl = std::make_shared<GlRenderContext>();
    EXPECT_GE(gl->getParameter(RenderContext::MAX_TEXTURE_SIZE).toInt(), 1024);
    int program = gl->createProgram();
    int vs = gl->createShader(RenderContext::VERTEX_SHADER);
    // The precision line is for GLES only, and the line breaks matter because each preprocessor
    // directive needs a line of its own.
    gl->shaderSource(vs, "#ifdef GL_ES\nprecision mediump float;\n#endif\nattribute vec4 aVertex;\nvoid main() { gl_Position = aVertex; }\n");
    gl->compileShader(vs);
    EXPECT_TRUE(gl->getShaderParameter(vs, RenderContext::COMPILE_STATUS).toBool()) << gl->getShaderInfoLog(vs);
    int bad = gl->createShader(RenderContext::FRAGMENT_SHADER);
    gl->shaderSource(bad, "void main() { this is not glsl }");
    gl->compileShader(bad);
    EXPECT_FALSE(gl->getShaderParameter(bad, RenderContext::COMPILE_STATUS).toBool());
    EXPECT_FALSE(gl->getShaderInfoLog(bad).empty());
    gl->attachShader(program, vs);
    gl->attachShader(program, bad);
    gl->linkProgram(program);
    EXPECT_FALSE(gl->getProgramParameter(program, RenderContext::LINK_STATUS).toBool());
    // A failed program has no slots, and using slot -1 is harmless.
    int slot = gl->getAttribLocation(program, "aVertex");
    EXPECT_EQ(slot, -1);
    gl->enableVertexAttribArray(slot);
    gl->vertexAttribPointer(slot, 2, RenderContext::FLOAT, false, 16, 0);
    gl->uniform1f(gl->getUniformLocation(program, "uTime"), 1.0);
    // Plain GL raises an error when asked for an attribute location in an unlinked program, and
    // for attribute index -1, so the context has to deal with both itself for this to stay 0.
    EXPECT_EQ(gl->getError(), 0);
    gl->deleteShader(vs);
    gl->deleteShader(bad);
    gl->deleteProgram(program);
}

TEST_F(GlContextTest, SoftwareBufferDroppedAfterUploadStillDraws) {
    GlRenderer renderer;
    auto gl = std::make_shared<GlRenderContext>();
    auto bd = std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00);
    // Uploads the pixels. It has to come before the software buffer is dropped, since from then on
    // the texture is the only copy.
    EXPECT_GT(bd->getTexture(gl), 0);
    bd->disposeSoftwareBuffer();
    EXPECT_FALSE(bd->get_readable());
    auto stage = std::make_shared<Stage>(32, 32);
    stage->addChild(std::make_shared<Bitmap>(bd));
    DrawList list;
    list.width = list.height = 32;
    DisplayRenderer walker;
    walker.build(*stage, list);
    renderer.beginFrame();
    renderer.render(list);
    // The image covers 0 to 4 both ways, so (1, 1) is inside it and (10, 10) is not; the mask
    // leaves alpha out of the comparison.
    EXPECT_EQ(GlRenderer::readPixels(1, 1, 1, 1, 32)[0] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(GlRenderer::readPixels(10, 10, 1, 1, 32)[0] & 0xFFFFFF, 0u);
}

TEST_F(GlContextTest, ImagesDrawnIntoKeepTheirPixelsWhenTheRendererGoes) {
    auto target = std::make_shared<BitmapData>(4, 4, true, 0);
    auto shape = std::make_shared<Shape>();
    shape->get_graphics()->beginFill(0x00FF00);
    shape->get_graphics()->drawRect(0, 0, 2, 4);
    {
        GlRenderer renderer;
        ASSERT_EQ(OffscreenRenderer::current(), &renderer);
        // No renderer is passed in: the one just constructed has made itself current. The pixels
        // stay on the GPU, so the software copy is stale and nothing has been read back yet.
        target->draw(shape);
        EXPECT_TRUE(target->cpuCopyStale());
        EXPECT_EQ(renderer.readBackCount(), 0u);
    }
    // The renderer's end brought the pixels back: the left two columns are opaque green and the
    // rest is still transparent.
    EXPECT_FALSE(target->cpuCopyStale());
    EXPECT_EQ(target->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(3, 1), 0u);
}

}  // namespace render_context_test
