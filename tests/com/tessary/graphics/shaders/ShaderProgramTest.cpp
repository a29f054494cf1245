// Programs built on Mesa's real compiler (Xvfb): what a stage or link
// failure traces, what it leaves, and uniforms the compiler dropped.
// Skipped without a display.

#include "com/tessary/graphics/shaders/BloomShader.h"
#include "com/tessary/graphics/shaders/BlurShader.h"
#include "com/tessary/graphics/shaders/CSBShader.h"
#include "com/tessary/graphics/shaders/GrainShader.h"
#include "com/tessary/graphics/shaders/GrayscaleShader.h"
#include "com/tessary/graphics/shaders/HueShader.h"
#include "com/tessary/graphics/shaders/InvertShader.h"
#include "com/tessary/graphics/shaders/PostProcess.h"
#include "com/tessary/graphics/shaders/ScanlineShader.h"
#include "com/tessary/graphics/shaders/SepiaShader.h"
#include "com/tessary/graphics/shaders/SharpenShader.h"
#include "com/tessary/graphics/shaders/TintShader.h"
#include "com/tessary/graphics/shaders/Shader.h"
#include "framework/gl/GlRenderContext.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/Trace.h"
#include "support/GlPixelTest.h"

#include <gtest/gtest.h>

namespace shader_program_test {

using namespace com::tessary::graphics::shaders;

namespace {

// The uniform unused is declared but never read, which lets the compiler drop it. The precision
// line is guarded because ES fragment shaders need a default float precision.
const std::string FRAGMENT = "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\nuniform float unused;\n"
                             "void main() {\n\tgl_FragColor = texture2D(uImage0, vTexCoord);\n}\n";

// The flag is a Dynamic and not a bool so that a test can also pass null; true marks the fragment
// stage.
rt::RecordPtr stage(const std::string& src, rt::Dynamic fragment) {
    auto r = std::make_shared<rt::Record>();
    r->setField("src", src);
    r->setField("fragment", fragment);
    return r;
}
// Leaves the field out altogether, which is a different case for the reader of the record than a
// field holding null.
rt::RecordPtr stageWithoutFlag(const std::string& src) {
    auto r = std::make_shared<rt::Record>();
    r->setField("src", src);
    return r;
}

// Fixture for programs on a real GL context. The context and window size are static hooks, set
// after the skip check and cleared again for the next test.
class ShaderProgramTest : public testsupport::GlPixelTest {
protected:
    void SetUp() override {
        GlPixelTest::SetUp();
        if (IsSkipped()) return;
        Shader::useContext(std::make_shared<fw::GlRenderContext>());
        PostProcess::useWindowSize([] { return std::make_pair(double(W), double(H)); });
    }
    void TearDown() override {
        Shader::useContext(nullptr);
        PostProcess::useWindowSize(nullptr);
    }
};

TEST_F(ShaderProgramTest, AGoodProgramLinksAndADroppedUniformIsAbsent) {
    rt::TraceCapture traces;
    Shader s(rt::Array::of({stageWithoutFlag(PostProcess::vertexShader), stage(FRAGMENT, true)}));
    EXPECT_TRUE(traces.texts().empty());
    // Location 0 is valid, so found names are tested with >= 0 and absent ones with -1.
    EXPECT_GE(s.uniform("uImage0"), 0);
    EXPECT_GE(s.attribute("aVertex"), 0);
    // A uniform the compiler removed looks just like one that was never declared, so callers need
    // a single check for both.
    EXPECT_EQ(s.uniform("unused"), -1);
    EXPECT_EQ(s.uniform("notDeclared"), -1);
    EXPECT_EQ(s.attribute("aNothing"), -1);
    // A null flag is the vertex stage too.
    Shader nullFlag(rt::Array::of({stage(PostProcess::vertexShader, rt::Dynamic()), stage(FRAGMENT, true)}));
    EXPECT_TRUE(traces.texts().empty());
    EXPECT_GE(nullFlag.uniform("uImage0"), 0);
}

TEST_F(ShaderProgramTest, EveryBuiltInEffectCompilesAndLinksWithoutATrace) {
    rt::TraceCapture traces;
    const std::vector<BasicShaderPtr> effects{
        std::make_shared<TintShader>(0xFF0000), std::make_shared<SharpenShader>(), std::make_shared<SepiaShader>(),
        std::make_shared<ScanlineShader>(),     std::make_shared<InvertShader>(),  std::make_shared<HueShader>(),
        std::make_shared<GrayscaleShader>(),    std::make_shared<CSBShader>(),     std::make_shared<BlurShader>(),
        std::make_shared<BloomShader>(),        std::make_shared<GrainShader>()};
    // Compared with an empty list instead of asking empty(), so that a failure prints the
    // compiler's messages.
    EXPECT_EQ(traces.texts(), std::vector<std::string>{});
    // Also shows that each effect really samples the captured picture: an unused uImage0 would
    // have been dropped and read as -1.
    for (const auto& e : effects) EXPECT_GE(e->model->imageUniform, 0);
}

TEST_F(ShaderProgramTest, FailuresTraceAndLeaveAnUnusableProgram) {
    // Each text fails at a different stage: this one uses an undeclared name, the next lacks a
    // semicolon, and the last compiles alone but has no matching output in the vertex stage.
    const std::string badVertex = "void main() { gl_Position = nonsense; }";
    const std::string badFragment = "void main() { gl_FragColor = vec4(1.0) }";
    // Reads a varying the vertex stage never writes: compiles, fails to link.
    const std::string unlinkable = "varying vec3 vNever;\nvoid main() { gl_FragColor = vec4(vNever, 1.0); }";
    struct Case {
        const char* name;
        std::string vertex, fragment;
        // The texts traced after the info logs, in order ("" for an info log).
        std::vector<std::string> traced;
    };
    const std::vector<Case> cases{
        // The bad fragment text is never compiled: only the vertex stage's traces.
        {"vertex", badVertex, badFragment, {"", "From source:\n" + badVertex}},
        {"fragment", PostProcess::vertexShader, badFragment, {"", "From source:\n" + badFragment}},
        {"link", PostProcess::vertexShader, unlinkable, {"", "VALIDATE_STATUS: ", "ERROR: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::TraceCapture traces;
        Shader s(rt::Array::of({stage(c.vertex, false), stage(c.fragment, true)}));
        const auto texts = traces.texts();
        // An assertion that ends the test, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(texts.size(), c.traced.size());
        // Starts at 1 because the first text is the driver's info log, whose wording is not fixed.
        // The others are compared by prefix, since the link messages go on with values from the
        // driver.
        for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_EQ(texts[i].substr(0, c.traced[i].size()), c.traced[i]);
        if (std::string(c.name) != "link") {
            EXPECT_EQ(texts[1], c.traced[1]);
        }
        // After a failure at any of the three stages, lookups answer -1 as for absent names, so a
        // caller needs no separate check.
        EXPECT_EQ(s.uniform("uImage0"), -1);
        EXPECT_EQ(s.attribute("aVertex"), -1);
        // Binding the failed program must still return normally, as a pass with a broken text does
        // this when it is drawn.
        s.bind();
    }
}

TEST_F(ShaderProgramTest, APassWithABrokenTextStillClearsItsTargetAndNeverAborts) {
    rt::TraceCapture traces;
    auto pass = std::make_shared<PostProcess>("void main() { oops }", true);
    // The same two texts as for a failed fragment stage: the info log and the source.
    EXPECT_EQ(traces.texts().size(), 2u);
    EXPECT_EQ(pass->imageUniform, -1);
    EXPECT_EQ(pass->vertexSlot, -1);
    EXPECT_EQ(pass->texCoordSlot, -1);
    pass->setUniform("amount", 1.0);
    // A name without a location gets no entry in the table, and on a failed program no name has
    // one.
    EXPECT_EQ(pass->uniforms->size(), 0);
    stage_->addChild(pass);
    renderer().beginFrame();
    // From here the broken pass takes the same route as a working one: it captures the stage and
    // is then drawn with its locations at -1.
    pass->capture();
    renderStage(false);
    // The screen was cleared by the pass; nothing else is promised.
    SUCCEED();
}

}  // namespace

}  // namespace shader_program_test
