/*
 * Loads, starts and releases the audio behind a sound resource, which is either an effect or
 * streamed music. An effect's src is filled by loadGraphics and lasts until unloadGraphics, while
 * music gets a new src from ready on each start. Both play and loop go through ready first, so a
 * sound without a source ends in a trace and a null result. Stopping works from the other side:
 * the engine's channels are searched for those whose current source is this src.
 */
#include "com/tessary/models/Sound.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/SoundChannel.h"
#include "framework/assets/Assets.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace com::tessary::models {

namespace {
const char* const kClass = "com.tessary.models.Sound";
}

// The base class is constructed first, so the ID and atlas are in place when isAtlasActive and
// path need them.
Sound::Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume, std::string,
             int atlasID)
    : Resource(ID, std::move(name), atlasID), streaming(streaming), looping(looping), panning(panning), volume(volume) {
    if (isAtlasActive()) loadGraphics();
}

// An effect with ID 12 gives assets/sfx/sound-12.ogg; the same ID as music gives
// assets/music/sound-12.ogg.
std::string Sound::path() const {
    return std::string(streaming ? "assets/music/sound-" : "assets/sfx/sound-") + std::to_string(ID) + "." + ext;
}

void Sound::loadGraphics() {
    if (streaming) return;
    src = std::dynamic_pointer_cast<fw::Sound>(fw::Assets::getSound(path()));
}

void Sound::unloadGraphics() {
    if (streaming) return;
    if (src) {
        // The channels are matched by src, so they must be stopped before src is closed and
        // cleared.
        stopInstances();
        src->close();
    }
    src = nullptr;
}

void Sound::stopInstances() {
    // Without an engine there are no channels to search.
    if (!Engine::engine) return;
    for (const rt::ObjectPtr& c : Engine::engine->channels) {
        auto channel = std::dynamic_pointer_cast<SoundChannel>(c);
        if (channel && channel->currentSource == src) channel->stopSound();
    }
}

// For music this replaces src, so a caller that wants the source in use must read it after play or
// loop, as SoundChannel::start does.
bool Sound::ready() {
    if (streaming) src = std::dynamic_pointer_cast<fw::Sound>(fw::Assets::getMusic(path()));
    return src != nullptr;
}

std::string Sound::uninitialized() const { return "Trying to play uninitialized sound: " + name + " - " + std::to_string(ID); }

std::shared_ptr<fw::SoundChannel> Sound::play(int, double position) {
    if (!ready()) {
        RT_TRACE(kClass, uninitialized());
        return nullptr;
    }
    return src->play(position);
}

std::shared_ptr<fw::SoundChannel> Sound::loop(int, double position) {
    if (!ready()) {
        RT_TRACE(kClass, uninitialized());
        return nullptr;
    }
    return src->play(position, LOOP_COUNT);
}

namespace {
// Initialising this constant is what runs the registration.
const bool registered = rt::ClassBuilder<Sound>("com.tessary.models.Sound", "com.tessary.models.Resource")
                            .field<&Sound::streaming>("streaming")
                            .field<&Sound::looping>("looping")
                            .field<&Sound::panning>("panning")
                            .field<&Sound::volume>("volume")
                            .field<&Sound::ext>("ext")
                            .field<&Sound::src>("src")
                            .method<&Sound::loadGraphics>("loadGraphics")
                            .method<&Sound::unloadGraphics>("unloadGraphics")
                            .method<&Sound::stopInstances>("stopInstances")
                            .method<&Sound::play>("play")
                            .method<&Sound::loop>("loop")
                            .done();
}

}  // namespace com::tessary::models
