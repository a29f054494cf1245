/*
 * Sums the active voices into one stereo buffer and hands finished ones back to their channels.
 * The output thread enters through mix(), while the main thread starts, stops and adjusts voices;
 * one mutex guards the voice list and the playback state inside the voices. Ended voices stay
 * listed until deliverPending() removes them and calls their owners with the mutex released.
 */
#include "framework/media/Mixer.h"

#include "framework/media/SoundChannel.h"
#include "framework/media/Voice.h"

#include <algorithm>

namespace fw {

Mixer& Mixer::instance() {
    static Mixer mixer;
    return mixer;
}

Mixer::~Mixer() { shutdown(); }

bool Mixer::start(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->close();
    backend_.reset();
    // Opened without the mutex, because the backend's thread may already call mix(), which takes
    // it.
    if (!backend || !backend->open(*this)) return false;
    std::lock_guard lock(mutex_);
    backend_ = std::move(backend);
    rate_ = backend_->rate() > 0 ? backend_->rate() : 44100;
    // Voices kept from the previous output must step at the new rate, or their pitch would change.
    for (auto& v : voices_) v->setOutputRate(rate_);
    return true;
}

void Mixer::shutdown() {
    // Closed before locking: close() waits out mix calls, and a running one may need the mutex.
    if (backend_) backend_->close();
    std::vector<std::shared_ptr<Voice>> dropped;
    {
        std::lock_guard lock(mutex_);
        backend_.reset();
        dropped.swap(voices_);
    }
    for (auto& v : dropped) v->stopped = true;
}

int Mixer::outputRate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}

void Mixer::mix(float* out, int frames) {
    // Voices add to the buffer, so it has to start silent.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        if (v->ended()) continue;
        if (!v->mixInto(out, frames)) v->markEnded(nextEnd_++);
    }
    // Clamped after summing: two voices at 0.8 make 1.6, which is cut to 1.
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::shared_ptr<Voice> Mixer::startVoice(std::unique_ptr<SampleSource> source, double startMs, int loops, double volume, double pan,
                                         std::weak_ptr<SoundChannel> owner) {
    auto voice = std::make_shared<Voice>(std::move(source), startMs, loops);
    voice->owner = std::move(owner);
    voice->setGains(volume, pan);
    std::lock_guard lock(mutex_);
    voice->setOutputRate(rate_);
    // A start past the end is over before it plays; it is delivered like
    // any other end.
    if (voice->ended()) voice->markEnded(nextEnd_++);
    voices_.push_back(voice);
    return voice;
}

double Mixer::stopVoice(const std::shared_ptr<Voice>& voice) {
    // Also reaches a voice that deliverPending() has already taken off the list, so its end is not
    // reported.
    voice->stopped = true;
    std::lock_guard lock(mutex_);
    auto it = std::find(voices_.begin(), voices_.end(), voice);
    if (it != voices_.end()) voices_.erase(it);
    return voice->positionMs();
}

double Mixer::positionOf(const Voice& voice) const {
    std::lock_guard lock(mutex_);
    return voice.positionMs();
}

void Mixer::setGains(Voice& voice, double volume, double pan) {
    std::lock_guard lock(mutex_);
    voice.setGains(volume, pan);
}

void Mixer::deliverPending() {
    std::vector<std::shared_ptr<Voice>> ended;
    {
        std::lock_guard lock(mutex_);
        // Ended voices leave the list under the lock, but handlers run after it is released, since
        // they may start or stop voices and the mutex is not recursive.
        auto split = std::stable_partition(voices_.begin(), voices_.end(), [](const auto& v) { return !v->ended(); });
        ended.assign(split, voices_.end());
        voices_.erase(split, voices_.end());
    }
    std::sort(ended.begin(), ended.end(), [](const auto& a, const auto& b) { return a->endSequence() < b->endSequence(); });
    for (auto& v : ended) {
        // A handler earlier in this loop may have stopped this one.
        if (v->stopped) continue;
        v->stopped = true;
        // The voice holds its owner weakly, so a channel nobody kept is simply not told.
        if (auto channel = v->owner.lock()) channel->deliverEnd(v);
    }
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

}  // namespace fw
