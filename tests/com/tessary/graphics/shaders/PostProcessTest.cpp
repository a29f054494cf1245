// Post-processing passes on the recording render context (no GPU): where
// their texts come from, the uniform table, time and the draw target.

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/shaders/CSBShader.h"
#include "com/tessary/graphics/shaders/HueShader.h"
#include "com/tessary/graphics/shaders/PostProcess.h"
#include "com/tessary/graphics/shaders/SepiaShader.h"
#include "com/tessary/graphics/shaders/Shader.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"
#include "framework/tween/Actuate.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/Trace.h"
#include "support/ScratchFolder.h"
#include "support/framework/RecordingRenderContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace post_process_test {

using com::tessary::Engine;
using namespace com::tessary::graphics::shaders;

namespace {

// Keeps what the passes hand to GL.
class CapturingContext final : public fw::RecordingRenderContext {
public:
    // Each override notes its arguments and then calls the base, so the recorder's own call log
    // and state stay complete for the tests that read those.
    void shaderSource(int shader, const std::string& source) override {
        sources.push_back(source);
        RecordingRenderContext::shaderSource(shader, source);
    }
    void uniform1fv(int location, const std::vector<float>& values) override {
        arrays.emplace_back(location, values);
        RecordingRenderContext::uniform1fv(location, values);
    }
    void uniform1f(int location, double v) override {
        floats.emplace_back(location, v);
        RecordingRenderContext::uniform1f(location, v);
    }
    // The three lists grow for as long as the fixture lives, the constructor's calls included. A
    // test that looks at one step has to clear its list just before that step.
    std::vector<std::string> sources;
    std::vector<std::pair<int, std::vector<float>>> arrays;
    std::vector<std::pair<int, double>> floats;
};

// Fixture in which gl is both the context the passes draw with and the record the tests read.
// Nothing here needs a display, so no test is skipped.
class PostProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Shader::useContext(gl);
        // Fractions are used so that truncation can be told from rounding: 320.7 must become 320,
        // not 321.
        PostProcess::useWindowSize([] { return std::make_pair(320.7, 200.2); });
    }
    void TearDown() override {
        Shader::useContext(nullptr);
        PostProcess::useWindowSize(nullptr);
        // The asset libraries are static, so a text registered by one test would otherwise be
        // found by the next.
        fw::Assets::reset();
        Engine::elapsedTime = 0;
    }
    // Text assets under their ids.
    void assets(const std::vector<std::pair<std::string, std::string>>& files) {
        fw::AssetManifest manifest;
        manifest.name = "default";
        int n = 0;
        for (const auto& [id, text] : files) {
            // Each file gets a neutral name, f0.txt and so on, while the id keeps the shader's
            // path. A ".glslx" ending is therefore seen in the id alone, never in the name on
            // disk.
            const std::string file = "f" + std::to_string(n++) + ".txt";
            folder.write(file, text);
            manifest.assets.push_back({id, file, fw::AssetType::TEXT, static_cast<std::int64_t>(text.size()), false});
        }
        fw::Assets::registerLibrary("default", std::make_shared<fw::AssetLibrary>(manifest, folder.path() + "/"));
    }
    // Counts entries that match in full. "enable" does not count calls whose names merely begin
    // that way, and a call logged with its argument must be given with it, as in
    // "getUniformLocation(amount)".
    int calls(const std::string& call) const { return static_cast<int>(std::count(gl->calls.begin(), gl->calls.end(), call)); }

    std::shared_ptr<CapturingContext> gl = std::make_shared<CapturingContext>();
    testsupport::ScratchFolder folder{"shaders"};
};

TEST_F(PostProcessTest, TextsComeFromTheSourceTheFileOrTheGlslxElements) {
    const std::string V = "void main() { gl_Position = vec4(0.0); }";
    const std::string F = "void main() { gl_FragColor = vec4(1.0); }";
    // The line breaks around the CDATA section test that the fragment comes out as exactly F,
    // without them. The second text has a root named any and one extra element, neither of which
    // may matter.
    assets({{"assets/data/both.glslx", "<shader>\n  <vertex>" + V + "</vertex>\n  <fragment>\n<![CDATA[" + F + "]]>\n</fragment>\n</shader>"},
            {"assets/data/fragOnly.glslx", "<any><fragment>" + F + "</fragment><other>x</other></any>"},
            {".glslx", "plain text"},
            {"assets/data/plain.frag", F},
            {"assets/data/broken.glslx", "<shader><fragment>"},
            {"assets/data/noFragment.glslx", "<shader><vertex>" + V + "</vertex></shader>"}});
    struct Case {
        std::string source;
        bool isText;
        std::string vertex, fragment;
        // A trace naming the source is expected.
        bool traced;
    };
    const std::vector<Case> cases{
        {F, true, PostProcess::vertexShader, F, false},
        {"assets/data/both.glslx", false, V, F, false},
        {"assets/data/fragOnly.glslx", false, PostProcess::vertexShader, F, false},
        // Six characters are no ".glslx" name yet.
        {".glslx", false, PostProcess::vertexShader, "plain text", false},
        {"assets/data/plain.frag", false, PostProcess::vertexShader, F, false},
        {"assets/data/broken.glslx", false, PostProcess::vertexShader, "", true},
        {"assets/data/noFragment.glslx", false, V, "", true},
        {"assets/data/missing.frag", false, PostProcess::vertexShader, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        gl->sources.clear();
        // The capture has to exist before the pass, since the loading and its traces happen inside
        // the constructor.
        rt::TraceCapture traces;
        auto pass = std::make_shared<PostProcess>(c.source, c.isText);
        // The whole list is compared: one vertex text and then one fragment text, nothing else. A
        // source that cannot be read still hands over an empty fragment text instead of stopping
        // the construction.
        EXPECT_EQ(gl->sources, (std::vector<std::string>{c.vertex, c.fragment}));
        const auto texts = traces.texts();
        // The wording of the trace is left open; it just has to contain the source's name.
        const bool named = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(c.source) != std::string::npos; });
        EXPECT_EQ(named, c.traced);
    }
}

