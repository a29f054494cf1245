#pragma once
// The sound device through SDL: float stereo pulled by SDL's audio thread.
// When no device opens, SDL's "dummy" driver is tried, which consumes audio
// in real time without a sound card, so the game runs the same way.

#include "framework/media/AudioBackend.h"

#include <cstdint>

namespace fw {

class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(int rate = 44100, int bufferFrames = 1024) : wantedRate_(rate), bufferFrames_(bufferFrames) {}
    ~SdlAudioBackend() override { close(); }
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool open(Mixer& mixer) override;
    void close() override;
    int rate() const override { return rate_; }

private:
    bool initSubsystem();
    bool openDevice(Mixer& mixer);
    static void callback(void* user, std::uint8_t* stream, int length);

    int wantedRate_;
    int bufferFrames_;
    int rate_ = 0;
    std::uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace fw
