/*
 * Runs the application loop against a dummy window backend and a manual clock, so that frames,
 * window events and shutdown can be checked without a screen or real waiting. The fixture installs
 * both before a test creates its Application, and keeps the state of each backend so a test can
 * queue window events and read back what the window was told. Frames end through a frame limit, a
 * quit event, a stop request or an exception. The last tests cover ProcessEntry, which turns
 * escaping exceptions into a message and an exit status, partly in a forked child.
 */
#include "framework/app/Application.h"
#include "framework/app/Lib.h"
#include "framework/app/Mouse.h"
#include "framework/app/ProcessEntry.h"
#include "framework/app/ProcessStop.h"
#include "framework/app/dummy/DummyWindowBackend.h"
#include "framework/assets/Preloader.h"
#include "framework/display/Sprite.h"
#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"
#include "framework/storage/SharedObject.h"
#include "framework/system/FileSystem.h"
#include "framework/system/MainThreadQueue.h"
#include "framework/system/Timer.h"

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/framework/ManualClock.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace application_test {

namespace {

// The null x and y stand for a window without a set position, which the backend sees as hasX being
// false.
rt::RecordPtr windowRecord() {
    return std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{
        {"title", "Bramblekeep"}, {"width", 1136}, {"height", 640}, {"x", rt::Dynamic()}, {"y", rt::Dynamic()},
        {"resizable", false}, {"borderless", false}, {"fullscreen", false}, {"maximized", false}, {"minimized", false},
        {"hidden", false}, {"hardware", true}, {"vsync", true}, {"stencilBuffer", true}, {"depthBuffer", false},
        {"antialiasing", 0}, {"colorDepth", 16}, {"background", 0}, {"display", 0}, {"allowHighDPI", false},
        {"alwaysOnTop", false}, {"parameters", rt::Record::make()}});
}

rt::RecordPtr appRecord() {
    return std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{
        {"build", "1"}, {"company", "Tessary"}, {"file", "Bramblekeep"}, {"fps", 65}, {"name", "Bramblekeep"},
        {"orientation", ""}, {"packageName", "com.example.myapp"}, {"version", "1.0.0"}, {"windows", rt::Array::of({windowRecord()})}});
}

// The closure holds a reference to the caller's counter, so the counter must outlive any dispatch
// to it. The comma expression counts first and then returns null.
rt::FunctionPtr count(int& n) {
    return rt::makeClosure("count", 1, [&n](auto&) { return ++n, rt::Dynamic(); });
}

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<fw::ManualClock>(1000);
        // The clock has to be in place before the application runs. Its start at 1000 also shows
        // that getTimer counts from a zero point of its own, since the first frame reads 0.
        fw::Timer::setClock(clock);
        fw::Application::setBackendFactory([this] {
            auto b = std::make_unique<fw::DummyWindowBackend>();
            // The application takes over the backend itself, so the test keeps only the shared
            // state, in the order the windows are created.
            states.push_back(b->state());
            return fw::WindowBackendPtr(std::move(b));
        });
    }
    void TearDown() override {
        // The factory captures this fixture and is held statically, so it must be cleared before
        // the fixture is destroyed.
        fw::Application::setBackendFactory(nullptr);
        fw::Timer::setClock(nullptr);
    }

    std::shared_ptr<fw::ManualClock> clock;
    std::vector<std::shared_ptr<fw::DummyWindowBackend::State>> states;
};

