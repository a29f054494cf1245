/*
 * Plays, loops, pauses, fades and measures sounds on the running engine's fixed set of channels.
 * Calls without a channel number search for the first free one, calls with a number go through
 * namedChannel, and calls for all sounds go through eachChannel. These paths meet in channelAt,
 * which checks the range and yields null for an unusable slot, so callers need only a null test.
 * The work itself is done by the models' SoundChannel. State lives in the engine's channels and in
 * the static SoundChannel::masterVolume; nothing is kept here.
 */
#include "com/tessary/behavior/ScriptSound.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/SoundChannel.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace com::tessary::behavior {

using models::SoundChannel;
using models::SoundChannelPtr;

namespace {

constexpr const char* kClass = "com.tessary.behavior.Script";

// The helpers below serve several script functions, so the method name is passed in and the trace
// names the function the script called, not the helper.
void traceFrom(const char* method, int line, const std::string& text) {
    rt::trace(text, rt::PosInfos{rt::fileStem(__FILE__), line, kClass, method});
}

// Null for a number outside the channels and for a slot that holds no
// channel (content without sound).
SoundChannelPtr channelAt(const Engine& e, int channelNum) {
    // Both limits matter: CHANNELS is the number scripts may use, and the engine's list may be
    // shorter than that. The negative test must come before the cast to size_t below, which would
    // turn -1 into a huge index.
    if (channelNum < 0 || channelNum >= Script::CHANNELS || channelNum >= static_cast<int>(e.channels.size())) return nullptr;
    return std::dynamic_pointer_cast<SoundChannel>(e.channels[static_cast<std::size_t>(channelNum)]);
}

// The quiet lookup for queries: a bad number gives null without a trace, and the query then
// answers 0.0. Calls that act on a channel use namedChannel instead.
SoundChannelPtr liveChannel(int channelNum) {
    auto e = Script::liveEngine();
    return e ? channelAt(*e, channelNum) : nullptr;
}

// The channel a channel-level call names. Scripts pass fixed numbers, so
// one outside the channels is a slip worth a trace, not a silent no-op.
SoundChannelPtr namedChannel(int channelNum, const char* method) {
    auto e = Script::liveEngine();
    if (!e) return nullptr;
    // Only a number outside the range is traced. A valid number whose slot holds no channel falls
    // through to channelAt and gives null silently, since that is a matter of content and not a
    // slip in the script.
    if (channelNum < 0 || channelNum >= Script::CHANNELS) {
        traceFrom(method, __LINE__, "No sound channel " + std::to_string(channelNum));
        return nullptr;
    }
    return channelAt(*e, channelNum);
}

// Channels 0 to 31 in order.
template <class F>
void eachChannel(F&& f) {
    auto e = Script::liveEngine();
    if (!e) return;
    for (int n = 0; n < Script::CHANNELS; ++n) {
        // Empty slots are skipped and do not end the loop, so a gap at channel 3 still lets
        // channels 4 to 31 be reached. The local pointer keeps the channel alive while f runs.
        if (auto c = channelAt(*e, n)) f(*c);
    }
}

// A null clip is ignored before any search, so it never produces the trace about missing channels.
void startOnFreeChannel(const std::shared_ptr<models::Sound>& clip, bool loop, const char* method) {
    if (!clip) return;
    auto e = Script::liveEngine();
    if (!e) return;
    for (int n = 0; n < Script::CHANNELS; ++n) {
        auto c = channelAt(*e, n);
        // A channel counts as free when its currentSound is null. If channels 0 and 1 are busy,
        // channel 2 gets the clip.
        if (!c || c->currentSound) continue;
        if (loop) {
            c->loopSound(clip);
        } else {
            c->playSound(clip);
        }
        // Stops after the first free channel; without this return the clip would start on every
        // free one.
        return;
    }
    // Reached when no slot was usable, whether the channels are all busy or the engine holds none.
    // The clip is dropped, not queued.
    traceFrom(method, __LINE__, loop ? "No channels available to loop sound" : "No channels available to play sound");
}

}  // namespace

void ScriptSound::playSound(const std::shared_ptr<models::Sound>& clip) { startOnFreeChannel(clip, false, "playSound"); }

void ScriptSound::loopSound(const std::shared_ptr<models::Sound>& clip) { startOnFreeChannel(clip, true, "loopSound"); }

// Does not look at currentSound as playSound does: the named channel is given the clip even when
// it is busy.
void ScriptSound::playSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int channelNum) {
    if (auto c = namedChannel(channelNum, "playSoundOnChannel")) c->playSound(clip);
}

void ScriptSound::loopSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int channelNum) {
    if (auto c = namedChannel(channelNum, "loopSoundOnChannel")) c->loopSound(clip);
}

void ScriptSound::stopSoundOnChannel(int channelNum) {
    if (auto c = namedChannel(channelNum, "stopSoundOnChannel")) c->stopSound();
}

// The numbers come from the loop and not from a script, so no range trace can arise here.
void ScriptSound::stopAllSounds() {
    eachChannel([](SoundChannel& c) { c.stopSound(); });
}

void ScriptSound::pauseSoundOnChannel(int channelNum) {
    if (auto c = namedChannel(channelNum, "pauseSoundOnChannel")) c->setPause(true);
}

void ScriptSound::resumeSoundOnChannel(int channelNum) {
    if (auto c = namedChannel(channelNum, "resumeSoundOnChannel")) c->setPause(false);
}

