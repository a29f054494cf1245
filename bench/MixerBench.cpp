// Mixing cost: one second of output with 32 looping effects and four long
// sounds, as a busy scene would play.

#include "framework/media/Mixer.h"
#include "framework/media/PcmBuffer.h"
#include "framework/media/Sound.h"
#include "framework/media/dummy/ManualAudioBackend.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Samples are interleaved, so the buffer holds frames times channels: 30 s at 22050 Hz in stereo
// is 661500 frames, or 1323000 floats. The sine runs over the sample index, which puts
// neighbouring points of the wave in the two channels.
fw::SoundPtr tone(int rate, int channels, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(rate * seconds) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.1f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    return fw::Sound::fromPcm(fw::PcmBuffer::fromFloat(channels, rate, samples));
}

void BM_MixOneSecond(benchmark::State& state) {
    auto backend = std::make_unique<fw::ManualAudioBackend>(44100);
    // Taken before the move below hands the backend to the mixer, since the loop still has to pull
    // from it.
    auto* out = backend.get();
    fw::Mixer::instance().start(std::move(backend));
    auto effect = tone(44100, 1, 0.3);
    auto music = tone(22050, 2, 30);
    std::vector<fw::SoundChannelPtr> channels;
    for (int i = 0; i < 32; ++i) channels.push_back(effect->play(0, 100000000));
    for (int i = 0; i < 4; ++i) channels.push_back(music->play(0, 100000000));
    for (auto _ : state) {
        // 44 blocks of 1024 make 45056, just over the 44100 frames of one second.
        for (int block = 0; block < 44; ++block) benchmark::DoNotOptimize(out->pull(1024));
    }
    fw::Mixer::instance().shutdown();
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