TEST_F(PostProcessTest, BuildsItsTargetAtTheTruncatedWindowSizeAndChecksIt) {
    auto pass = std::make_shared<PostProcess>("void main() {}", true);
    EXPECT_NE(pass->framebuffer, 0);
    EXPECT_NE(pass->texture, 0);
    EXPECT_NE(pass->renderbuffer, 0);
    EXPECT_NE(pass->buffer, 0);
    // The build binds the pass's own framebuffer. If it stayed bound, whatever is drawn next would
    // end up in the pass instead of on the screen.
    EXPECT_EQ(gl->boundFramebuffer, 0);
    EXPECT_EQ(calls("checkFramebufferStatus"), 1);
    const int oldTexture = pass->texture;
    pass->rebuild();
    EXPECT_NE(pass->texture, oldTexture);
    EXPECT_EQ(gl->boundFramebuffer, 0);
    EXPECT_EQ(PostProcess::windowSize(), std::make_pair(320, 200));
    EXPECT_EQ(PostProcess::vertices()->length(), 24);
    // Each call returns a new array, so a caller that changes its copy does not disturb another
    // pass.
    EXPECT_NE(PostProcess::vertices(), PostProcess::vertices());
    EXPECT_EQ(pass->uniforms->size(), 0);
    // Framebuffer 0 is the screen, so a pass that has not been linked draws there.
    EXPECT_EQ(pass->renderTo, 0);
    EXPECT_EQ(pass->time, 0);
    EXPECT_EQ(pass->timeScale, 1.0);
}

TEST_F(PostProcessTest, TimeCountsScaledFrameMilliseconds) {
    auto pass = std::make_shared<PostProcess>("void main() {}", true);
    Engine::elapsedTime = 16;
    struct Step {
        double timeScale;
        double timeAfter;
    };
    // One pass is used for all steps, so the time adds up: 16 * 1 gives 16, twice 0 leaves it, 16
    // * 2 brings it to 48 and 16 * 0.5 to 56.
    for (const Step& s : std::vector<Step>{{1, 16}, {0, 16}, {0, 16}, {2, 48}, {0.5, 56}}) {
        pass->timeScale = s.timeScale;
        // Without this the uTime of an earlier step could satisfy the check, as with the repeated
        // 16.
        gl->floats.clear();
        pass->_render(nullptr);
        EXPECT_EQ(pass->time, s.timeAfter);
        // uTime goes out with the new time.
        EXPECT_TRUE(std::any_of(gl->floats.begin(), gl->floats.end(), [&](const auto& f) { return f.first == pass->timeUniform && f.second == s.timeAfter; }));
    }
}

