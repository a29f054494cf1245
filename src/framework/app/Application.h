#pragma once
// The application: makes its windows from the configuration, runs the frame
// loop and ends with an exit code.
//
// One frame: platform events (focus, size, input) are sent on in arrival
// order; work handed over by other threads runs; the preloader takes its
// step; sounds that ended are reported; "enterFrame" goes to every listening
// object; the renderer draws and the buffers swap; then the loop waits so as
// to hold the frame rate.

#include "framework/app/Signal.h"
#include "framework/app/Window.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"

#include "runtime/Record.h"

#include <functional>
#include <memory>
#include <vector>

namespace fw {

class ManualAudioBackend;
class Preloader;

class Application final : public rt::Object {
public:
    using BackendFactory = std::function<WindowBackendPtr()>;
    using Renderer = std::function<void(Window& window)>;

    Application();
    ~Application() override;

    // The application whose loop runs (or was made last); null before.
    static Application* current();
    // What new windows are made on (SDL unless replaced; tests give a dummy).
    static void setBackendFactory(BackendFactory factory);
    // The machine side a run is made on: SDL, or the dummy back end, which
    // needs no display and draws nothing (its windows have no GL context).
    enum class Backend { SDL, DUMMY };
    static void useBackend(Backend backend);

    // Opens one window per entry of config.windows (the GL context exists
    // when this returns), each covered by a stage; the frame rate is
    // config.fps. The first stage holds the root container (Lib.current).
    void create(const rt::RecordPtr& config);
    StagePtr stage() const { return stages_.empty() ? nullptr : stages_.front(); }
    const rt::RecordPtr& config() const { return config_; }
    const std::vector<WindowPtr>& windows() const { return windows_; }
    WindowPtr window() const { return windows_.empty() ? nullptr : windows_.front(); }

    void setPreloader(std::shared_ptr<Preloader> preloader);
    const std::shared_ptr<Preloader>& preloader() const { return preloader_; }
    // Replaces the drawing of each window's stage (by default the display
    // tree is drawn through GL when the window has a context).
    void setRenderer(Renderer renderer) { renderer_ = std::move(renderer); }

    // Shows the preloader's display on top of the first stage while it loads.
    // Opens the sound output of the chosen back end unless one is open
    // already (a test's own); on the dummy back end each frame mixes one
    // frame's worth of audio, so sounds end in frame time. Runs frames until the application exits; returns the exit code. A
    // normal end writes every stored object opened in the run.
    int exec();
    // One frame; false once an exit has been asked for.
    bool frame();
    // Raises onExit with the code; unless a listener cancels it, the loop
    // ends after the current frame with that code.
    void exit(int code);
    // Ends the process at once: no clean-up, nothing written.
    [[noreturn]] static void exitImmediately(int code);

    // (code)
    Signal onExit;

    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps > 0 ? fps : 60; }
    // Exit with 0 after this many frames (0: no limit).
    void setFrameLimit(int frames) { frameLimit_ = frames; }
    // Without throttling frames run back to back.
    void setThrottled(bool on) { throttled_ = on; }
    int framesRun() const { return frames_; }
    bool exiting() const { return exiting_; }

private:
    void pace();
    void openSound();
    void closeSound();
    struct Drawing;

    rt::RecordPtr config_;
    std::vector<WindowPtr> windows_;
    std::vector<StagePtr> stages_;
    std::shared_ptr<Preloader> preloader_;
    Renderer renderer_;
    std::unique_ptr<Drawing> drawing_;
    double frameRate_ = 60;
    int frameLimit_ = 0;
    bool throttled_ = true;
    int frames_ = 0;
    bool exiting_ = false;
    int exitCode_ = 0;
    double nextFrame_ = -1;
    bool ownsSound_ = false;
    // Observes the dummy output the mixer owns, pulled once per frame.
    ManualAudioBackend* manualAudio_ = nullptr;
};

}  // namespace fw
