#pragma once
// An output with no device: mixed frames are taken by calling pull(), so
// a test decides exactly how much audio time passes.

#include "framework/media/AudioBackend.h"

#include <vector>

namespace fw {

class ManualAudioBackend final : public AudioBackend {
public:
    explicit ManualAudioBackend(int rate = 44100) : rate_(rate) {}

    bool open(Mixer& mixer) override;
    void close() override { mixer_ = nullptr; }
    int rate() const override { return rate_; }

    // Mixes `frames` stereo frames (left, right interleaved); silence when
    // the back end is not open.
    std::vector<float> pull(int frames);

private:
    int rate_;
    Mixer* mixer_ = nullptr;
};

}  // namespace fw
