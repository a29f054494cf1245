#pragma once
// Sound for engine tests on the framework's manual audio back end: the
// mixer runs only as far as a test pulls it, so positions, ends and volumes
// are exact. Gives a started engine its 32 real channels and makes clips
// of plain samples.

#include <memory>
#include <string>

namespace fw {
class ManualAudioBackend;
}

namespace com::tessary {
class Engine;
}

namespace com::tessary::models {
class Sound;
}

namespace testsupport {

class EngineHarness;

class ManualSound {
public:
    static constexpr int RATE = 44100;

    // Starts the mixer on a manual back end; false when it would not start.
    bool start();
    // Stops the mixer and resets the channels' statics.
    void stop();
    // Replaces the engine's channel slots with real channels.
    static void giveChannels(com::tessary::Engine& engine);
    // Starts the mixer, then the harness's engine on the real tweens with
    // real channels; with `linkScripts` the scripts' statics see it. False
    // when the mixer would not start (the engine is not started then).
    bool startEngine(EngineHarness& harness, bool linkScripts = false);
    // Stops the mixer and the tweens, and unlinks the scripts' engine.
    void stopEngine();
    // Plays `ms` of audio, then hands the ends over as a frame would.
    void listen(double ms);
    // Pulls `frames` samples without handing the ends over.
    void pull(int frames);

    // Engine time in frames of 100 ms, and one step more: the tween clock
    // is engine milliseconds in seconds, so a span like 2.0 to 3.8 comes
    // out a hair short and a fade lands one step late.
    static void waitForFade(EngineHarness& harness, double ms);

    // A sound resource holding `seconds` of a constant tone.
    static std::shared_ptr<com::tessary::models::Sound> clip(int id, const std::string& name, double seconds);

private:
    fw::ManualAudioBackend* out_ = nullptr;
};

}  // namespace testsupport
