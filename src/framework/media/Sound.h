#pragma once
// A sound that can be played any number of times at once: either decoded
// whole into memory (effects) or decoded from its file while it plays
// (music; every playback opens the file again).

#include "framework/media/PcmBuffer.h"
#include "framework/media/SoundChannel.h"
#include "framework/media/SoundTransform.h"
#include "runtime/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fw {

class Sound;
using SoundPtr = std::shared_ptr<Sound>;

class Sound : public rt::Object {
public:
    // Each of these is null when the file is missing or no Ogg Vorbis file.
    static SoundPtr load(const std::string& path);
    static SoundPtr stream(const std::string& path);
    static SoundPtr fromPcm(std::shared_ptr<const PcmBuffer> buffer);

    Sound() = default;

    // Starts a playback at `startTime` ms that repeats `loops` more times,
    // each repeat from the beginning. Null only when the sound cannot play
    // (closed, or its stream no longer opens). A start at or beyond the end
    // ends at once, as a natural end.
    SoundChannelPtr play(double startTime = 0.0, int loops = 0, const SoundTransformPtr& transform = nullptr);
    // Milliseconds, truncated.
    int get_length() const;
    // Playbacks already running play on; new ones cannot start.
    void close();
    bool isClosed() const { return closed_; }

private:
    std::shared_ptr<const PcmBuffer> buffer_;
    std::string streamPath_;
    int rate_ = 44100;
    std::int64_t frames_ = 0;
    bool closed_ = true;
};

}  // namespace fw
