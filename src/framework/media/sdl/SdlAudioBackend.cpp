/*
 * Opens an SDL audio device whose callback asks the mixer for stereo floats. open() first tries
 * the current driver, then falls back to the "dummy" one, using initSubsystem() and openDevice()
 * for both attempts. SDL's thread uses the mixer through a plain pointer, so the mixer must
 * outlive the open device.
 */
#include "framework/media/sdl/SdlAudioBackend.h"

#include "framework/media/Mixer.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace fw {

bool SdlAudioBackend::open(Mixer& mixer) {
    close();
    if (initSubsystem() && openDevice(mixer)) return true;
    // No usable device: the driver that needs none consumes audio in real
    // time, so playbacks still end and the game runs the same, silent.
    const char* current = SDL_WasInit(SDL_INIT_AUDIO) != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    // The attempt that just failed already used the dummy driver, so trying it again would gain
    // nothing.
    if (current && std::strcmp(current, "dummy") == 0) {
        close();
        return false;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        if (SDL_AudioInit("dummy") != 0) {
            close();
            return false;
        }
    } else {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!initSubsystem()) return false;
    }
    if (openDevice(mixer)) return true;
    close();
    return false;
}

bool SdlAudioBackend::initSubsystem() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Recorded only when this object started the subsystem, so close() leaves one started
    // elsewhere running.
    ownsSubsystem_ = true;
    return true;
}

bool SdlAudioBackend::openDevice(Mixer& mixer) {
    SDL_AudioSpec want{};
    want.freq = wantedRate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames_);
    want.callback = &SdlAudioBackend::callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request; SDL converts the rest, so the callback can
    // count on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    rate_ = have.freq;
    // SDL opens devices paused; the callback starts running here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

void SdlAudioBackend::callback(void* user, std::uint8_t* stream, int length) {
    auto* out = reinterpret_cast<float*>(stream);
    // A stereo frame takes 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = length / static_cast<int>(2 * sizeof(float));
    std::memset(stream, 0, static_cast<std::size_t>(length));
    static_cast<Mixer*>(user)->mix(out, frames);
}

}  // namespace fw
