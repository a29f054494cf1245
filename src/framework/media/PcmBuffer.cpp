/*
 * Stores interleaved samples and counts their frames, converting from floats where needed.
 */
#include "framework/media/PcmBuffer.h"

#include <algorithm>
#include <cmath>

namespace fw {

PcmBuffer::PcmBuffer(int channels, int rate, std::vector<std::int16_t> samples)
    : channels_(std::max(1, channels)), rate_(std::max(1, rate)), samples_(std::move(samples)) {
    // Division drops an incomplete last frame: 5 stereo samples make 2 frames.
    frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

std::shared_ptr<const PcmBuffer> PcmBuffer::fromFloat(int channels, int rate, const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float v = std::clamp(samples[i], -1.0f, 1.0f);
        // 1.0 scales to 32768, one more than 16 bits hold, so it is capped at 32767.
        pcm[i] = static_cast<std::int16_t>(std::lround(std::min(v * 32768.0f, 32767.0f)));
    }
    return std::make_shared<const PcmBuffer>(channels, rate, std::move(pcm));
}

}  // namespace fw
