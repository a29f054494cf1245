// GL texture helpers on the recording render context, without a window.

#include "com/tessary/graphics/GLUtil.h"

#include "com/tessary/Engine.h"
#include "framework/display/BitmapData.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeStageView.h"
#include "support/framework/RecordingRenderContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace gl_util_test {

namespace {

using com::tessary::Engine;
using com::tessary::graphics::GLUtil;

// GLUtil keeps its context and maximum size in statics, and initialize does nothing once they are
// set. The fixture therefore clears them before and after each test, and drops the fake stage at
// the end.
class GLUtilTest : public ::testing::Test {
protected:
    GLUtilTest() { forget(); }
    ~GLUtilTest() override {
        forget();
        Engine::stage = nullptr;
    }
    static void forget() {
        GLUtil::gl = nullptr;
        // Reset to no value at all, which differs from 0: 0 is the result for a context that
        // reports no maximum.
        GLUtil::textureMaxSize.reset();
    }
    // A stage whose window context reports the given maximum (null: none).
    std::shared_ptr<fw::RecordingRenderContext> windowWith(rt::Dynamic maxTexture) {
        // Returns the context so that a test can inspect its recorded calls. It is handed to the
        // stage and not to GLUtil, so each test must still call initialize.
        auto gl = std::make_shared<fw::RecordingRenderContext>();
        gl->parameters[fw::RenderContext::MAX_TEXTURE_SIZE] = maxTexture;
        auto stage = std::make_shared<testsupport::FakeStageView>();
        stage->context = gl;
        Engine::stage = stage;
        return gl;
    }
    static int count(const fw::RecordingRenderContext& gl, const std::string& call) {
        // Matches the whole recorded text, so it suits calls logged by bare name; bindTexture is
        // logged with its argument.
        return static_cast<int>(std::count(gl.calls.begin(), gl.calls.end(), call));
    }
};

TEST_F(GLUtilTest, InitializeHalvesTheContextMaximumUpToTheCap) {
    struct Case {
        rt::Dynamic maximum;
        int size;
        std::string shown;
    };
    // 16384 / 2 = 8192 is cut to the cap of 4096, 8192 / 2 reaches it exactly, and 4096 / 2 = 2048
    // stays below it. A null maximum gives 0, and the trace shows the raw value, not the halved
    // one.
    for (const auto& c : {Case{16384, 4096, "16384"}, Case{8192, 4096, "8192"}, Case{4096, 2048, "4096"},
                          Case{rt::Dynamic(), 0, "null"}}) {
        SCOPED_TRACE(c.shown);
        // Needed for each case, or every initialize after the first would leave the old context in
        // place.
        forget();
        auto gl = windowWith(c.maximum);
        rt::TraceCapture traces;
        GLUtil::initialize();
        EXPECT_EQ(GLUtil::gl, gl);
        EXPECT_EQ(GLUtil::textureMaxSize, c.size);
        EXPECT_EQ(traces.texts(), (std::vector<std::string>{"GL value of MAX_TEXTURE_SIZE: " + c.shown}));
    }
}

TEST_F(GLUtilTest, ASecondInitializeChangesNothing) {
    auto first = windowWith(16384);
    GLUtil::initialize();
    // 77 cannot result from halving either context's maximum, so finding it afterwards proves that
    // the size was not computed again.
    GLUtil::textureMaxSize = 77;  // as written by name
    windowWith(2048);
    rt::TraceCapture traces;
    GLUtil::initialize();
    EXPECT_EQ(GLUtil::gl, first);
    EXPECT_EQ(GLUtil::textureMaxSize, 77);
    EXPECT_TRUE(traces.texts().empty());
}

TEST_F(GLUtilTest, WithoutAWindowContextItStaysUninitialised) {
    // This stage has no context, so initialize must return without setting either static or
    // tracing anything; a later call could then still succeed.
    Engine::stage = std::make_shared<testsupport::FakeStageView>();
    rt::TraceCapture traces;
    GLUtil::initialize();
    EXPECT_FALSE(GLUtil::gl);
    EXPECT_FALSE(GLUtil::textureMaxSize);
    EXPECT_TRUE(traces.texts().empty());
}

TEST_F(GLUtilTest, TheEngineInitialisesItWhenCreated) {
    testsupport::EngineHarness harness(false);
    auto gl = std::make_shared<fw::RecordingRenderContext>();
    gl->parameters[fw::RenderContext::MAX_TEXTURE_SIZE] = 8192;
    // The context must be on the stage before start, since the engine initialises GLUtil while it
    // is being created. 8192 / 2 gives the expected 4096.
    harness.stage->context = gl;
    harness.start();
    EXPECT_EQ(GLUtil::gl, gl);
    EXPECT_EQ(GLUtil::textureMaxSize, 4096);
}

TEST_F(GLUtilTest, NewTexturesAreGpuOnlySquares) {
    auto gl = windowWith(4096);
    GLUtil::initialize();
    auto bitmap = GLUtil::createNewTexture(256);
    EXPECT_EQ(bitmap->get_width(), 256);
    EXPECT_EQ(bitmap->get_height(), 256);
    EXPECT_FALSE(bitmap->get_readable());
    EXPECT_TRUE(bitmap->pixels().empty());
    EXPECT_GT(bitmap->adoptedTexture(), 0);
    // Wrapping twice and filtering twice, then the storage; left bound.
    EXPECT_EQ(count(*gl, "texParameteri"), 4);
    EXPECT_EQ(count(*gl, "texImage2D"), 1);
    EXPECT_EQ(gl->boundTexture, bitmap->adoptedTexture());
    // Asking for the texture on the same context must return the adopted one, as there are no
    // pixels left to upload a new one from.
    EXPECT_EQ(bitmap->getTexture(gl), bitmap->adoptedTexture());
}

TEST_F(GLUtilTest, UploadWithDropLeavesOnlyTheTexture) {
    windowWith(4096);
    GLUtil::initialize();
    auto dropped = std::make_shared<fw::BitmapData>(8, 8, true, 0xFF336699);
    // The second argument drops the pixels after the upload. The texture is then the sole copy, so
    // it must still be returned, and the bitmap must not count as disposed.
    GLUtil::uploadTexture(dropped, true);
    EXPECT_FALSE(dropped->get_readable());
    EXPECT_TRUE(dropped->pixels().empty());
    EXPECT_GT(dropped->getTexture(GLUtil::gl), 0);
    EXPECT_FALSE(dropped->isDisposed());
}

TEST_F(GLUtilTest, ClearTextureRespecifiesAtTheBitmapsSize) {
    auto gl = windowWith(4096);
    GLUtil::initialize();
    auto bitmap = GLUtil::createNewTexture(64);
    // Forgets the calls made while creating the texture, so that the comparison sees clearTexture
    // alone: first the bind, then new storage for the bound texture.
    gl->calls.clear();
    GLUtil::clearTexture(bitmap);
    EXPECT_EQ(gl->calls, (std::vector<std::string>{"bindTexture(" + std::to_string(bitmap->adoptedTexture()) + ")", "texImage2D"}));
    auto other = std::make_shared<fw::BitmapData>(4, 4);
    // This bitmap was never uploaded, which shows that the software pixels can be dropped without
    // a texture to replace them.
    GLUtil::disposeSoftwareBuffer(other);
    EXPECT_FALSE(other->get_readable());
}

}  // namespace

}  // namespace gl_util_test
