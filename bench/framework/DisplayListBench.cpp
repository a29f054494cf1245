// Frame cost of many moving bitmaps that share one image: the tree walk
// alone, and walk plus OpenGL drawing when a display is available.

#include "framework/display/Bitmap.h"
#include "framework/display/Stage.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// All bitmaps are built over one shared 32 by 32 image. The vector keeps its own handles beside
// the stage's children, so that move() can reach each sprite by index.
struct Scene {
    std::shared_ptr<fw::Stage> stage = std::make_shared<fw::Stage>(800, 600);
    std::vector<std::shared_ptr<fw::Bitmap>> sprites;
    explicit Scene(int n) {
        auto img = std::make_shared<fw::BitmapData>(32, 32, true, 0xFF336699);
        for (int i = 0; i < n; ++i) {
            auto b = std::make_shared<fw::Bitmap>(img);
            stage->addChild(b);
            sprites.push_back(b);
        }
    }
    void move(int frame) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            // The divisors are the 800 by 600 stage less the 32 pixel sprite, so no bitmap leaves
            // the stage. Sprite 200 in frame 10 goes to x = 1410 % 768 = 642 and y = 2620 % 568 =
            // 348.
            sprites[i]->set_x(double((i * 7 + frame) % 768));
            sprites[i]->set_y(double((i * 13 + frame * 2) % 568));
        }
    }
};

void BM_WalkMovingBitmaps(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    fw::DisplayRenderer walker;
    fw::DrawList list;
    int frame = 0;
    for (auto _ : state) {
        scene.move(frame++);
        // One list serves all iterations, so it is emptied before each walk; otherwise the frames
        // would pile up in it.
        list.clear();
        list.width = 800;
        list.height = 600;
        walker.build(*scene.stage, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Read after the loop, so the counter tells the batches of the last frame, not a sum over all
    // frames.
    state.counters["draw_calls"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_WalkMovingBitmaps)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_GlDrawMovingBitmaps(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    // The tests run left to right: SDL is started only when DISPLAY is set and not empty.
    if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // Null after a failed window as well as a failed context, hence the check of the window before
    // it is destroyed.
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        state.SkipWithError("no GL context");
        return;
    }
    {
        // This inner scope ends before the context is deleted below, so the renderer is destroyed
        // while its context still exists.
        Scene scene(static_cast<int>(state.range(0)));
        fw::DisplayRenderer walker;
        fw::GlRenderer gl;
        fw::DrawList list;
        int frame = 0;
        for (auto _ : state) {
            scene.move(frame++);
            list.clear();
            list.width = 800;
            list.height = 600;
            walker.build(*scene.stage, list);
            gl.beginFrame();
            gl.render(list);
            SDL_GL_SwapWindow(window);
        }
        state.counters["draw_calls"] = static_cast<double>(gl.lastDrawCalls());
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_GlDrawMovingBitmaps)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
