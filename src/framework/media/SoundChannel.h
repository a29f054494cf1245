#pragma once
// One playback of a sound. Sends "soundComplete" when it ends by itself
// after its last repeat, on the main thread during Mixer::deliverPending();
// never after stop().

#include "framework/events/EventDispatcher.h"
#include "framework/media/SoundTransform.h"

#include <memory>
#include <string>

namespace fw {

class Voice;
class SoundChannel;
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

class SoundChannel : public EventDispatcher {
public:
    inline static const std::string SOUND_COMPLETE = "soundComplete";

    // Made by Sound::play; the transform is copied.
    explicit SoundChannel(const SoundTransformPtr& transform = nullptr);

    // Milliseconds into the sound: the start time plus what has been
    // played of the current pass. Frozen once stopped or ended.
    double get_position() const;
    void stop();
    // A copy: change it and set it back to be heard.
    SoundTransformPtr get_soundTransform() const;
    void set_soundTransform(const SoundTransformPtr& transform);

    bool isPlaying() const { return voice_ != nullptr; }
    double volume() const { return volume_; }
    double pan() const { return pan_; }

    // Called by Sound::play and by the mixer's delivery.
    void attach(std::shared_ptr<Voice> voice);
    void deliverEnd(const std::shared_ptr<Voice>& voice);

private:
    std::shared_ptr<Voice> voice_;
    double frozenPosition_ = 0.0;
    double volume_ = 1.0;
    double pan_ = 0.0;
};

}  // namespace fw
