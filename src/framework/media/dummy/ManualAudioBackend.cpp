/*
 * Borrows the mixer from open() until close() and mixes into a buffer of silence each time pull()
 * is called.
 */
#include "framework/media/dummy/ManualAudioBackend.h"

#include "framework/media/Mixer.h"

namespace fw {

bool ManualAudioBackend::open(Mixer& mixer) {
    mixer_ = &mixer;
    return true;
}

std::vector<float> ManualAudioBackend::pull(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    if (mixer_ && frames > 0) mixer_->mix(out.data(), frames);
    return out;
}

}  // namespace fw