TEST_F(ApplicationTest, CreatesTheConfiguredWindowAndRunsFramesAtTheFrameRate) {
    fw::Application app;
    app.create(appRecord());
    ASSERT_EQ(app.windows().size(), 1u);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]->title, "Bramblekeep");
    EXPECT_EQ(app.window()->width(), 1136);
    EXPECT_EQ(app.window()->height(), 640);
    EXPECT_FALSE(states[0]->spec.hasX);
    EXPECT_TRUE(states[0]->spec.stencilBuffer);
    EXPECT_FALSE(states[0]->spec.depthBuffer);
    EXPECT_EQ(states[0]->spec.colorDepth, 16);
    EXPECT_EQ(app.frameRate(), 65);

    // This dispatcher is on no display list; ENTER_FRAME reaches it all the same.
    auto listener = std::make_shared<fw::EventDispatcher>();
    int frames = 0;
    listener->addEventListener(fw::Event::ENTER_FRAME, count(frames));
    std::vector<int> times;
    auto timing = std::make_shared<fw::EventDispatcher>();
    timing->addEventListener(fw::Event::ENTER_FRAME, rt::makeClosure("t", 1, [&](auto&) { return times.push_back(fw::Timer::getTimer()), rt::Dynamic(); }));
    app.setFrameLimit(65);
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(frames, 65);
    EXPECT_EQ(states[0]->swaps, 65);
    EXPECT_EQ(times.front(), 0);
    // 64 * 1000 / 65 is 984.6, truncated to 984. Rounding each period down to 15 ms would give
    // 960, so the fractions have to be carried along.
    EXPECT_EQ(times.back(), 984) << "64 frame periods of 1000/65 ms";
}

TEST_F(ApplicationTest, ExitCanBeCanceledAndCloseEndsWithZeroAfterWritingStoredObjects) {
    // Stored objects go to a scratch folder through BK_STORAGE_DIR, and the process id in the name
    // keeps parallel runs apart.
    testsupport::ScratchFolder dir{"appstore"};
    ::setenv("BK_STORAGE_DIR", dir.path().c_str(), 1);
    auto so = fw::SharedObject::getLocal("appExitProbe" + std::to_string(::getpid()));
    so->data()->setField("Death Counter", 2);

    fw::Application app;
    app.create(appRecord());
    int vetoes = 0;
    app.onExit.add(rt::makeClosure("veto", 1, [&](std::vector<rt::Dynamic>& a) {
        // Only the first exit with code 3 is canceled. The later quit arrives with another code
        // and goes through.
        if (a[0].toInt() == 3 && vetoes++ == 0) app.onExit.cancel();
        return rt::Dynamic();
    }));
    app.exit(3);
    EXPECT_FALSE(app.exiting());
    // A canceled exit must not write stored objects either.
    EXPECT_FALSE(fw::FileSystem::exists(fw::SharedObject::fileFor(so->name())));

    int frames = 0;
    auto listener = std::make_shared<fw::EventDispatcher>();
    listener->addEventListener(fw::Event::ENTER_FRAME, rt::makeClosure("q", 1, [&](auto&) {
        // The event is queued while frame 3 is being handled, so the loop first meets it when it
        // polls at the start of frame 4.
        if (++frames == 3) states[0]->pending.push_back(fw::WindowEvent{fw::WindowEvent::Kind::Quit});
        return rt::Dynamic();
    }));
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(frames, 4) << "the quit is seen at the start of the next frame, which still runs";
    EXPECT_TRUE(fw::FileSystem::exists(fw::SharedObject::fileFor(so->name())));
    ::unsetenv("BK_STORAGE_DIR");
}

