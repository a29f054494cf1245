#pragma once
// Mixes every playing voice into the stereo output. The output's thread
// pulls frames through mix(); everything else runs on the main thread.
// A voice that ends by itself is only marked; its owner hears of it on the
// main thread when the application calls deliverPending() in a frame's
// event phase, unless it was stopped in between.

#include "framework/media/AudioBackend.h"
#include "framework/media/SampleSource.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

class SoundChannel;
class Voice;

class Mixer {
public:
    static Mixer& instance();

    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Replaces the output. False when it did not open: the mixer then runs
    // with no output, voices stand still and the game goes on silent.
    bool start(std::unique_ptr<AudioBackend> backend);
    // Closes the output and drops every voice and every pending end.
    void shutdown();
    int outputRate() const;
    AudioBackend* backend() const { return backend_.get(); }

    // Output thread: writes `frames` stereo frames, clamped to [-1, 1].
    void mix(float* out, int frames);

    // Voices have no limit; every start plays.
    std::shared_ptr<Voice> startVoice(std::unique_ptr<SampleSource> source, double startMs, int loops, double volume, double pan,
                                      std::weak_ptr<SoundChannel> owner);
    // Takes the voice out of the mix at once; returns its position in ms.
    double stopVoice(const std::shared_ptr<Voice>& voice);
    double positionOf(const Voice& voice) const;
    void setGains(Voice& voice, double volume, double pan);

    // Tells the owners of voices that ended by themselves, in the order
    // they ended.
    void deliverPending();
    // Voices in the mix, ended ones not yet delivered included.
    int voiceCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::unique_ptr<AudioBackend> backend_;
    int rate_ = 44100;
    std::uint64_t nextEnd_ = 1;
};

}  // namespace fw
