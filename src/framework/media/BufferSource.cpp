/*
 * Serves interleaved 16-bit samples as floats from a position that reads advance and seeks
 * replace.
 */
#include "framework/media/BufferSource.h"

#include <algorithm>

namespace fw {

int BufferSource::read(float* out, int frames) {
    const std::int64_t left = buffer_->frames() - next_;
    // At the end this is 0, which tells the caller that nothing is left.
    const int n = static_cast<int>(std::clamp<std::int64_t>(left, 0, frames));
    const int ch = buffer_->channels();
    const std::int16_t* src = buffer_->data() + next_ * ch;
    for (int i = 0; i < n * ch; ++i) out[i] = static_cast<float>(src[i]) / 32768.0f;
    next_ += n;
    return n;
}

bool BufferSource::seek(std::int64_t frame) {
    if (frame < 0 || frame > buffer_->frames()) return false;
    next_ = frame;
    return true;
}

}  // namespace fw
