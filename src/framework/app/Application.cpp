/*
 * Builds the windows with their stages, then drives them one frame at a time until an exit is
 * asked for. create() fills windows_ and stages_ in step, so an index means the same pair in both,
 * and exec() repeats frame() between opening and closing the sound. The back end choice is
 * process-wide, so it has to be made before create() opens windows and exec() opens sound. exit()
 * only sets exiting_ and exitCode_, which the loop reads once the current frame is done.
 */
#include "framework/app/Application.h"

#include "framework/app/Lib.h"
#include "framework/app/ProcessStop.h"
#include "framework/app/dummy/DummyWindowBackend.h"
#include "framework/app/sdl/SdlWindowBackend.h"
#include "framework/assets/Preloader.h"
#include "framework/events/EnterFrameBroadcast.h"
#include "framework/gl/GlRenderer.h"
#include "framework/media/Mixer.h"
#include "framework/media/dummy/ManualAudioBackend.h"
#include "framework/media/sdl/SdlAudioBackend.h"
#include "framework/render/StageRenderer.h"
#include "framework/storage/SharedObject.h"
#include "framework/system/MainThreadQueue.h"
#include "framework/system/Timer.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

#include <cstdlib>

namespace fw {

// The stage drawing of the first window, made once its GL context is current.
struct Application::Drawing {
    Drawing() { gl.setLeaveOutHidden(true); }
    GlRenderer gl;
    // Built on gl, so gl has to stay declared above it: members are made in this order and
    // destroyed in reverse.
    StageRenderer stage{gl};
};

namespace {
Application*& running() {
    static Application* app = nullptr;
    return app;
}
WindowBackendPtr sdlWindow() {
    return std::make_unique<SdlWindowBackend>();
}
Application::BackendFactory& factory() {
    static Application::BackendFactory f = sdlWindow;
    return f;
}
Application::Backend& chosenBackend() {
    static Application::Backend b = Application::Backend::SDL;
    return b;
}
}  // namespace

Application::Application() {
    running() = this;
}

Application::~Application() {
    // An application made later has taken the slot over and keeps it.
    if (running() == this) running() = nullptr;
    // After the last frame another window's context may be current; the GL objects belong to the
    // first window's.
    if (drawing_ && !windows_.empty()) windows_.front()->backend().makeCurrent();
    drawing_.reset();  // its GL objects go while the context still exists
    for (auto& w : windows_) w->close();
    // Lib holds the root in static storage, which would outlive this application. The test needs
    // the root still attached, so it comes before removeChildren().
    if (!stages_.empty() && Lib::current() && Lib::current()->get_stage() == stages_.front()) Lib::setCurrent(nullptr);
    for (auto& s : stages_) s->removeChildren();
}

Application* Application::current() {
    return running();
}

void Application::setBackendFactory(BackendFactory f) {
    factory() = f ? std::move(f) : sdlWindow;
}

// Sets both the window factory and the choice openSound() reads, so windows and sound come from
// the same side. setBackendFactory() changes the windows alone.
void Application::useBackend(Backend backend) {
    chosenBackend() = backend;
    if (backend == Backend::DUMMY)
        factory() = [] { return WindowBackendPtr(std::make_unique<DummyWindowBackend>()); };
    else
        factory() = sdlWindow;
}

void Application::create(const rt::RecordPtr& config) {
    config_ = config ? config : rt::Record::make();
    // Comes before the windows are made, because each stage copies the rate below. A rate of zero
    // or less becomes 60.
    if (config_->hasField("fps") && !config_->field("fps").isNull()) setFrameRate(config_->field("fps").toFloat());
    if (auto list = config_->field("windows").asArray()) {
        for (const auto& w : list->items()) {
            auto rec = w.as<rt::Record>();
            // Entries that are no records are skipped, so positions in windows_ can differ from
            // those in the configuration.
            if (!rec) continue;
            auto window = std::make_shared<Window>(factory()());
            WindowSpec spec = WindowSpec::fromRecord(*rec);
            window->open(spec);
            // The drawable size is known only after open(), so the stage is made second. stages_
            // is what keeps it alive, as the window holds it weakly.
            auto stage = std::make_shared<Stage>(window->drawableWidth(), window->drawableHeight(), static_cast<std::uint32_t>(spec.background));
            stage->set_frameRate(frameRate_);
            window->setStage(stage);
            windows_.push_back(window);
            stages_.push_back(stage);
            if (stages_.size() == 1) {
                auto root = std::make_shared<Sprite>();
                stage->addChild(root);
                Lib::setCurrent(root);
            }
        }
    }
}

void Application::setPreloader(std::shared_ptr<Preloader> preloader) {
    preloader_ = std::move(preloader);
    if (!preloader_) return;
    // The hooks hold the stage weakly, so a preloader that lives on does not keep it. Before
    // create() there is no stage and the hooks would do nothing from then on, so create() goes
    // first.
    std::weak_ptr<Stage> weakStage = stage();
    preloader_->setDisplayHooks(
        [weakStage](const std::shared_ptr<EventDispatcher>& d) {
            auto s = weakStage.lock();
            if (auto obj = std::dynamic_pointer_cast<DisplayObject>(d); s && obj) s->addChild(obj);
        },
        [weakStage](const std::shared_ptr<EventDispatcher>& d) {
            auto s = weakStage.lock();
            auto obj = std::dynamic_pointer_cast<DisplayObject>(d);
            // The object may have been taken off or moved to another parent in the meantime; then
            // it is left where it is.
            if (s && obj && obj->get_parent().get() == s.get()) s->removeChild(obj);
        });
}

void Application::exit(int code) {
    // Every call raises onExit again, and a later call that is not cancelled replaces the code.
    if (!onExit.dispatch({code})) return;
    exiting_ = true;
    exitCode_ = code;
}

void Application::exitImmediately(int code) {
    std::_Exit(code);
}

bool Application::frame() {
    // Set each frame, since making another application moves the slot to that one.
    running() = this;
    if (ProcessStop::requested()) {
        // A signal or an X error: the run ends, whatever the listeners say.
        rt::trace("Ending the run: " + ProcessStop::reason(), rt::PosInfos{"Application", __LINE__, "lime.app.Application", "frame"});
        // Gives the onExit listeners their turn, but one of them may cancel; the two assignments
        // after it make the end certain.
        exit(ProcessStop::exitCode());
        exiting_ = true;
        exitCode_ = ProcessStop::exitCode();
        return false;
    }
    for (const WindowPtr& w : windows_) {
        // The rest of the frame still runs after a quit, and a listener that cancels onExit keeps
        // the loop going.
        if (!w->pumpEvents()) exit(0);
    }
    MainThreadQueue::drain();
    // One frame's share of the audio: a rate of 48000 at 60 frames per second pulls 800. The cast
    // drops a fraction, so 44100 at 24 pulls 1837.
    if (manualAudio_) manualAudio_->pull(static_cast<int>(manualAudio_->rate() / frameRate_));
    Mixer::instance().deliverPending();
    if (preloader_) preloader_->update();
    // The built-in drawing serves the first window only, and only while no renderer was set.
    bool drawStage = !renderer_ && !windows_.empty() && windows_.front()->backend().hasGL();
    if (drawStage) {
        windows_.front()->backend().makeCurrent();
        // Made on the first drawn frame, as it needs a current context, and kept for the following
        // ones.
        if (!drawing_) drawing_ = std::make_unique<Drawing>();
        // Frame handlers may bind a framebuffer of their own to capture the frame.
        drawing_->stage.beginFrame();
    }
    EnterFrameBroadcast::broadcast();
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        Window& w = *windows_[i];
        w.backend().makeCurrent();
        if (renderer_) {
            renderer_(w);
        } else if (drawStage && i == 0 && drawing_->gl.ok()) {
            drawing_->stage.render(*stages_[0]);
        }
        w.backend().swapBuffers();
    }
    ++frames_;
    // Without the exiting_ test an exit asked for earlier in this frame would raise onExit twice.
    // If a listener cancels, the limit asks again next frame.
    if (frameLimit_ > 0 && frames_ >= frameLimit_ && !exiting_) exit(0);
    if (!exiting_) pace();
    return !exiting_;
}