// A signal or an X error asks for the end: the next frame ends the run
// through the normal path, whatever exit listeners say, with slots written.
TEST_F(ApplicationTest, AStopRequestEndsTheLoopAndWritesStoredObjects) {
    testsupport::ScratchFolder dir{"appstop"};
    ::setenv("BK_STORAGE_DIR", dir.path().c_str(), 1);
    auto so = fw::SharedObject::getLocal("appStopProbe" + std::to_string(::getpid()));
    so->data()->setField("Death Counter", 5);
    // Each reason gets a fresh application, while the stored object is shared and has to be
    // written in both rounds.
    for (int reason : {fw::ProcessStop::SIGNAL_TERM, fw::ProcessStop::X_ERROR}) {
        fw::Application app;
        app.create(appRecord());
        app.onExit.add(rt::makeClosure("veto", 1, [&](std::vector<rt::Dynamic>&) {
            // This listener cancels each time, unlike the one in the test above, to show that a
            // stop request cannot be vetoed.
            app.onExit.cancel();
            return rt::Dynamic();
        }));
        int frames = 0;
        auto listener = std::make_shared<fw::EventDispatcher>();
        listener->addEventListener(fw::Event::ENTER_FRAME, rt::makeClosure("stop", 1, [&](auto&) {
            if (++frames == 2) fw::ProcessStop::request(reason == fw::ProcessStop::X_ERROR ? 1 : 0, reason);
            return rt::Dynamic();
        }));
        rt::TraceCapture traces;
        EXPECT_EQ(app.exec(), reason == fw::ProcessStop::X_ERROR ? 1 : 0);
        // The request made in frame 2 is met before the next ENTER_FRAME goes out, so the handler
        // does not run a third time. A window quit, by contrast, still lets its frame run.
        EXPECT_EQ(frames, 2);
        ASSERT_FALSE(traces.texts().empty());
        EXPECT_EQ(traces.texts().back(), "Ending the run: " + fw::ProcessStop::reason());
        // The request is process-wide. Left standing, it would also end the next round's run, and
        // the reason text has to be read before it is cleared.
        fw::ProcessStop::reset();
        EXPECT_TRUE(fw::FileSystem::exists(fw::SharedObject::fileFor(so->name())));
        // Without this, the file from the first round would satisfy the check in the second.
        std::filesystem::remove(fw::SharedObject::fileFor(so->name()));
    }
    ::unsetenv("BK_STORAGE_DIR");
}

TEST_F(ApplicationTest, FrameOrderEventsThenQueuedWorkThenPreloaderThenEnterFrame) {
    fw::Application app;
    app.create(appRecord());
    std::vector<std::string> log;
    auto stage = app.stage();
    ASSERT_NE(stage, nullptr);
    // The listeners and the queued work are set up in a different order from the expected log, so
    // the log reflects the loop's own order.
    stage->addEventListener("deactivate", rt::makeClosure("d", 1, [&](auto&) { return log.push_back("deactivate"), rt::Dynamic(); }));
    stage->addEventListener(fw::Event::ENTER_FRAME, rt::makeClosure("e", 1, [&](auto&) { return log.push_back("enterFrame"), rt::Dynamic(); }));
    auto preloader = std::make_shared<fw::Preloader>();
    preloader->onComplete.add(rt::makeClosure("c", 0, [&](auto&) { return log.push_back("preloaded"), rt::Dynamic(); }));
    preloader->load();
    app.setPreloader(preloader);
    fw::MainThreadQueue::post([&] { log.push_back("queued"); });
    // Losing focus reaches scripts as a deactivate event on the stage.
    states[0]->pending.push_back(fw::WindowEvent{fw::WindowEvent::Kind::FocusLost});
    app.setFrameLimit(1);
    app.exec();
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "queued", "preloaded", "enterFrame"}));
}

TEST_F(ApplicationTest, PreloaderDisplayIsOnTopWhileLoadingThenTakenAway) {
    fw::Application app;
    app.create(appRecord());
    auto display = std::make_shared<fw::Sprite>();
    auto preloader = std::make_shared<fw::Preloader>(display);
    bool onStageAtComplete = false;
    // The handler notes whether the display is still on the stage when completion is announced. It
    // must already be gone, so that code started from here finds a stage without it.
    preloader->onComplete.add(rt::makeClosure("c", 0, [&](auto&) { return onStageAtComplete = display->get_stage() != nullptr, rt::Dynamic(); }));
    app.setPreloader(preloader);
    preloader->load();
    ASSERT_EQ(display->get_stage(), app.stage());
    // The preloader display is the last child and so drawn above the rest, with the current Lib
    // root at the bottom.
    EXPECT_EQ(app.stage()->getChildIndex(display), app.stage()->get_numChildren() - 1);
    EXPECT_EQ(app.stage()->getChildIndex(fw::Lib::current()), 0);
    app.setFrameLimit(1);
    app.exec();
    EXPECT_TRUE(preloader->complete());
    EXPECT_FALSE(onStageAtComplete);
    EXPECT_EQ(display->get_stage(), nullptr);
}

