// The screen effects as they reach the screen (Mesa llvmpipe under Xvfb):
// a test picture of four flat quadrants is captured by the first pass and
// drawn through the effects, and the read-back pixels are compared with the
// effects' formulas. Skipped without a display.

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/shaders/BlurShader.h"
#include "com/tessary/graphics/shaders/BloomShader.h"
#include "com/tessary/graphics/shaders/CSBShader.h"
#include "com/tessary/graphics/shaders/GrainShader.h"
#include "com/tessary/graphics/shaders/GrayscaleShader.h"
#include "com/tessary/graphics/shaders/HueShader.h"
#include "com/tessary/graphics/shaders/InlineShader.h"
#include "com/tessary/graphics/shaders/InvertShader.h"
#include "com/tessary/graphics/shaders/PostProcess.h"
#include "com/tessary/graphics/shaders/ScanlineShader.h"
#include "com/tessary/graphics/shaders/SepiaShader.h"
#include "com/tessary/graphics/shaders/Shader.h"
#include "com/tessary/graphics/shaders/SharpenShader.h"
#include "com/tessary/graphics/shaders/TintShader.h"
#include "framework/gl/GlRenderContext.h"
#include "support/GlPixelTest.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeStageView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace effect_pixel_test {

using com::tessary::Engine;
using namespace com::tessary::graphics::shaders;