// Waits until the planned time of the next frame. The plan advances by whole periods rather than
// from the present time, so small delays even out: at 50 frames per second a plan of 100 moves to
// 120, and at 113 the loop sleeps 7 ms. At 125 it does not sleep and the next target is 140; at
// 145 it is 25 ms late, more than one period, and the plan restarts there.
void Application::pace() {
    Clock& clock = Timer::clock();
    double now = clock.nowMs();
    double period = 1000.0 / frameRate_;
    if (!throttled_) {
        // The plan follows the clock while unthrottled, so turning throttling on starts from the
        // last frame.
        nextFrame_ = now;
        return;
    }
    if (nextFrame_ < 0) nextFrame_ = now;
    nextFrame_ += period;
    if (nextFrame_ > now) {
        clock.sleepMs(nextFrame_ - now);
    } else if (now - nextFrame_ > period) {
        nextFrame_ = now;  // far behind: do not rush to catch up
    }
}

void Application::openSound() {
    Mixer& mixer = Mixer::instance();
    // An output that is already open belongs to someone else: ownsSound_ stays false and
    // closeSound() leaves it running.
    if (mixer.backend()) return;
    if (chosenBackend() == Backend::DUMMY) {
        auto manual = std::make_unique<ManualAudioBackend>();
        // The mixer takes ownership in start(), so the address is noted first and kept only if the
        // start succeeds.
        ManualAudioBackend* observed = manual.get();
        if (mixer.start(std::move(manual))) manualAudio_ = observed;
    } else if (!mixer.start(std::make_unique<SdlAudioBackend>())) {
        rt::trace("No sound output could be opened; the game runs silent",
                  rt::PosInfos{"Application", __LINE__, "lime.app.Application", "exec"});
    }
    ownsSound_ = true;
}

void Application::closeSound() {
    if (!ownsSound_) return;
    Mixer::instance().shutdown();
    manualAudio_ = nullptr;
    ownsSound_ = false;
}

int Application::exec() {
    openSound();
    while (frame()) {
    }
    SharedObject::flushAll();
    closeSound();
    return exitCode_;
}

static const bool registered = rt::ClassBuilder<Application>("lime.app.Application")
                                   .noConstructor()
                                   .method<&Application::exec>("exec")
                                   .method<&Application::exit>("exit")
                                   .method<&Application::frameRate>("get_frameRate")
                                   .done();

}  // namespace fw
