#pragma once
// A sound decoded whole: 16-bit samples, channels interleaved. Shared
// read-only between a sound and every voice that plays it, so closing the
// sound never pulls data from under a voice still mixing it.

#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

class PcmBuffer {
public:
    PcmBuffer(int channels, int rate, std::vector<std::int16_t> samples);

    // From samples in [-1, 1] (clamped), for sounds made in code.
    static std::shared_ptr<const PcmBuffer> fromFloat(int channels, int rate, const std::vector<float>& samples);

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    std::int64_t frames() const { return frames_; }
    const std::int16_t* data() const { return samples_.data(); }

private:
    int channels_;
    int rate_;
    std::int64_t frames_;
    std::vector<std::int16_t> samples_;
};

}  // namespace fw
