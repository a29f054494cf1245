#pragma once
// Where a voice reads its samples from: a buffer decoded whole or a file
// decoded while it plays. Read only by the mixer, on the audio thread.

#include <cstdint>

namespace fw {

class SampleSource {
public:
    virtual ~SampleSource() = default;

    virtual int channels() const = 0;
    virtual int rate() const = 0;
    // Frames in one pass through the sound; -1 when the source cannot tell.
    virtual std::int64_t lengthFrames() const = 0;
    // Reads up to `frames` frames, channels interleaved, as floats in
    // [-1, 1]; fewer (down to 0) at the end.
    virtual int read(float* out, int frames) = 0;
    // The next read starts at this frame; false when it cannot get there.
    virtual bool seek(std::int64_t frame) = 0;
};

}  // namespace fw
