/*
 * Adapts a shared PcmBuffer to the SampleSource interface, with a read position per source so that
 * several playbacks can share one buffer.
 */
#pragma once
// Reads a sound decoded whole.

#include "framework/media/PcmBuffer.h"
#include "framework/media/SampleSource.h"

#include <memory>

namespace fw {

class BufferSource final : public SampleSource {
public:
    explicit BufferSource(std::shared_ptr<const PcmBuffer> buffer) : buffer_(std::move(buffer)) {}

    int channels() const override { return buffer_->channels(); }
    int rate() const override { return buffer_->rate(); }
    std::int64_t lengthFrames() const override { return buffer_->frames(); }
    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;

private:
    // Must not be null, since the methods dereference it unchecked.
    std::shared_ptr<const PcmBuffer> buffer_;
    std::int64_t next_ = 0;
};

}  // namespace fw
