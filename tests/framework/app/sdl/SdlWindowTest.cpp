// The real window back end on the machine's display (Xvfb in CI); skipped
// when no display can be opened.
#include "framework/app/Application.h"
#include "framework/app/sdl/SdlWindowBackend.h"
#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"
#include "framework/gl/RenderContext.h"
#include "framework/system/Timer.h"

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

#include "support/GlTestWindow.h"
#include "support/framework/ManualClock.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

namespace sdl_window_test {

namespace {

// Builds a full window record in which x and y are present but null, so create also has to cope
// with fields that exist without a value.
rt::RecordPtr config() {
    auto win = std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{
        {"title", "Bramblekeep"}, {"width", 1136}, {"height", 640}, {"x", rt::Dynamic()}, {"y", rt::Dynamic()},
        {"resizable", false}, {"borderless", false}, {"fullscreen", false}, {"hidden", false}, {"hardware", true},
        {"vsync", true}, {"stencilBuffer", true}, {"depthBuffer", false}, {"antialiasing", 0}, {"colorDepth", 16},
        {"background", 0}, {"display", 0}, {"allowHighDPI", false}, {"alwaysOnTop", false}});
    auto cfg = rt::Record::make();
    cfg->setField("fps", 65);
    cfg->setField("windows", rt::Array::of({win}));
    return cfg;
}

TEST(SdlWindowTest, DemoOpensTheConfiguredWindowRunsFramesAndClosesWithZero) {
    if (!fw::SdlWindowBackend::videoAvailable()) BK_SKIP_WITHOUT_DISPLAY("no display");
    // Frame pacing is measured on this clock instead of real time, so the test neither waits in
    // earnest nor depends on the machine's speed.
    auto clock = std::make_shared<fw::ManualClock>();
    {
        fw::Application app;
        try {
            app.create(config());
        } catch (const rt::ScriptError& e) {
            // A display may be there while the window or its GL context still cannot be made;
            // create then raises, and the test is skipped with that message.
            GTEST_SKIP() << e.message();
        }
        fw::Timer::setClock(clock);
        ASSERT_TRUE(app.window()->backend().hasGL()) << "the GL context exists when create returns";
        GLint maxTexture = 0;
        // GL queries need a current context, so a sensible answer here shows that create left it
        // current on this thread.
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        EXPECT_GE(maxTexture, 1024);
        GLint stencil = 0;
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
        // The config asks only for a stencil buffer; at least 8 bits are expected from that.
        EXPECT_GE(stencil, 8);

        SDL_Window* sdl = SDL_GL_GetCurrentWindow();
        ASSERT_NE(sdl, nullptr);
        EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Bramblekeep");
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        EXPECT_EQ(w, 1136);
        EXPECT_EQ(h, 640);
        EXPECT_EQ(app.stage()->get_stageWidth(), 1136);

        int frames = 0;
        auto listener = std::make_shared<fw::EventDispatcher>();
        listener->addEventListener(fw::Event::ENTER_FRAME, rt::makeClosure("f", 1, [&](auto&) {
                                       // The quit event is pushed during frame 10 and read when
                                       // events are next polled. One more frame still runs, which
                                       // gives the 11 counted below.
                                       if (++frames == 10) {
                                           SDL_Event quit{};
                                           quit.type = SDL_QUIT;
                                           SDL_PushEvent(&quit);
                                       }
                                       return rt::Dynamic();
                                   }));
        app.setRenderer([](fw::Window&) {
            glClearColor(0.2f, 0.4f, 0.6f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
        });
        EXPECT_EQ(app.exec(), 0);
        EXPECT_EQ(frames, 11);
        // Eleven frames have ten waits between them: 10 * 1000 / 65 is about 153.8 ms.
        EXPECT_NEAR(clock->nowMs(), 10 * 1000.0 / 65, 1.0) << "paced by the replaced clock (the last frame exits without waiting)";
    }
    // Done after the block, so the application is destroyed while the replaced clock is still
    // installed.
    fw::Timer::setClock(nullptr);
}

TEST(SdlWindowTest, StageHandsOutTheWindowsGlContextOnceCreateReturns) {
    if (!fw::SdlWindowBackend::videoAvailable()) BK_SKIP_WITHOUT_DISPLAY("no display");
    fw::Application app;
    try {
        app.create(config());
    } catch (const rt::ScriptError& e) {
        GTEST_SKIP() << e.message();
    }
    fw::RenderContextPtr gl = app.stage()->get_context();
    ASSERT_NE(gl, nullptr);
    // Stage and window must give the same object, not two wrappers around one GL context.
    EXPECT_EQ(gl, app.window()->get_context());
    EXPECT_EQ(gl->isDesktop(), !app.window()->backend().isGLES());
    GLint expected = 0;
    // Asked from GL directly, so the wrapper's answer is compared with the driver's own value and
    // not with a fixed number.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &expected);
    rt::Dynamic max = gl->getParameter(fw::RenderContext::MAX_TEXTURE_SIZE);
    ASSERT_TRUE(max.isInt());
    EXPECT_EQ(max.toInt(), expected);
    EXPECT_GE(max.toInt(), 1024);

    // By name, as scripts reach it.
    rt::Dynamic byName = app.stage()->getFieldByName("context");
    // The property lookup has to lead to the same object as the getter, not to a copy.
    EXPECT_EQ(byName.as<fw::RenderContext>(), gl);

    // After closing, both getters return null, so callers must ask again rather than rely on an
    // earlier non-null answer.
    app.window()->close();
    EXPECT_EQ(app.window()->get_context(), nullptr) << "no context outlives its window";
    EXPECT_EQ(app.stage()->get_context(), nullptr);
}

}  // namespace

}  // namespace sdl_window_test
