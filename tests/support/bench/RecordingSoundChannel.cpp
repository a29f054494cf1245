/*
 * Puts a record in the log for a request and then hands the same request to the engine's channel,
 * so playback goes on as usual. The record is made first, which lets it describe the channel as
 * the request found it, before the base class changes the current clip or sound.
 */
#include "support/bench/RecordingSoundChannel.h"

#include "com/tessary/models/Sound.h"

namespace testsupport {

using com::tessary::models::Sound;

RecordingSoundChannel::RecordingSoundChannel(std::weak_ptr<com::tessary::Engine> engine, int channelNum, std::shared_ptr<BenchLog> log,
                                             std::shared_ptr<BenchWatcher> clock)
    : SoundChannel(std::move(engine), channelNum), log_(std::move(log)), clock_(std::move(clock)) {}

void RecordingSoundChannel::add(const std::string& action, const std::shared_ptr<Sound>& clip, double seconds, const rt::Dynamic& value) {
    BenchRecord r = clock_->record("sound", action);
    r.channel = channelNum;
    // Requests other than play and loop pass no clip, so they are credited to the channel's
    // current one. If there is none either, id stays -1 and the name empty.
    const auto& sound = clip ? clip : currentClip;
    if (sound) {
        r.id = sound->ID;
        r.name = sound->name;
    }
    r.seconds = seconds;
    r.value = value;
    log_->add(std::move(r));
}

std::shared_ptr<fw::SoundChannel> RecordingSoundChannel::playSound(const std::shared_ptr<Sound>& clip) {
    add("play", clip);
    return SoundChannel::playSound(clip);
}

std::shared_ptr<fw::SoundChannel> RecordingSoundChannel::loopSound(const std::shared_ptr<Sound>& clip) {
    add("loop", clip);
    return SoundChannel::loopSound(clip);
}

void RecordingSoundChannel::stopSound() {
    // Stopping every channel stops idle ones too; only what plays counts.
    if (currentSound) add("stop");
    SoundChannel::stopSound();
}

void RecordingSoundChannel::setPause(bool pause) {
    add(pause ? "pause" : "resume");
    SoundChannel::setPause(pause);
}

void RecordingSoundChannel::setVolume(double v) {
    // The zero only fills the seconds parameter; the volume travels as the record's value.
    add("volume", nullptr, 0, v);
    SoundChannel::setVolume(v);
}

void RecordingSoundChannel::fadeInSound(double time) {
    add("fade in", nullptr, time);
    SoundChannel::fadeInSound(time);
}

void RecordingSoundChannel::fadeOutSound(double time) {
    add("fade out", nullptr, time);
    SoundChannel::fadeOutSound(time);
}

void RecordingSoundChannel::fadeSound(double time, double endVolume) {
    // The one fade that records both a duration and a target volume.
    add("fade", nullptr, time, endVolume);
    SoundChannel::fadeSound(time, endVolume);
}

}  // namespace testsupport
