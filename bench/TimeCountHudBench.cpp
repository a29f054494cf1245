// The level timer's HUD: 1,000 frames of its drawing listener, one running
// step before each, through a drawing context with the default font. Time
// per frame, and rendered-string cache misses per frame (the time text
// changes every step, so once a frame; the death count once in all).
#include "com/tessary/graphics/G.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "com/tessary/graphics/fonts/DefaultFontGenerator.h"
#include "com/tessary/models/Font.h"
#include "framework/display/Graphics.h"
#include "runtime/Trace.h"
#include "scripts/generated/Design_620_620_TimeCount.h"
#include "scripts/timetrials/HudText.h"

#include "support/WallRate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using com::tessary::graphics::G;

namespace {

constexpr int kFrames = 1000;

void BM_TimeCountHud(benchmark::State& state) {
    rt::TraceCapture quiet;
    auto graphics = std::make_shared<fw::Graphics>();
    auto g = std::make_shared<G>();
    g->graphics = graphics;
    namespace fonts = com::tessary::graphics::fonts;
    if (!fonts::BitmapFont::fetch("default")) fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
    auto font = std::make_shared<com::tessary::models::Font>();
    font->font = fonts::BitmapFont::fetch("default");
    g->setFont(font);

    scripts::Design_620_620_TimeCount timer;
    timer.TimeUp = true;
    std::uint64_t misses = 0, frames = 0;
    scripts::timetrials::HudText::watch([&](const std::string& text, double, double) {
        if (!G::drawnStringCache.count(g->getCacheKey(text, g->font, g->alpha))) ++misses;
    });
    std::vector<rt::Dynamic> step{rt::Dynamic(10)};
    const bench::WallRate wall;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            graphics->clear();
            timer.update(step);
            std::vector<rt::Dynamic> args{rt::Dynamic(g), rt::Dynamic(0), rt::Dynamic(0), rt::Dynamic()};
            timer.draw(args);
            g->visitStringCache();
            ++frames;
        }
    }
    scripts::timetrials::HudText::watch(nullptr);
    state.counters["us/frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    wall.report(state, "us/frame wall", static_cast<double>(frames));
    state.counters["misses/frame"] = static_cast<double>(misses) / static_cast<double>(frames);
    G::drawnStringCache.clear();
}
BENCHMARK(BM_TimeCountHud)->Unit(benchmark::kMillisecond);

}  // namespace
