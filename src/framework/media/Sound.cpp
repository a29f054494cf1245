/*
 * Creates sounds from decoded samples or a Vorbis file and starts their playbacks. A sound keeps
 * either a shared buffer or a path, and play() picks the matching source, hands it to the mixer as
 * a voice and ties that voice to a new channel.
 */
#include "framework/media/Sound.h"

#include "framework/media/BufferSource.h"
#include "framework/media/Mixer.h"
#include "framework/media/VorbisStream.h"
#include "runtime/ClassBuilder.h"

#include <cmath>

namespace fw {

SoundPtr Sound::load(const std::string& path) {
    auto buffer = VorbisStream::decodeWhole(path);
    return buffer ? fromPcm(std::move(buffer)) : nullptr;
}

SoundPtr Sound::stream(const std::string& path) {
    // The probe supplies rate and length and is then dropped. An unknown length of -1 is stored as
    // 0, so get_length() reports 0.
    auto probe = VorbisStream::open(path);
    if (!probe) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->streamPath_ = path;
    sound->rate_ = probe->rate();
    sound->frames_ = std::max<std::int64_t>(0, probe->lengthFrames());
    sound->closed_ = false;
    return sound;
}

SoundPtr Sound::fromPcm(std::shared_ptr<const PcmBuffer> buffer) {
    if (!buffer) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->rate_ = buffer->rate();
    sound->frames_ = buffer->frames();
    sound->buffer_ = std::move(buffer);
    sound->closed_ = false;
    return sound;
}

SoundChannelPtr Sound::play(double startTime, int loops, const SoundTransformPtr& transform) {
    if (closed_) return nullptr;
    std::unique_ptr<SampleSource> source;
    if (buffer_) {
        source = std::make_unique<BufferSource>(buffer_);
    } else {
        source = VorbisStream::open(streamPath_);
        if (!source) return nullptr;
    }
    // The channel must exist before the voice, which refers back to it. Even a voice that is over
    // at once is reported later by deliverPending(), after attach() has run.
    auto channel = std::make_shared<SoundChannel>(transform);
    auto voice = Mixer::instance().startVoice(std::move(source), startTime, loops, channel->volume(), channel->pan(), channel);
    channel->attach(std::move(voice));
    return channel;
}

// Multiplying first keeps the fraction of a second: 66150 frames at 44100 give 1500.
int Sound::get_length() const { return static_cast<int>(frames_ * 1000 / std::max(1, rate_)); }

void Sound::close() {
    closed_ = true;
    buffer_.reset();
}

static const bool registered = rt::ClassBuilder<Sound>("openfl.media.Sound")
                                   .method<&Sound::play>("play")
                                   .method<&Sound::get_length>("get_length")
                                   .method<&Sound::close>("close")
                                   .done();

}  // namespace fw
