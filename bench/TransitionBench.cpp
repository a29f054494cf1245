// Frame cost of the two transitions that picture the scene every frame, on
// the game's 1136 x 640 screen: pixelize at block size 2 (one filled block
// per 2 x 2 pixels from one read-back of its snapshot) and the slide half-way
// (two full-screen images composed on the GPU, no read-back). A frame is the
// engine's drawing pass and the render of the whole display tree.

#include "com/tessary/Engine.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/framework/FrameworkRootSprite.h"
#include "com/tessary/engine/IdleInput.h"
#include "com/tessary/graphics/transitions/PixelizeTransition.h"
#include "com/tessary/graphics/transitions/SlideTransition.h"
#include "engine/BenchLoopTimer.h"
#include "engine/BenchContent.h"
#include "engine/BenchRandom.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/geom/Matrix.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"
#include "framework/tween/Actuate.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

using com::tessary::Engine;
using namespace com::tessary::graphics::transitions;

namespace {

// The window, the root's reported size, the stage and the draw list all take these, so they must
// stay in step.
constexpr int W = 1136, H = 640;

// A hidden window with a current GL 2.1 context; null members without one.
struct GlWindow {
    // Any failure simply leaves context null, which the caller has to test. Without a DISPLAY
    // value it returns before SDL is touched.
    GlWindow() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // SDL applies these attributes when a window and its context are created, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
    }
    ~GlWindow() {
        // The context goes before the window it was made for; either may be null after a failed
        // start.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
    // The initialisers matter: the constructor can return early, and the destructor then reads
    // both members.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// An engine on framework display nodes under a stage, with a scene of a
// background colour and a few hundred coloured rectangles.
struct TransitionScene {
    TransitionScene() {
        // Engine and tween state is static and outlives a benchmark, so it is cleared before the
        // new engine is created, and again when the scene goes.
        Engine::resetStatics();
        fw::Actuate::reset();
        com::tessary::engine::EngineServices s;
        s.timer = std::make_shared<bench::BenchLoopTimer>();
        s.random = std::make_shared<bench::BenchRandom>();
        s.input = std::make_shared<com::tessary::engine::IdleInput>();
        s.display = std::make_shared<com::tessary::engine::FrameworkDisplayFactory>();
        s.content = std::make_shared<bench::BenchContent>();
        auto sprite = std::make_shared<fw::Sprite>();
        engine = Engine::create(std::make_shared<com::tessary::engine::FrameworkRootSprite>(sprite, [] { return std::make_pair(double(W), double(H)); }), s);
        // The stage is ready here although it is declared after the engine, because member
        // initialisers run before the constructor's body. Adding the root's sprite puts the
        // engine's nodes within reach of the walk from the stage.
        stage->addChild(sprite);
        auto& background = *engine->colorLayer->graphics();
        background.beginFill(0x3366CC);
        background.drawRect(0, 0, W, H);
        background.endFill();
        // The engine knows master only as a scene node; the framework sprite behind it is needed
        // to add plain shapes to it.
        auto master = std::dynamic_pointer_cast<fw::Sprite>(com::tessary::engine::displayObjectOf(engine->master));
        for (int i = 0; i < 300; ++i) {
            auto shape = std::make_shared<fw::Shape>();
            // The factor runs from 0 to 199 and is repeated in all three channels, so with the
            // base of 0x20 each channel stays within 32 to 231 and never carries into the next.
            // Shape 1 gets 37, or 0x25, and so 0x454545.
            shape->get_graphics()->beginFill(0x10101u * static_cast<unsigned>(i * 37 % 200) + 0x202020);
            // The remainders keep x below 1096 and y below 600, so each 40 x 40 square lies wholly
            // on the screen. Shape 30 lands at 494, 270.
            shape->get_graphics()->drawRect((i * 53) % (W - 40), (i * 29) % (H - 40), 40, 40);
            shape->get_graphics()->endFill();
            master->addChild(shape);
        }
    }
    ~TransitionScene() {
        // The engine is released while its statics still stand, and only then are they reset.
        engine.reset();
        Engine::resetStatics();
        fw::Actuate::reset();
    }
    std::shared_ptr<Engine> engine;
    std::shared_ptr<fw::Stage> stage = std::make_shared<fw::Stage>(W, H);
};

// The transition is made by the callback, since it may need the scene's own nodes, and the
// callback also starts it. The loop then only draws: no engine update is called between frames.
void runFrames(benchmark::State& state, const std::function<std::shared_ptr<Transition>(TransitionScene&)>& make) {
    GlWindow window;
    if (!window.context) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        // Declared after the window, so it is destroyed before it, while the GL context still
        // exists.
        fw::GlRenderer gl;
        TransitionScene scene;
        auto t = make(scene);
        scene.engine->enter = t;
        fw::DisplayRenderer walker;
        fw::DrawList list;
        // Read after the transition has started, so a read-back made by the start does not count
        // towards the frames.
        const std::size_t readBacksBefore = gl.readBackCount();
        for (auto _ : state) {
            scene.engine->draw();
            // One list serves all frames; without the clear, each frame would add its items to
            // those of the frames before.
            list.clear();
            list.width = W;
            list.height = H;
            walker.build(*scene.stage, list);
            gl.beginFrame();
            gl.render(list);
            // The swap is inside the timed loop, so its cost is part of the frame time.
            SDL_GL_SwapWindow(window.window);
        }
        state.counters["read_backs_per_frame"] =
            benchmark::Counter(static_cast<double>(gl.readBackCount() - readBacksBefore), benchmark::Counter::kAvgIterations);
        // Taken from the last frame alone, unlike the read-backs, which are averaged over the
        // iterations.
        state.counters["draw_calls"] = static_cast<double>(gl.lastDrawCalls());
    }
}

void BM_PixelizeFrameAtSize2(benchmark::State& state) {
    runFrames(state, [](TransitionScene&) {
        auto t = std::make_shared<PixelizeTransition>(1.0, 2, 2);
        t->start();
        return t;
    });
}
BENCHMARK(BM_PixelizeFrameAtSize2)->Unit(benchmark::kMillisecond);

void BM_SlideFrameHalfWay(benchmark::State& state) {
    runFrames(state, [](TransitionScene& scene) {
        auto t = std::make_shared<SlideTransition>(scene.engine->master, scene.engine->colorLayer, 1.0, SlideTransition::SLIDE_LEFT);
        t->start();
        // Written after start() to hold a chosen position: the old picture is moved 568 pixels
        // right and the new one 568 left, so each covers half of the 1136 pixel width.
        t->oldSceneMatrix->tx = W / 2.0;
        t->newSceneMatrix->tx = -W / 2.0;
        return t;
    });
}
BENCHMARK(BM_SlideFrameHalfWay)->Unit(benchmark::kMillisecond);

}  // namespace
