/*
 * Controls one playback from the main thread through the voice it shares with the mixer. While a
 * voice is attached, position and gain changes go through the mixer's lock; after a stop or
 * natural end the voice is released and the last position is kept.
 */
#include "framework/media/SoundChannel.h"

#include "framework/events/Event.h"
#include "framework/media/Mixer.h"
#include "framework/media/Voice.h"
#include "runtime/ClassBuilder.h"

namespace fw {

SoundChannel::SoundChannel(const SoundTransformPtr& transform) {
    if (transform) {
        volume_ = transform->volume;
        pan_ = transform->pan;
    }
}

double SoundChannel::get_position() const {
    if (voice_) return Mixer::instance().positionOf(*voice_);
    return frozenPosition_;
}

void SoundChannel::stop() {
    if (!voice_) return;
    // stopVoice() returns the position read under the lock, so it matches the last frame mixed.
    frozenPosition_ = Mixer::instance().stopVoice(voice_);
    voice_.reset();
}

SoundTransformPtr SoundChannel::get_soundTransform() const { return std::make_shared<SoundTransform>(volume_, pan_); }

void SoundChannel::set_soundTransform(const SoundTransformPtr& transform) {
    if (!transform) return;
    volume_ = transform->volume;
    pan_ = transform->pan;
    // Without a voice the values are merely remembered.
    if (voice_) Mixer::instance().setGains(*voice_, volume_, pan_);
}

void SoundChannel::attach(std::shared_ptr<Voice> voice) {
    voice_ = std::move(voice);
    frozenPosition_ = 0.0;
}

void SoundChannel::deliverEnd(const std::shared_ptr<Voice>& voice) {
    // After stop() voice_ is null, so a late end is ignored.
    if (voice != voice_) return;
    frozenPosition_ = voice_->positionMs();
    // Released before the event goes out, so handlers already see the channel as not playing, with
    // its final position.
    voice_.reset();
    dispatchEvent(std::make_shared<Event>(SOUND_COMPLETE));
}

static const bool registered = rt::ClassBuilder<SoundChannel>("openfl.media.SoundChannel", "openfl.events.EventDispatcher")
                                   .method<&SoundChannel::get_position>("get_position")
                                   .method<&SoundChannel::stop>("stop")
                                   .method<&SoundChannel::get_soundTransform>("get_soundTransform")
                                   .method<&SoundChannel::set_soundTransform>("set_soundTransform")
                                   .done();

}  // namespace fw
