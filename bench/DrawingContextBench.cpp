// Frames of a drawing listener through the drawing context: 100 strings
// that stay in the rendered-string cache, and 100 images at alpha 0.5,
// whose copies come from the context's scratch images. A frame is what
// the engine's drawing pass and the renderer's preparation do: the
// overlay cleared, the calls, the cache aged, the graphics tessellated.
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "com/tessary/graphics/fonts/DefaultFontGenerator.h"
#include "com/tessary/models/Font.h"
#include "framework/display/Graphics.h"
#include "framework/render/GraphicsTessellator.h"
#include "runtime/Trace.h"
#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using com::tessary::graphics::G;

namespace {

constexpr int kItems = 100;

std::shared_ptr<G> context(const std::shared_ptr<fw::Graphics>& graphics) {
    rt::TraceCapture quiet;
    auto g = std::make_shared<G>();
    g->graphics = graphics;
    return g;
}

template <class Draw>
void frames(benchmark::State& state, G& g, fw::Graphics& graphics, Draw&& draw) {
    std::uint64_t inCalls = 0;
    auto frame = [&] {
        graphics.clear();
        const std::uint64_t start = bench::allocationCount();
        draw();
        g.visitStringCache();
        inCalls += bench::allocationCount() - start;
        benchmark::DoNotOptimize(graphics.tessellated().meshes.data());
    };
    {
        // Fills the cache and the scratch images; headless, the text images
        // stay blank and say so.
        rt::TraceCapture quiet;
        for (int i = 0; i < 3; ++i) frame();
    }
    inCalls = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) frame();
    const auto perFrame = [&](std::uint64_t n) { return static_cast<double>(n) / static_cast<double>(state.iterations()); };
    // All of the frame's, and those of the context's calls and the aging alone.
    state.counters["allocs/frame"] = perFrame(bench::allocationCount() - before);
    state.counters["G allocs/frame"] = perFrame(inCalls);
}

void BM_CachedStrings(benchmark::State& state) {
    auto graphics = std::make_shared<fw::Graphics>();
    auto g = context(graphics);
    namespace fonts = com::tessary::graphics::fonts;
    if (!fonts::BitmapFont::fetch("default")) fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
    auto font = std::make_shared<com::tessary::models::Font>();
    font->font = fonts::BitmapFont::fetch("default");
    g->setFont(font);
    std::vector<std::string> texts;
    for (int i = 0; i < kItems; ++i) texts.push_back("Score " + std::to_string(i * 37));
    frames(state, *g, *graphics, [&] {
        for (int i = 0; i < kItems; ++i) g->drawString(texts[i], i % 10 * 100, i / 10 * 60);
    });
    state.counters["cached"] = static_cast<double>(G::drawnStringCache.size());
    G::drawnStringCache.clear();
}
BENCHMARK(BM_CachedStrings)->Unit(benchmark::kMicrosecond);

void BM_HalfAlphaImages(benchmark::State& state) {
    auto graphics = std::make_shared<fw::Graphics>();
    auto g = context(graphics);
    const int side = static_cast<int>(state.range(0));
    auto image = std::make_shared<fw::BitmapData>(side, side, true, 0xFF80C040);
    g->alpha = 0.5;
    frames(state, *g, *graphics, [&] {
        for (int i = 0; i < kItems; ++i) g->drawImage(image, i % 10 * 100, i / 10 * 60);
    });
}
BENCHMARK(BM_HalfAlphaImages)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
