/*
 * Drives the framework's one shared mixer from a back end that moves only when frames are pulled,
 * and ties its start and stop to an engine harness. The mixer owns that back end. This class keeps
 * a plain pointer to it for pulling, set on start and cleared after shutdown, so a pull after a
 * stop does nothing.
 */
#include "support/engine/ManualSound.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/SoundChannel.h"
#include "framework/media/Mixer.h"
#include "framework/media/PcmBuffer.h"
#include "framework/media/Sound.h"
#include "framework/media/dummy/ManualAudioBackend.h"
#include "framework/tween/Actuate.h"
#include "support/engine/EngineHarness.h"

#include <vector>

namespace testsupport {

bool ManualSound::start() {
    auto backend = std::make_unique<fw::ManualAudioBackend>(RATE);
    // Taken before the move below, which hands ownership to the mixer and leaves `backend` empty.
    out_ = backend.get();
    return fw::Mixer::instance().start(std::move(backend));
}

void ManualSound::stop() {
    com::tessary::models::SoundChannel::resetStatics();
    fw::Mixer::instance().shutdown();
    out_ = nullptr;
}

void ManualSound::giveChannels(com::tessary::Engine& engine) {
    for (std::size_t i = 0; i < engine.channels.size(); ++i)
        engine.channels[i] = com::tessary::models::SoundChannel::make(engine, static_cast<int>(i));
}

bool ManualSound::startEngine(EngineHarness& harness, bool linkScripts) {
    if (!start()) return false;
    fw::Actuate::reset();
    harness.tweens = nullptr;
    harness.start();
    // Has to follow harness.start(), since each channel is made with a reference to the started
    // engine.
    giveChannels(*harness.engine);
    if (linkScripts) com::tessary::behavior::ScriptEngineLink().setEngine(harness.engine.get());
    return true;
}

void ManualSound::stopEngine() {
    com::tessary::behavior::Script::engine.reset();
    fw::Actuate::reset();
    stop();
}

void ManualSound::listen(double ms) {
    // The cast drops any part of a frame: 10 ms pulls 441 frames, 1 ms pulls 44 of 44.1.
    pull(static_cast<int>(ms * RATE / 1000));
    fw::Mixer::instance().deliverPending();
}

void ManualSound::pull(int frames) {
    if (out_) out_->pull(frames);
}

void ManualSound::waitForFade(EngineHarness& harness, double ms) {
    // Rounds up to whole frames: 250 ms runs three of 100 ms, then the one of 10 ms, 310 ms in
    // all.
    for (double t = 0; t < ms; t += 100) harness.frame(100);
    harness.frame(10);
}

std::shared_ptr<com::tessary::models::Sound> ManualSound::clip(int id, const std::string& name, double seconds) {
    auto s = std::make_shared<com::tessary::models::Sound>();
    s->ID = id;
    s->name = name;
    // Half a second gives 22050 samples, each 0.5.
    s->src = fw::Sound::fromPcm(fw::PcmBuffer::fromFloat(1, RATE, std::vector<float>(static_cast<std::size_t>(seconds * RATE), 0.5f)));
    return s;
}

}  // namespace testsupport
