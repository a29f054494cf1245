// The real SDL output on SDL's dummy driver, which pulls audio in real time
// without a sound card.

#include "framework/media/Mixer.h"
#include "framework/media/PcmBuffer.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "framework/media/sdl/SdlAudioBackend.h"
#include "runtime/Function.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace sdl_audio_backend_test {

namespace {

TEST(SdlAudioBackend, DummyDevicePlaysToTheEndAndDeliversOnTheMainThread) {
    // The hint has to be set before the mixer starts, as SDL reads it when it opens its audio
    // driver.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto& mixer = fw::Mixer::instance();
    if (!mixer.start(std::make_unique<fw::SdlAudioBackend>(44100, 512))) GTEST_SKIP() << "no SDL audio driver";
    EXPECT_GT(mixer.outputRate(), 0);

    // 2205 frames at 44100 Hz last 50 ms, the position expected at the end.
    auto sound = fw::Sound::fromPcm(fw::PcmBuffer::fromFloat(1, 44100, std::vector<float>(2205, 0.25f)));
    auto ch = sound->play();
    ASSERT_TRUE(ch);
    int ends = 0;
    const auto mainThread = std::this_thread::get_id();
    bool onMainThread = false;
    ch->addEventListener(fw::SoundChannel::SOUND_COMPLETE, rt::makeClosure("end", 1, [&](std::vector<rt::Dynamic>&) {
                             ++ends;
                             onMainThread = std::this_thread::get_id() == mainThread;
                             return rt::Dynamic();
                         }));
    // Playback takes real time here, so the test polls for the end. The deadline makes a lost
    // completion fail the count below instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ends == 0 && std::chrono::steady_clock::now() < deadline) {
        mixer.deliverPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mixer.shutdown();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(onMainThread);
    // The channel is read after the shutdown and must still know where it ended.
    EXPECT_NEAR(ch->get_position(), 50.0, 0.1);
}

}  // namespace

namespace {

TEST(SdlAudioBackend, UnusableDriverFallsBackToTheDummyOne) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto& mixer = fw::Mixer::instance();
    const bool started = mixer.start(std::make_unique<fw::SdlAudioBackend>());
    const char* driver = SDL_GetCurrentAudioDriver();
    // The name belongs to SDL and may not outlast the shutdown, so it is copied first.
    const std::string used = driver ? driver : "";
    mixer.shutdown();
    // The environment is shared by the whole process; without this, later tests would start with
    // the unusable driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Skips only if there is no driver at all. A failed start that still left a driver selected
    // goes on and fails.
    if (!started && used.empty()) GTEST_SKIP() << "SDL has no dummy audio driver";
    EXPECT_TRUE(started);
    EXPECT_EQ(used, "dummy");
}

}  // namespace

}  // namespace sdl_audio_backend_test