namespace {

using RGB = std::array<double, 3>;
using Formula = std::function<RGB(const RGB&)>;

// Top left, top right, bottom left, bottom right.
constexpr std::uint32_t QUADRANTS[4] = {0xFFFFFF, 0xC04020, 0x336699, 0x000000};

// Channels are divided by 255.0 so the formulas can work in 0..1 and packed can restore the same
// bytes: 0xC04020 becomes 192/255, 64/255, 32/255. Bits above the low 24 are ignored.
RGB rgbOf(std::uint32_t c) { return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0}; }
std::uint32_t packed(const RGB& c) {
    // The clamp comes before the scaling, so a formula result below 0 or above 1 cannot spill into
    // the neighbouring byte. Rounding is to the nearest value: 0.5 gives 127.5 and so 128, or
    // 0x80.
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

// Fixture that draws the four quadrants and compares frames. SetUp fills static hooks of Shader,
// PostProcess and Engine, and TearDown empties them, so that no test sees the state of the one
// before it.
class EffectPixelTest : public testsupport::GlPixelTest {
protected:
    void SetUp() override {
        GlPixelTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here; otherwise the lines below would go on without a display.
        if (IsSkipped()) return;
        // The context must be in place before any effect is made, because the constructors already
        // compile their programs through it.
        Shader::useContext(std::make_shared<fw::GlRenderContext>());
        // The lambda reads size_ at each call, so a test can resize the window by assigning to it.
        // It also holds this fixture's address, which is why TearDown has to take it out again.
        PostProcess::useWindowSize([this] { return size_; });
        // Two names lie close together here: stage is the fake view the engine asks for its size,
        // stage_ is the display root that the quadrants and passes are added to.
        stage->width = W;
        stage->height = H;
        Engine::stage = stage;
        Engine::screenScaleX = Engine::screenScaleY = 1;
        Engine::elapsedTime = 16;
        // q % 2 picks the column and q / 2 the row, so q = 1 lands at (W/2, 0) and q = 2 at (0,
        // H/2), in the order of QUADRANTS.
        for (int q = 0; q < 4; ++q) stage_->addChild(filledRect(QUADRANTS[q], 1, (q % 2) * W / 2, (q / 2) * H / 2, W / 2, H / 2));
    }
    // Google Test calls this after a skipped SetUp too, so nothing in it may depend on the setup
    // having been completed.
    void TearDown() override {
        Shader::useContext(nullptr);
        PostProcess::useWindowSize(nullptr);
        Engine::stage = nullptr;
        Engine::screenScaleX = Engine::screenScaleY = 0;
        Engine::elapsedTime = 0;
    }
    // The reference frame. It has to be taken while no pass is on the stage, which through ensures
    // by removing its passes again.
    std::vector<std::uint32_t> plain() {
        renderStage();
        return rgbFrame();
    }
    // The picture through the effects, first to last.
    std::vector<std::uint32_t> through(const std::vector<BasicShaderPtr>& chain) {
        // With {A, B}, A is sent into B's framebuffer and B keeps its own target, the screen.
        // Writing i + 1 < size() instead of subtracting 1 avoids an unsigned wrap on an empty
        // list; a single effect gets no link at all.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->model->set_to(chain[i + 1]->model);
        // The passes go in behind the quadrants and in chain order: the picture must be drawn
        // before the first pass reads it, and each later pass reads what the one before it has
        // drawn.
        for (const auto& e : chain) stage_->addChild(e->model);
        renderer().beginFrame();
        // Capture comes after the frame has begun and before the stage is drawn, so that the
        // quadrants land in the first pass's texture instead of on the screen. The chain must not
        // be empty, since front() is used.
        chain.front()->model->capture();
        renderStage(false);
        // The quadrants stay and the passes go, so one test can send the same picture through many
        // effects in turn.
        for (const auto& e : chain) stage_->removeChild(e->model);
        return rgbFrame();
    }
    static std::vector<std::uint32_t> rgbFrame() {
        auto f = frame();
        // The top byte is dropped so that pixels can be compared directly with 0xRRGGBB values, as
        // in the tests for 0 and 0xFFFFFF.
        for (auto& p : f) p &= 0xFFFFFF;
        return f;
    }
    // Stops at the first pixel that is further off than tol and adds its position to the message.
    // want must be at least as long as got, because both are read with the same index.
    static ::testing::AssertionResult sameWithin(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want, int tol) {
        for (std::size_t i = 0; i < got.size(); ++i) {
            auto r = near(got[i], want[i], tol);
            if (!r) return r << " at (" << i % W << ", " << i / W << ")";
        }
        return ::testing::AssertionSuccess();
    }
    // A pixel at the centre of each quadrant.
    static std::uint32_t centre(const std::vector<std::uint32_t>& f, int q) { return f[static_cast<std::size_t>(((q / 2) * H / 2 + H / 4) * W + (q % 2) * W / 2 + W / 4)]; }

    // Starts at the frame size so that a pass's texture matches the screen pixel for pixel; the
    // full-screen test changes it on the way.
    std::pair<double, double> size_{W, H};
    std::shared_ptr<testsupport::FakeStageView> stage = std::make_shared<testsupport::FakeStageView>();
};

TEST_F(EffectPixelTest, NeutralSettingsLeaveThePictureAsItIs) {
    const auto picture = plain();
    struct Case {
        const char* name;
        std::function<BasicShaderPtr()> make;
    };
    // The effects are kept as factories, so each is built inside its own trace scope. std::nullopt
    // leaves an earlier parameter at its default, which lets a Bloom case set one sample distance
    // alone to 0.
    const std::vector<Case> cases{
        {"CSBShader()", [] { return std::make_shared<CSBShader>(); }},
        {"HueShader()", [] { return std::make_shared<HueShader>(); }},
        {"BlurShader(0)", [] { return std::make_shared<BlurShader>(0.0); }},
        {"GrainShader(0)", [] { return std::make_shared<GrainShader>(0.0); }},
        {"GrainShader(0, coloured)", [] { return std::make_shared<GrainShader>(0.0, true); }},
        {"BloomShader sampleX 0", [] { return std::make_shared<BloomShader>(std::nullopt, std::nullopt, 0.0); }},
        {"BloomShader sampleY 0", [] { return std::make_shared<BloomShader>(std::nullopt, std::nullopt, std::nullopt, 0.0); }},
        {"SharpenShader(0)", [] { return std::make_shared<SharpenShader>(0.0); }},
        {"TintShader amount 0", [] { return std::make_shared<TintShader>(0xFF00FF, 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One step of tolerance allows for rounding on the way through the texture.
        EXPECT_TRUE(sameWithin(through({c.make()}), picture, 1));
    }
}

TEST_F(EffectPixelTest, EachEffectFollowsItsFormulaOnFlatColour) {
    // A framebuffer holds 0..1, while some formulas leave that range. Sepia on white gives 1.351,
    // 1.203 and 0.937, which reach the screen as 255, 255 and 239.
    const auto clampRgb = [](RGB c) {
        for (double& v : c) v = std::clamp(v, 0.0, 1.0);
        return c;
    };
    struct Case {
        const char* name;
        std::function<BasicShaderPtr()> make;
        Formula expected;
    };
    // Half a red tint turns white into (1, 0.5, 0.5), or 0xFF8080. The green case passes no amount
    // and expects pure green from any input, so the 0x77 in the top byte of its colour must not
    // weaken the tint.
    const std::vector<Case> cases{
        {"Tint red 0.5", [] { return std::make_shared<TintShader>(0xFF0000, 0.5); },
         [](const RGB& c) { return RGB{c[0] * 0.5 + 0.5, c[1] * 0.5, c[2] * 0.5}; }},
        {"Tint green", [] { return std::make_shared<TintShader>(0x7700FF00); }, [](const RGB&) { return RGB{0, 1, 0}; }},
        {"Invert", [] { return std::make_shared<InvertShader>(); }, [](const RGB& c) { return RGB{1 - c[0], 1 - c[1], 1 - c[2]}; }},
        {"Grayscale", [] { return std::make_shared<GrayscaleShader>(); },
         [](const RGB& c) {
             // The weights add up to 1, so white stays white and black stays black; 0xC04020
             // becomes a grey of about 99.
             double g = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
             return RGB{g, g, g};
         }},
        {"Sepia", [] { return std::make_shared<SepiaShader>(); },
         [](const RGB& c) {
             return RGB{0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2], 0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2],
                        0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2]};
         }},
        {"CSB(2, 0.8, 0.5)", [] { return std::make_shared<CSBShader>(2.0, 0.8, 0.5); },
         [](const RGB& c) {
             // Brightness is applied first, then saturation, then contrast around 0.5. For
             // 0x336699, b is (0.16, 0.32, 0.48) and i about 0.2975; the half mix with i, doubled
             // and lowered by 0.5, gives about (-0.042, 0.118, 0.278), so bytes 0, 30 and 71.
             RGB b{c[0] * 0.8, c[1] * 0.8, c[2] * 0.8}, k;
             double i = 0.2125 * b[0] + 0.7154 * b[1] + 0.0721 * b[2];
             for (int n = 0; n < 3; ++n) k[n] = 0.5 * (1 - 2) + (i * 0.5 + b[n] * 0.5) * 2;
             return k;
         }},
        {"Hue(90)", [] { return std::make_shared<HueShader>(90.0); },
         [](const RGB& c) {
             double y0 = 0.299 * c[0] + 0.595716 * c[1] + 0.211456 * c[2], y1 = 0.587 * c[0] - 0.274453 * c[1] - 0.522591 * c[2],
                    y2 = 0.114 * c[0] - 0.321263 * c[1] + 0.311135 * c[2];
             // The pair (y1, y2) is turned by a quarter circle while its length is kept, 90
             // degrees being M_PI / 2. Without chroma the angle does not matter, since u and v
             // both come out as 0.
             double chroma = std::sqrt(y1 * y1 + y2 * y2), a = (chroma > 0 ? std::atan2(y2, y1) : 0) + M_PI / 2;
             double u = chroma * std::cos(a), v = chroma * std::sin(a);
             return RGB{y0 + u + v, 0.9563 * y0 - 0.2721 * u - 1.1070 * v, 0.6210 * y0 - 0.6474 * u + 1.7046 * v};
         }},
        // Flat colour has no edges to sharpen.
        {"Sharpen", [] { return std::make_shared<SharpenShader>(); }, [](const RGB& c) { return c; }},
        {"Inline", [] { return std::make_shared<InlineShader>("varying vec2 vTexCoord;\nuniform sampler2D uImage0;\nvoid main() { gl_FragColor = texture2D(uImage0, vTexCoord).gbra; }"); },
         [](const RGB& c) { return RGB{c[1], c[2], c[0]}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = through({c.make()});
        // Only the centres are compared, away from the borders where an effect that looks at
        // neighbours would mix two colours. The tolerance of 2 covers the difference between
        // double arithmetic here and the shader's precision.
        for (int q = 0; q < 4; ++q) EXPECT_TRUE(near(centre(got, q), packed(clampRgb(c.expected(rgbOf(QUADRANTS[q])))), 2)) << "quadrant " << q;
    }
}

TEST_F(EffectPixelTest, ScanlinesBlackOutEveryOtherBandFromTheBottom) {
    const auto picture = plain();
    const auto got = through({std::make_shared<ScanlineShader>(2.0)});
    for (int fromBottom = 0; fromBottom < H; ++fromBottom) {
        // The frame is stored from the top row down, while the bands are counted from the bottom
        // edge, so the row is turned over.
        const int y = H - 1 - fromBottom;
        // With a scale of 2 the bands are two rows high: rows 0 and 1 from the bottom are black, 2
        // and 3 show the picture, 4 and 5 are black again.
        const bool black = (fromBottom / 2) % 2 == 0;
        for (int x : {5, 40}) EXPECT_TRUE(near(got[y * W + x], black ? 0 : picture[y * W + x], 1)) << "row " << fromBottom << " from the bottom";
    }
}

TEST_F(EffectPixelTest, ARowBlurMixesOnlyAcrossColumns) {
    const auto picture = plain();
    // The weights 1 and 0 switch the blur on across columns and off across rows. Column 8 at rows
    // H/2 - 1 and H/2 is where white meets 0x336699, so any vertical mixing would show up there at
    // once.
    const auto got = through({std::make_shared<BlurShader>(2.0, 1.0, 0.0)});
    // Right at the horizontal edge, away from the vertical one: unchanged.
    EXPECT_TRUE(near(got[(H / 2 - 1) * W + 8], picture[(H / 2 - 1) * W + 8], 1));
    EXPECT_TRUE(near(got[(H / 2) * W + 8], picture[(H / 2) * W + 8], 1));
    // Beside the vertical edge: mixed with the other side.
    EXPECT_FALSE(near(got[8 * W + W / 2 - 1], picture[8 * W + W / 2 - 1], 4));
}

TEST_F(EffectPixelTest, GrainMarksMiddleTonesButNotBlackOrWhite) {
    const auto picture = plain();
    for (bool coloured : {false, true}) {
        SCOPED_TRACE(coloured ? "coloured" : "grey");
        const auto got = through({std::make_shared<GrainShader>(0.2, coloured)});
        int changed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * W + x);
                // The bottom left quadrant, 0x336699, is the middle tone. The top right one is
                // neither black, white nor counted, so nothing is asserted about it.
                const bool mid = y >= H / 2 && x < W / 2;
                if (mid) {
                    // Compared exactly, without a tolerance, because even a difference of one step
                    // counts as grain.
                    changed += got[i] != picture[i];
                } else if (picture[i] == 0xFFFFFF || picture[i] == 0) {
                    EXPECT_TRUE(near(got[i], picture[i], 1)) << x << ", " << y;
                }
            }
        // The quadrant holds W * H / 4 pixels, so more than a quarter of them must have changed.
        // Not all can be asked for, as the noise may round to no change at some pixels.
        EXPECT_GT(changed, W * H / 16);
    }
}

// The end-to-end check on a test picture: two effects combined through the
// engine, and the same picture after the passes were rebuilt for a
// full-screen round trip.
TEST_F(EffectPixelTest, ACombinedChainThroughTheEngineSurvivesAFullScreenRoundTrip) {
    const auto picture = plain();
    testsupport::EngineHarness h(false);
    h.stage = stage;
    h.start();
    auto a = std::make_shared<InvertShader>();
    auto b = std::make_shared<TintShader>(0xFF0000, 0.5);
    // Enabling b alone is enough once a is combined with it: the engine's list is then expected to
    // hold both passes.
    a->combine(b);
    b->enable();
    ASSERT_EQ(h.engine->shaders->length(), 2);
    stage_->addChild(a->model);
    stage_->addChild(b->model);
    // The same order as in through, but here the engine's draw stands in the place of the direct
    // capture call.
    auto engineFrame = [&] {
        renderer().beginFrame();
        h.engine->draw();
        renderStage(false);
        return rgbFrame();
    };
    std::vector<std::uint32_t> expected;
    for (std::uint32_t p : picture) {
        RGB c = rgbOf(p);
        // The inversion comes first and the tint second. White turns black and then (0.5, 0, 0),
        // or 0x800000; in the other order it would end as (0, 0.5, 0.5), so a swapped chain would
        // be noticed.
        expected.push_back(packed({(1 - c[0]) * 0.5 + 0.5, (1 - c[1]) * 0.5, (1 - c[2]) * 0.5}));
    }
    EXPECT_TRUE(sameWithin(engineFrame(), expected, 2));

    const int textureBefore = a->model->texture;
    // The size must change before setFullScreen, because the passes ask for the window size while
    // they are rebuilt. The new texture shows that the rebuild took place.
    size_ = {W / 2, H / 2};
    h.engine->setFullScreen(true);
    EXPECT_NE(a->model->texture, textureBefore);
    // Back to the frame size before leaving full screen, so that the last rebuild matches the
    // screen again. The second comparison then also shows that a still leads into b after both
    // were rebuilt.
    size_ = {W, H};
    h.engine->setFullScreen(false);
    EXPECT_TRUE(sameWithin(engineFrame(), expected, 2));
    Engine::stage = stage;
}

}  // namespace

}  // namespace effect_pixel_test
