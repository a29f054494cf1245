#pragma once
// One of the engine's 32 sound channels: plays one sound at a time, once or
// looping, and owns that playback's volume, pause state and fades. A channel
// is free exactly while `currentSound` is null; a paused one stays busy.
// What scripts ask of a channel is virtual, so a test can record it.

#include "runtime/Object.h"

#include <memory>

namespace fw {
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace fw

namespace com::tessary {
class Engine;
}

namespace com::tessary::models {

class Sound;

class SoundChannel : public rt::Object {
public:
    SoundChannel(std::weak_ptr<Engine> engine, int channelNum);
    // The engine's channel factory.
    static std::shared_ptr<SoundChannel> make(Engine& engine, int channelNum);

    // Stop what plays (the stopped playback stays in `currentSound` until a
    // start replaces it) and start `clip`; null when it did not start.
    virtual std::shared_ptr<fw::SoundChannel> playSound(const std::shared_ptr<Sound>& clip);
    virtual std::shared_ptr<fw::SoundChannel> loopSound(const std::shared_ptr<Sound>& clip);
    // Frees the channel; no end is reported for the stopped sound.
    virtual void stopSound();
    // Resuming plays the rest once from where it paused; a looping sound
    // then loops from the start again.
    virtual void setPause(bool pause);
    virtual void setVolume(double volume);
    // Tweens of the playback's output volume over `time` seconds; they
    // leave `volume` alone and ignore `masterVolume`.
    virtual void fadeInSound(double time);
    virtual void fadeOutSound(double time);
    virtual void fadeSound(double time, double endVolume);
    // Applies `transform` to the playback (each step of a fade).
    void onUpdate();
    // "soundComplete" of a playback started once, and of the remainder of
    // a paused looping sound.
    void stopped(const rt::Dynamic& event);
    void looped(const rt::Dynamic& event);

    static void resetStatics();

    std::shared_ptr<fw::Sound> currentSource;
    std::shared_ptr<fw::SoundChannel> currentSound;
    std::shared_ptr<Sound> currentClip;
    double volume = 1.0;
    int channelNum = 0;
    bool looping = false;
    bool paused = false;
    // Milliseconds, remembered at pause.
    double position = 0;
    std::weak_ptr<Engine> engine;
    std::shared_ptr<fw::SoundTransform> transform;

    // Factor on every channel's volume when a sound starts or a volume is set.
    static inline double masterVolume = 1.0;
    // Kept for scripts; nothing reads it.
    static inline bool muted = false;

private:
    std::shared_ptr<fw::SoundChannel> start(const std::shared_ptr<Sound>& clip, bool loop);
    void fadeTo(double time, double endVolume);
    void stopFade();
    // The completion handlers, made once so they can be taken off again;
    // they hold the channel weakly, as a playback may outlive it.
    const rt::FunctionPtr& stoppedHandler();
    const rt::FunctionPtr& loopedHandler();

    rt::FunctionPtr stoppedHandler_;
    rt::FunctionPtr loopedHandler_;
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace com::tessary::models