TEST_F(ApplicationTest, ExceptionFromAFrameHandlerEndsTheRunWithMinusOne) {
    fw::Application app;
    app.create(appRecord());
    auto listener = std::make_shared<fw::EventDispatcher>();
    listener->addEventListener(fw::Event::ENTER_FRAME, rt::makeClosure("boom", 1, [](auto&) -> rt::Dynamic { throw rt::ScriptError("Null Function Pointer"); }));
    std::vector<std::string> shown;
    // The sink receives the text in place of the usual report, so the test can compare it.
    fw::ProcessEntry::setFatalSink([&](const std::string& t) { shown.push_back(t); });
    // exec lets the exception pass through; it is run that catches it, reports the text and
    // returns -1.
    EXPECT_EQ(fw::ProcessEntry::run([&] { return app.exec(); }), -1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Null Function Pointer"}));
    // The sink refers to a local vector and must be removed before that goes out of scope.
    fw::ProcessEntry::setFatalSink(nullptr);
    listener->removeAllListeners();
}

TEST_F(ApplicationTest, MouseHideAndShowReachTheWindows) {
    fw::Application app;
    app.create(appRecord());
    // Mouse is static and knows no window, so the call has to travel through the running
    // application to its backend.
    fw::Mouse::hide();
    EXPECT_FALSE(states[0]->cursorVisible);
    fw::Mouse::show();
    EXPECT_TRUE(states[0]->cursorVisible);
}

TEST(ProcessEntryTest, EscapingExceptionsReportTheirTextAndGiveMinusOne) {
    std::vector<std::string> shown;
    fw::ProcessEntry::setFatalSink([&](const std::string& t) { shown.push_back(t); });
    EXPECT_EQ(fw::ProcessEntry::run([] { return 0; }), 0);
    EXPECT_EQ(fw::ProcessEntry::run([]() -> int { throw rt::ScriptError("Can't read tdx. Wrong version."); }), -1);
    // An empty message is still reported, as an empty string. A thrown value that is no exception
    // object has no text and becomes "Unknown error", while the normal return adds nothing to the
    // list.
    EXPECT_EQ(fw::ProcessEntry::run([]() -> int { throw rt::ScriptError(""); }), -1);
    EXPECT_EQ(fw::ProcessEntry::run([]() -> int { throw 42; }), -1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Can't read tdx. Wrong version.", "", "Unknown error"}));
    fw::ProcessEntry::setFatalSink(nullptr);
}

TEST(ProcessEntryTest, HeadlessFatalErrorGoesToStandardErrorWithStatus255) {
    // The variable is set in the child only, so the parent's environment stays as it was.
    auto r = testsupport::ChildProcess::fork([] {
        ::setenv("BK_NO_MESSAGE_BOX", "1", 1);
        return fw::ProcessEntry::run([]() -> int { throw rt::ScriptError("Data - Could not load game."); });
    });
    // Only the low eight bits of an exit status reach the parent, so -1 arrives as 255.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "Error: Data - Could not load game.\n");
}

TEST(ProcessEntryTest, ExceptionOutsideTheEntryFrameTakesTheSameWay) {
    auto r = testsupport::ChildProcess::fork([]() -> int {
        ::setenv("BK_NO_MESSAGE_BOX", "1", 1);
        try {
            throw rt::ScriptError("thrown during start-up");
        } catch (...) {
            // Calling terminate inside the catch block keeps the exception current, so the
            // terminate handler can still fetch its text. The status of 255 shows that the handler
            // ends the process itself, where the default one would abort with a signal.
            std::terminate();
        }
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "Error: thrown during start-up\n");
}

}  // namespace

}  // namespace application_test
