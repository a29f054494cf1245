// Frame time at 1136 x 640 with full-screen shader passes: the picture
// alone, through 1 and 3 chained passes, and through the bloom pass alone.
// A one-pixel read-back ends each frame so the GPU work is counted. Needs a
// display (Xvfb with Mesa is fine).

#include "com/tessary/Engine.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/graphics/shaders/BloomShader.h"
#include "com/tessary/graphics/shaders/InvertShader.h"
#include "com/tessary/graphics/shaders/PostProcess.h"
#include "com/tessary/graphics/shaders/SepiaShader.h"
#include "com/tessary/graphics/shaders/Shader.h"
#include "com/tessary/graphics/shaders/TintShader.h"
#include "framework/display/Shape.h"
#include "framework/display/Stage.h"
#include "framework/gl/GlRenderContext.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace com::tessary::graphics::shaders;
using com::tessary::Engine;

// Draws the same stage of rectangles over and over in a hidden OpenGL window, with a different
// chain of shader passes for each benchmark. The benchmarks only supply a function that makes
// their chain; run() does the rest: it opens the window, installs the static state the shaders
// read, links the passes, times the frames and undoes it all. The order matters, since shaders are
// made after the context and released before it is deleted.
constexpr int W = 1136, H = 640;

// Reports the fixed window size and ignores listeners, as the hidden window is not resized during
// a run.
class SizedStage final : public com::tessary::engine::StageView {
public:
    void addEventListener(const std::string&, std::function<void()>) override {}
    void removeEventListener(const std::string&) override {}
    int stageWidth() const override { return W; }
    int stageHeight() const override { return H; }
};

// Takes a maker instead of a finished chain so that the shaders are constructed only once the GL
// context is current and Shader has its render context.
void run(benchmark::State& state, const std::function<std::vector<BasicShaderPtr>()>& makeChain) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    // SDL applies these attributes when the window and context are created, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A failed window also leaves context null, so the single test below handles both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        state.SkipWithError("no GL context");
        return;
    }
    {
        // The inner scope destroys the chain, stage and renderer while the GL context still
        // exists.
        Shader::useContext(std::make_shared<fw::GlRenderContext>());
        PostProcess::useWindowSize([] { return std::make_pair(double(W), double(H)); });
        Engine::stage = std::make_shared<SizedStage>();
        Engine::screenScaleX = Engine::screenScaleY = 1;
        Engine::elapsedTime = 15;

        auto stage = std::make_shared<fw::Stage>(W, H);
        // A picture of a few hundred rectangles.
        for (int i = 0; i < 300; ++i) {
            auto s = std::make_shared<fw::Shape>();
            // The mask keeps 24 bits of colour: i = 15 gives 0x1020300, drawn as 0x020300.
            s->get_graphics()->beginFill(static_cast<std::uint32_t>(0x102030 * (i + 1)) & 0xFFFFFF, 1);
            // The remainders leave room for the 60 by 40 size, so each rectangle lies wholly
            // inside the window.
            s->get_graphics()->drawRect((i * 37) % (W - 60), (i * 23) % (H - 40), 60, 40);
            s->get_graphics()->endFill();
            stage->addChild(s);
        }
        const std::vector<BasicShaderPtr> chain = makeChain();
        // Points each pass at the one after it; three passes get two links. Writing i + 1 < size()
        // avoids the unsigned wrap that size() - 1 would give for an empty chain.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->model->set_to(chain[i + 1]->model);
        for (const auto& e : chain) stage->addChild(e->model);

        fw::DisplayRenderer walker;
        fw::GlRenderer gl;
        fw::DrawList list;
        for (auto _ : state) {
            list.clear();
            list.width = W;
            list.height = H;
            walker.build(*stage, list);
            gl.beginFrame();
            // Only the first pass is told to capture, before the list is rendered; later passes
            // are reached through the links. Without passes there is nothing to capture.
            if (!chain.empty()) chain.front()->model->capture();
            gl.render(list);
            benchmark::DoNotOptimize(fw::GlRenderer::readPixels(0, 0, 1, 1, H));
        }
        state.counters["passes"] = static_cast<double>(chain.size());

        // These statics outlive the run and are shared by the benchmarks in this process, so they
        // are cleared before the context goes.
        Shader::useContext(nullptr);
        PostProcess::useWindowSize(nullptr);
        Engine::stage = nullptr;
        Engine::screenScaleX = Engine::screenScaleY = 0;
        Engine::elapsedTime = 0;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

// The baseline: subtracting its time from the others gives the cost of their passes.
void BM_FrameWithoutPasses(benchmark::State& state) {
    run(state, [] { return std::vector<BasicShaderPtr>{}; });
}
BENCHMARK(BM_FrameWithoutPasses)->Unit(benchmark::kMillisecond);

void BM_FrameThroughOnePass(benchmark::State& state) {
    run(state, [] { return std::vector<BasicShaderPtr>{std::make_shared<TintShader>(0xFF0000, 0.5)}; });
}
BENCHMARK(BM_FrameThroughOnePass)->Unit(benchmark::kMillisecond);

void BM_FrameThroughThreeChainedPasses(benchmark::State& state) {
    run(state, [] {
        return std::vector<BasicShaderPtr>{std::make_shared<TintShader>(0xFF0000, 0.5), std::make_shared<InvertShader>(), std::make_shared<SepiaShader>()};
    });
}
BENCHMARK(BM_FrameThroughThreeChainedPasses)->Unit(benchmark::kMillisecond);

void BM_FrameThroughBloom(benchmark::State& state) {
    run(state, [] { return std::vector<BasicShaderPtr>{std::make_shared<BloomShader>()}; });
}
BENCHMARK(BM_FrameThroughBloom)->Unit(benchmark::kMillisecond);

}  // namespace
