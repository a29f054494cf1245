// Whole application frames as a game draws them: a visible 1136 x 640
// window, N bitmaps of one textured 32 x 32 image bouncing off its edges,
// each iteration one Application frame (events, enter-frame, drawing, buffer
// swap). BM_BouncingSprites moves them at constant speeds; BM_BunnyMark moves
// them as the classic bunny mark does (gravity, a damped bounce on the floor
// with a random kick, a stop at the ceiling), the run other engines publish
// for 1,000 to 50,000 sprites. Reports vertex bytes uploaded per frame and per sprite, the draw
// calls and the share of sprites left out as hidden. With BK_BENCH_AB=1 every size also runs on the unindexed six-vertex
// path (and the bunny mark drawing every sprite) in the same process, for a side-by-side figure (add
// --benchmark_enable_random_interleaving=true to spread the machine's noise
// over both).

#include "framework/app/Application.h"
#include "framework/app/Lib.h"
#include "framework/display/Bitmap.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/StageRenderer.h"
#include "runtime/Array.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 1136, HEIGHT = 640, SIZE = 32;

rt::RecordPtr appConfig() {
    auto window = std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{
        {"title", "sprites"}, {"width", WIDTH}, {"height", HEIGHT}, {"hidden", false}, {"vsync", false}, {"background", 0}});
    return std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{
        {"fps", 60}, {"windows", rt::Array::of({window})}});
}

// A diagonal colour ramp with a transparent corner, so every sprite samples
// a real texture.
fw::BitmapDataPtr spriteImage() {
    auto img = std::make_shared<fw::BitmapData>(SIZE, SIZE, true, 0);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            std::uint32_t a = x + y < 6 ? 0 : 0xFF;
            img->setPixel32(x, y, (a << 24) | (std::uint32_t(x * 8) << 16) | (std::uint32_t(y * 8) << 8) | 0x80);
        }
    }
    return img;
}

struct Mover {
    std::shared_ptr<fw::Bitmap> bitmap;
    double x, y, vx, vy;
};

enum class Motion { Straight, Bunny };

void runSprites(benchmark::State& state, fw::GlRenderer::VertexPath path, Motion motion, bool leaveOutHidden) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display");
        return;
    }
    fw::Application app;
    app.create(appConfig());
    app.setThrottled(false);
    if (!app.window() || !app.window()->backend().hasGL()) {
        state.SkipWithError("no GL context");
        return;
    }
    app.window()->backend().makeCurrent();
    auto gl = std::make_unique<fw::GlRenderer>();
    gl->setVertexPath(path);
    gl->setLeaveOutHidden(leaveOutHidden);
    fw::StageRenderer drawing(*gl);
    auto stage = app.stage();
    app.setRenderer([&](fw::Window&) {
        drawing.beginFrame();
        drawing.render(*stage);
    });

    auto root = fw::Lib::current();
    auto image = spriteImage();
    std::vector<Mover> movers;
    std::uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    auto unit = [&next] { return double(next() % 10000) / 10000.0; };
    for (std::size_t i = 0; i < n; ++i) {
        auto b = std::make_shared<fw::Bitmap>(image);
        root->addChild(b);
        if (motion == Motion::Bunny) {
            // Bunnies start together at the top left, as the mark adds them.
            movers.push_back({b, 0, 0, unit() * 10.0, unit() * 10.0 - 5.0});
            continue;
        }
        double vx = double(next() % 600) / 100.0 - 3.0, vy = double(next() % 600) / 100.0 - 3.0;
        movers.push_back({b, double(next() % (WIDTH - SIZE)), double(next() % (HEIGHT - SIZE)), vx, vy});
    }
    auto bunnyStep = [&] {
        constexpr double gravity = 0.5, maxX = WIDTH - SIZE, maxY = HEIGHT - SIZE;
        for (Mover& m : movers) {
            m.x += m.vx;
            m.y += m.vy;
            m.vy += gravity;
            if (m.x > maxX) {
                m.vx = -m.vx;
                m.x = maxX;
            } else if (m.x < 0) {
                m.vx = -m.vx;
                m.x = 0;
            }
            if (m.y > maxY) {
                m.vy *= -0.85;
                m.y = maxY;
                if (unit() > 0.5) m.vy -= unit() * 6.0;
            } else if (m.y < 0) {
                m.vy = 0;
                m.y = 0;
            }
            m.bitmap->set_x(m.x);
            m.bitmap->set_y(m.y);
        }
    };
    auto step = [&] {
        if (motion == Motion::Bunny) {
            bunnyStep();
            return;
        }
        for (Mover& m : movers) {
            m.x += m.vx;
            m.y += m.vy;
            if (m.x < 0 || m.x > WIDTH - SIZE) m.vx = -m.vx;
            if (m.y < 0 || m.y > HEIGHT - SIZE) m.vy = -m.vy;
            m.bitmap->set_x(m.x);
            m.bitmap->set_y(m.y);
        }
    };
    // Warm up: textures, programs and buffers made, storage at full size.
    for (int i = 0; i < 5; ++i) {
        step();
        app.frame();
    }
    const std::size_t before = gl->uploadedBytes();
    for (auto _ : state) {
        step();
        app.frame();
    }
    const double frames = static_cast<double>(state.iterations());
    const double bytes = static_cast<double>(gl->uploadedBytes() - before) / frames;
    state.counters["bytes_per_frame"] = bytes;
    state.counters["bytes_per_sprite"] = bytes / static_cast<double>(n);
    state.counters["draw_calls"] = static_cast<double>(gl->lastDrawCalls());
    state.counters["hidden"] = static_cast<double>(gl->lastHiddenQuads()) / static_cast<double>(n);
    gl.reset();  // its GL objects go while the window's context exists
    app.setRenderer(nullptr);
}

const bool registered = [] {
    const char* ab = std::getenv("BK_BENCH_AB");
    const bool both = ab && *ab && std::string(ab) != "0";
    using Path = fw::GlRenderer::VertexPath;
    for (int n : {1000, 5000, 20000, 50000}) {
        benchmark::RegisterBenchmark("BM_BouncingSprites/packed", runSprites, Path::Packed, Motion::Straight, true)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (both) {
            benchmark::RegisterBenchmark("BM_BouncingSprites/unindexed", runSprites, Path::Unindexed, Motion::Straight, false)
                ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    // The frames the peer times (bench/peers/love/bunnymark, FRAMES as
    // tools/peer-figures.sh picks it): the sprites spread out from their
    // corner as the run goes on, so a shorter run times a costlier picture.
    for (int n : {1000, 5000, 20000, 50000}) {
        benchmark::RegisterBenchmark("BM_BunnyMark", runSprites, Path::Packed, Motion::Bunny, true)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(std::max(200000 / n, 30));
        if (both) {
            benchmark::RegisterBenchmark("BM_BunnyMark/drawAll", runSprites, Path::Packed, Motion::Bunny, false)
                ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(std::max(200000 / n, 30));
        }
    }
    return true;
}();

}  // namespace