// The volume is passed on as given, with no division here, unlike in the fade functions that take
// a volume.
void ScriptSound::setVolumeForChannel(double volume, int channelNum) {
    if (auto c = namedChannel(channelNum, "setVolumeForChannel")) c->setVolume(volume);
}

void ScriptSound::setVolumeForAllSounds(double volume) {
    // The master is stored first, so that setVolume runs with the new value in place. Each channel
    // is then given its own volume again, which leaves the relative levels between channels as
    // they were. The master is static and is stored even without an engine.
    SoundChannel::masterVolume = volume;
    eachChannel([](SoundChannel& c) { c.setVolume(c.volume); });
}

void ScriptSound::fadeInSoundOnChannel(int channelNum, double time) {
    if (auto c = namedChannel(channelNum, "fadeInSoundOnChannel")) c->fadeInSound(time);
}

void ScriptSound::fadeOutSoundOnChannel(int channelNum, double time) {
    if (auto c = namedChannel(channelNum, "fadeOutSoundOnChannel")) c->fadeOutSound(time);
}

void ScriptSound::fadeSoundOnChannel(int channelNum, double time, double volume) {
    // Scripts give the target as a percentage and fadeSound gets a fraction: 50 becomes 0.5. The
    // value is not clamped here, so 150 is passed on as 1.5.
    if (auto c = namedChannel(channelNum, "fadeSoundOnChannel")) c->fadeSound(time, volume / 100);
}

void ScriptSound::fadeInForAllSounds(double time) {
    eachChannel([time](SoundChannel& c) { c.fadeInSound(time); });
}

void ScriptSound::fadeOutForAllSounds(double time) {
    eachChannel([time](SoundChannel& c) { c.fadeOutSound(time); });
}

// The same percentage rule as fadeSoundOnChannel; the two divisions must stay alike, or one volume
// would mean two different levels.
void ScriptSound::fadeForAllSounds(double time, double volume) {
    eachChannel([time, volume](SoundChannel& c) { c.fadeSound(time, volume / 100); });
}

// The resource table is shared with other kinds of resource, so the cast also turns an ID that
// belongs to something other than a sound into null. getSoundByName does the same for names.
std::shared_ptr<models::Sound> ScriptSound::getSound(int soundID) {
    return std::dynamic_pointer_cast<models::Sound>(Data::get()->resource(soundID));
}

std::shared_ptr<models::Sound> ScriptSound::getSoundByName(const std::string& soundName) {
    return std::dynamic_pointer_cast<models::Sound>(Data::get()->resourceByName(soundName));
}

// A missing clip and a clip without loaded source audio both measure 0.0.
double ScriptSound::getSoundLength(const std::shared_ptr<models::Sound>& clip) {
    return clip && clip->src ? clip->src->get_length() : 0.0;
}

double ScriptSound::getSoundLengthForChannel(int channelNum) {
    auto c = liveChannel(channelNum);
    // The length comes from currentSource, the audio data, whereas the position below comes from
    // currentSound, the playback.
    return c && c->currentSource ? c->currentSource->get_length() : 0.0;
}

// Reads the same field that startOnFreeChannel tests, so a channel it would take as free reports
// 0.0 here.
double ScriptSound::getPositionForChannel(int channelNum) {
    auto c = liveChannel(channelNum);
    return c && c->currentSound ? c->currentSound->get_position() : 0.0;
}

// Scripts find these functions by the quoted names, so a new sound function is out of their reach
// until it has an entry here.
void ScriptSound::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptSound::playSound>("playSound")
        .staticMethod<&ScriptSound::loopSound>("loopSound")
        .staticMethod<&ScriptSound::playSoundOnChannel>("playSoundOnChannel")
        .staticMethod<&ScriptSound::loopSoundOnChannel>("loopSoundOnChannel")
        .staticMethod<&ScriptSound::stopSoundOnChannel>("stopSoundOnChannel")
        .staticMethod<&ScriptSound::stopAllSounds>("stopAllSounds")
        .staticMethod<&ScriptSound::pauseSoundOnChannel>("pauseSoundOnChannel")
        .staticMethod<&ScriptSound::resumeSoundOnChannel>("resumeSoundOnChannel")
        .staticMethod<&ScriptSound::setVolumeForChannel>("setVolumeForChannel")
        .staticMethod<&ScriptSound::setVolumeForAllSounds>("setVolumeForAllSounds")
        .staticMethod<&ScriptSound::fadeInSoundOnChannel>("fadeInSoundOnChannel")
        .staticMethod<&ScriptSound::fadeOutSoundOnChannel>("fadeOutSoundOnChannel")
        .staticMethod<&ScriptSound::fadeSoundOnChannel>("fadeSoundOnChannel")
        .staticMethod<&ScriptSound::fadeInForAllSounds>("fadeInForAllSounds")
        .staticMethod<&ScriptSound::fadeOutForAllSounds>("fadeOutForAllSounds")
        .staticMethod<&ScriptSound::fadeForAllSounds>("fadeForAllSounds")
        .staticMethod<&ScriptSound::getSound>("getSound")
        .staticMethod<&ScriptSound::getSoundByName>("getSoundByName")
        .staticMethod<&ScriptSound::getSoundLength>("getSoundLength")
        .staticMethod<&ScriptSound::getSoundLengthForChannel>("getSoundLengthForChannel")
        .staticMethod<&ScriptSound::getPositionForChannel>("getPositionForChannel")
        .staticMethod<&ScriptSound::mute>("mute")
        .staticMethod<&ScriptSound::unmute>("unmute");
}

}  // namespace com::tessary::behavior
