#pragma once
// One playback inside the mixer: a source read from a start frame, resampled
// to the output rate, repeated `loops` more times from frame 0, with its own
// left and right gains. Everything but `owner` is guarded by the mixer's lock.

#include "framework/media/SampleSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

class SoundChannel;

class Voice {
public:
    // startMs is the requested start; positions of the first pass count
    // from it exactly, whatever frame it rounded to.
    Voice(std::unique_ptr<SampleSource> source, double startMs, int loops);

    // Adds `frames` stereo frames into `out`; false once the voice has
    // played its last pass (the rest of `out` is left as it was).
    bool mixInto(float* out, int frames);

    void setOutputRate(int outputRate);
    void setGains(double volume, double pan);

    // Milliseconds into the current pass; the end of the sound once over.
    double positionMs() const;
    bool ended() const { return ended_; }
    void markEnded(std::uint64_t sequence);
    std::uint64_t endSequence() const { return endSequence_; }

    // Main thread only.
    std::weak_ptr<SoundChannel> owner;
    bool stopped = false;

private:
    // Frame `index` of the current pass, or null past the source's end.
    const float* frameAt(std::int64_t index);
    bool nextPass();

    std::unique_ptr<SampleSource> source_;
    int channels_;
    int rate_;
    std::int64_t total_;
    double cursor_;
    double startMs_;
    double startCursor_;
    bool firstPass_ = true;
    double step_ = 1.0;
    int loopsLeft_;
    float gainL_ = 1.0f;
    float gainR_ = 1.0f;
    bool ended_ = false;
    std::uint64_t endSequence_ = 0;

    std::vector<float> window_;
    std::int64_t windowStart_;
    int windowFrames_ = 0;
};

}  // namespace fw