TEST_F(PostProcessTest, UniformTableKeepsOneEntryPerNameAndSendsListsAsArrays) {
    auto pass = std::make_shared<PostProcess>("void main() {}", true);
    pass->setUniform("amount", 0.5);
    // The second call replaces the value inside the existing entry, so the location is asked for
    // once and the table does not grow.
    pass->setUniform("amount", 0.75);
    EXPECT_EQ(pass->uniforms->size(), 1);
    EXPECT_EQ(calls("getUniformLocation(amount)"), 1);
    EXPECT_EQ(pass->getUniform("amount"), 0.75);
    // An unknown name reads as -1, which a caller cannot tell from a stored value of -1.
    EXPECT_EQ(pass->getUniform("never"), -1);
    pass->setUniform("weights", rt::Array::of({0.25, 0.5, 1}));
    // Cleared so that the last check sees what the render itself sends, not what setUniform may
    // have sent.
    gl->floats.clear();
    pass->_render(nullptr);
    ASSERT_EQ(gl->arrays.size(), 1u);
    // These values have exact float forms, so narrowing from double loses nothing and they can be
    // compared for equality.
    EXPECT_EQ(gl->arrays[0].second, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    // Each table entry is a record that keeps the uniform's location in "id", and the render sends
    // the value to that location.
    const int amountId = pass->uniforms->get("amount").as<rt::Record>()->field("id").toInt();
    EXPECT_TRUE(std::any_of(gl->floats.begin(), gl->floats.end(), [&](const auto& f) { return f.first == amountId && f.second == 0.75; }));
}

TEST_F(PostProcessTest, TweenMovesAnEntrysValueAndIgnoresUnknownNames) {
    double now = 0;
    fw::Actuate::reset();
    // The tween runs on this hand-set clock, so no real time passes. The clock refers to a local
    // variable and must be removed before the test returns.
    fw::Actuate::setClock([&now] { return now; });
    auto pass = std::make_shared<PostProcess>("void main() {}", true);
    pass->tweenUniform("never", 1.0);
    EXPECT_EQ(fw::Actuate::tweenCount(), 0);
    pass->setUniform("amount", 0.0);
    pass->tweenUniform("amount", 1.0, 2.0);
    now = 1;
    fw::Actuate::update();
    const double halfway = pass->getUniform("amount");
    // Halfway through, the value is merely required to lie between the ends, which leaves the
    // easing curve open. At the full two seconds it must be exactly 1.
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    now = 2;
    fw::Actuate::update();
    EXPECT_EQ(pass->getUniform("amount"), 1.0);
    fw::Actuate::reset();
    fw::Actuate::setClock(nullptr);
}

TEST_F(PostProcessTest, ToSendsThePassIntoAnotherAndNullBackToTheScreen) {
    auto a = std::make_shared<PostProcess>("void main() {}", true);
    auto b = std::make_shared<PostProcess>("void main() {}", true);
    a->set_to(b);
    // The link is the other pass's framebuffer number, not a reference to the pass.
    EXPECT_EQ(a->renderTo, b->framebuffer);
    a->_render(nullptr);
    // The target is still bound after the render, so drawing that follows also goes into b.
    EXPECT_EQ(gl->boundFramebuffer, b->framebuffer);
    // By name `to` is write-only.
    a->setFieldByName("to", rt::Dynamic());
    EXPECT_EQ(a->renderTo, 0);
    EXPECT_TRUE(a->getFieldByName("to").isNull());
    a->_render(nullptr);
    EXPECT_EQ(gl->boundFramebuffer, 0);
    EXPECT_EQ(gl->currentProgram(), 0);
}

TEST_F(PostProcessTest, TextureTwoDIsSwitchedOnlyOnDesktopGl) {
    for (const char* type : {"opengl", "opengles"}) {
        SCOPED_TRACE(type);
        // The type is set before the pass is made, so construction and rendering both see the same
        // kind of GL.
        gl->type = type;
        auto pass = std::make_shared<PostProcess>("void main() {}", true);
        // Drops the calls made during construction, so the counts below belong to one render.
        gl->calls.clear();
        pass->_render(nullptr);
        // OpenGL ES 2 does not accept GL_TEXTURE_2D as something to enable, so there the switch
        // must be left out; on desktop each enable is paired with one disable.
        const int expected = std::string(type) == "opengl" ? 1 : 0;
        EXPECT_EQ(calls("enable"), expected);
        EXPECT_EQ(calls("disable"), expected);
    }
}

TEST_F(PostProcessTest, EffectParametersAsTheConstructorsSetThem) {
    // The angle is given in degrees by default and kept in radians, so 90 is stored as pi / 2.
    // With false as second argument the number is taken as radians already and stored unchanged.
    EXPECT_EQ(HueShader(90).getProperty("hue"), M_PI / 2);
    EXPECT_EQ(HueShader(1.5, false).getProperty("hue"), 1.5);
    EXPECT_EQ(HueShader().getProperty("hue"), 0);
    // Sepia has no such parameter, and an absent one reads as -1.
    EXPECT_EQ(SepiaShader().getProperty("amount"), -1);
    struct Case {
        std::optional<std::string> property;
        double contrast, brightness, saturation;
    };
    // Names are matched with their case: "Contrast" is not recognised and its value goes to
    // brightness. No name at all means contrast. The parameters that are not chosen stay at 1.
    for (const Case& c : std::vector<Case>{{"contrast", 2, 1, 1}, {"saturation", 1, 1, 2}, {"brightness", 1, 2, 1}, {"Contrast", 1, 2, 1}, {std::nullopt, 2, 1, 1}}) {
        SCOPED_TRACE(c.property.value_or("(none)"));
        auto csb = CSBShader::create(c.property, 2.0);
        EXPECT_EQ(csb->getProperty("contrast"), c.contrast);
        EXPECT_EQ(csb->getProperty("brightness"), c.brightness);
        EXPECT_EQ(csb->getProperty("saturation"), c.saturation);
    }
    // By name, from the class registry.
    auto byName = rt::ClassRegistry::instance().resolveClass("com.tessary.graphics.shaders.HueShader");
    ASSERT_TRUE(byName);
}

}  // namespace

}  // namespace post_process_test
