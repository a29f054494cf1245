/*
 * Plays one sound at a time for a numbered engine channel, with pause, volume and fades. A start
 * stops the sound before it, asks the clip for a new playback and attaches the channel's single
 * transform, which volume changes and fades then work on. The end of a playback comes back as an
 * event: `stopped` reports it to the engine, while `looped` starts a resumed loop again from the
 * top. Handlers and fade callbacks hold the channel weakly, so they do not keep it alive.
 */
#include "com/tessary/models/SoundChannel.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Sound.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "framework/media/SoundTransform.h"
#include "framework/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertWeak.h"
#include "runtime/Function.h"

namespace com::tessary::models {

namespace {
const std::string& completeEvent() { return fw::SoundChannel::SOUND_COMPLETE; }
}  // namespace

// The engine is held weakly, so a channel does not keep it alive. The transform is made once and
// kept, because stopFade finds a running tween by this very object.
SoundChannel::SoundChannel(std::weak_ptr<Engine> engine, int channelNum)
    : channelNum(channelNum), engine(std::move(engine)), transform(std::make_shared<fw::SoundTransform>()) {}

// The engine must already be owned by a shared pointer; otherwise the lock gives null and the
// channel has no engine to report to.
std::shared_ptr<SoundChannel> SoundChannel::make(Engine& engine, int channelNum) {
    return std::make_shared<SoundChannel>(std::static_pointer_cast<Engine>(engine.weak_from_this().lock()), channelNum);
}

std::shared_ptr<fw::SoundChannel> SoundChannel::playSound(const std::shared_ptr<Sound>& clip) {
    // A fade left running would go on driving the new sound's volume.
    stopFade();
    return start(clip, false);
}

std::shared_ptr<fw::SoundChannel> SoundChannel::loopSound(const std::shared_ptr<Sound>& clip) {
    stopFade();
    return start(clip, true);
}

// Common path of playSound, loopSound and `looped`. It leaves a running fade alone, so the first
// two stop the fade themselves before calling it.
std::shared_ptr<fw::SoundChannel> SoundChannel::start(const std::shared_ptr<Sound>& clip, bool loop) {
    if (currentSound) {
        currentSound->stop();
        paused = false;
    }
    if (clip) {
        clip->volume = volume * masterVolume;
        currentClip = clip;
        currentSound = loop ? clip->loop(channelNum) : clip->play(channelNum);
        // The clip had no sound to play, so the channel is left with neither a clip nor a current
        // sound.
        if (!currentSound) {
            currentClip = nullptr;
            return nullptr;
        }
        // The channel's own volume is scaled by the master volume: 0.5 under a master of 0.8 plays
        // at 0.4. This also overwrites whatever level an earlier fade left in the transform.
        transform->volume = volume * masterVolume;
        currentSound->set_soundTransform(transform);
        // A loop gets this handler too, since its repeats are done by the playback itself and the
        // event comes only after the last of them.
        currentSound->addEventListener(completeEvent(), stoppedHandler());
    }
    position = 0;
    // Read after the start, because music gets its src only while play or loop runs.
    // Sound::stopInstances compares against this value.
    if (clip) currentSource = clip->src;
    looping = loop;
    return currentSound;
}

// Clears the current sound and source, so later calls to setPause and the fades return at once.
// The clip, the volume and the looping flag are kept.
void SoundChannel::stopSound() {
    if (!currentSound) return;
    stopFade();
    currentSound->stop();
    position = 0;
    currentSource = nullptr;
    currentSound = nullptr;
    paused = false;
}

void SoundChannel::setPause(bool pause) {
    if (!currentSound) return;
    if (pause) {
        // This handler is attached only when a looping sound is resumed, so here it matters from
        // the second pause of a loop onwards.
        currentSound->removeEventListener(completeEvent(), loopedHandler());
        // Taken before the stop, while the playback is still running; the resume starts from this
        // value.
        position = currentSound->get_position();
        currentSound->stop();
        paused = true;
        return;
    }
    // Resuming needs a sound that was really paused, so a second resume in a row does nothing.
    if (!currentSource || !paused || !currentClip) return;
    // The rest of the sound, once; `looped` starts the whole loop again.
    currentSound = currentClip->play(channelNum, position);
    paused = false;
    // A stream that no longer opens leaves the channel free.
    if (!currentSound) return;
    currentSound->set_soundTransform(transform);
    // A loop paused at 3 seconds of 10 plays its last 7 seconds once, then `looped` starts it from
    // 0. Any other sound ends in `stopped`, as after a normal start.
    currentSound->addEventListener(completeEvent(), looping ? loopedHandler() : stoppedHandler());
}

// The value is stored even when nothing plays, and the next start picks it up.
void SoundChannel::setVolume(double v) {
    volume = v;
    if (!currentSound) return;
    transform->volume = masterVolume * volume;
    currentSound->set_soundTransform(transform);
}

void SoundChannel::fadeInSound(double time) { fadeTo(time, 1.0); }

void SoundChannel::fadeOutSound(double time) { fadeTo(time, 0.0); }

void SoundChannel::fadeSound(double time, double endVolume) { fadeTo(time, endVolume); }

// The tween moves the volume of the transform only. The channel's `volume` field stays as it was,
// so the next start or setVolume goes back to volume times masterVolume.
void SoundChannel::fadeTo(double time, double endVolume) {
    if (!currentSound) return;
    fw::TweenOptions options;
    // Weak, so that a running tween does not keep the channel alive.
    std::weak_ptr<SoundChannel> weak = std::static_pointer_cast<SoundChannel>(self());
    options.onUpdate = rt::Dynamic(rt::makeClosure("onUpdate", 0, [weak](std::vector<rt::Dynamic>&) {
        if (auto channel = weak.lock()) channel->onUpdate();
        return rt::Dynamic();
    }));
    fw::Actuate::tween(transform, time, fw::TweenProperties{{"volume", endVolume}}, options);
}

void SoundChannel::stopFade() { fw::Actuate::stop(transform); }

// The tween changes the transform object alone, so each step hands it to the playing sound again.
void SoundChannel::onUpdate() {
    if (currentSound) currentSound->set_soundTransform(transform);
}

// The listener is removed first, so one playback reports its end once. The engine learns which
// channel has finished by its number and may already be gone, hence the lock.
void SoundChannel::stopped(const rt::Dynamic&) {
    if (currentSound) currentSound->removeEventListener(completeEvent(), stoppedHandler());
    if (auto e = engine.lock()) e->soundFinished(channelNum);
}

void SoundChannel::looped(const rt::Dynamic&) {
    if (currentSound) currentSound->removeEventListener(completeEvent(), loopedHandler());
    // The loop goes on under a running fade.
    start(currentClip, true);
}

// Only the shared values are reset. A sound already playing keeps its level until its channel's
// next start or setVolume.
void SoundChannel::resetStatics() {
    muted = false;
    masterVolume = 1.0;
}

namespace {
using Handler = void (SoundChannel::*)(const rt::Dynamic&);

// The channel stores the function made here, so capturing the channel strongly would form a cycle
// and neither would be freed. An event sent without arguments reaches the handler as a null value.
rt::FunctionPtr weakHandler(const std::shared_ptr<SoundChannel>& channel, const char* name, Handler handler) {
    std::weak_ptr<SoundChannel> weak = channel;
    return rt::makeClosure(name, 1, [weak, handler](std::vector<rt::Dynamic>& args) {
        if (auto c = weak.lock()) ((*c).*handler)(args.empty() ? rt::Dynamic() : args[0]);
        return rt::Dynamic();
    });
}
}  // namespace

// Made once and then reused, so that removeEventListener is given the same function object that
// addEventListener received; a new closure for each call would not be that object.
const rt::FunctionPtr& SoundChannel::stoppedHandler() {
    if (!stoppedHandler_) stoppedHandler_ = weakHandler(std::static_pointer_cast<SoundChannel>(self()), "stopped", &SoundChannel::stopped);
    return stoppedHandler_;
}

const rt::FunctionPtr& SoundChannel::loopedHandler() {
    if (!loopedHandler_) loopedHandler_ = weakHandler(std::static_pointer_cast<SoundChannel>(self()), "looped", &SoundChannel::looped);
    return loopedHandler_;
}

namespace {
using C = SoundChannel;
// The registered names are plain strings, so renaming a member in C++ does not change the name it
// is registered under.
const bool registered = rt::ClassBuilder<C>("com.tessary.models.SoundChannel")
                            .constructor<std::weak_ptr<Engine>, int>()
                            .field<&C::currentSource>("currentSource")
                            .field<&C::currentSound>("currentSound")
                            .field<&C::currentClip>("currentClip")
                            .field<&C::volume>("volume")
                            .field<&C::channelNum>("channelNum")
                            .field<&C::looping>("looping")
                            .field<&C::paused>("paused")
                            .field<&C::position>("position")
                            .field<&C::engine>("engine")
                            .field<&C::transform>("transform")
                            .method<&C::playSound>("playSound")
                            .method<&C::loopSound>("loopSound")
                            .method<&C::stopSound>("stopSound")
                            .method<&C::setPause>("setPause")
                            .method<&C::setVolume>("setVolume")
                            .method<&C::fadeInSound>("fadeInSound")
                            .method<&C::fadeOutSound>("fadeOutSound")
                            .method<&C::fadeSound>("fadeSound")
                            .method<&C::onUpdate>("onUpdate")
                            .method<&C::stopped>("stopped")
                            .method<&C::looped>("looped")
                            .staticField<&C::masterVolume>("masterVolume")
                            .staticField<&C::muted>("muted")
                            .staticMethod<&C::resetStatics>("resetStatics")
                            .done();
}

}  // namespace com::tessary::models
