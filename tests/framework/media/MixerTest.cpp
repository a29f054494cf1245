// The mixer on the manual back end: every frame of audio time is pulled by
// the test, so positions, loops and completions are exact.

#include "framework/events/Event.h"
#include "framework/media/Mixer.h"
#include "framework/media/PcmBuffer.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "framework/media/SoundTransform.h"
#include "framework/media/dummy/ManualAudioBackend.h"
#include "framework/tween/Actuate.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mixer_test {

namespace {

using fw::Mixer;
using fw::PcmBuffer;
using fw::Sound;
using fw::SoundChannel;
using fw::SoundTransform;

// At this rate 441 frames are exactly 10 ms, which is why the pulls below come in multiples of 441
// wherever a position is compared exactly.
constexpr int kRate = 44100;

// Frame i holds (i mod 20000) / 32768 in every channel: exact in 16 bits,
// so a mixed sample names the source frame it came from.
fw::SoundPtr ramp(std::int64_t frames, int rate = kRate, int channels = 1) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames * channels));
    for (std::int64_t i = 0; i < frames; ++i) {
        // The modulus keeps the value below 32768, so the cast never wraps. Sounds longer than
        // 20000 frames repeat the ramp, and rampValue folds its argument the same way.
        for (int c = 0; c < channels; ++c) pcm[static_cast<std::size_t>(i * channels + c)] = static_cast<std::int16_t>(i % 20000);
    }
    return Sound::fromPcm(std::make_shared<const PcmBuffer>(channels, rate, std::move(pcm)));
}

// Stereo at the output rate, so no resampling touches the samples and a test can compare them
// directly after scaling.
fw::SoundPtr constant(std::int64_t frames, float left, float right) {
    std::vector<float> samples;
    for (std::int64_t i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    return Sound::fromPcm(PcmBuffer::fromFloat(2, kRate, samples));
}

// The expected sample for a source frame. Dividing by 32768 only shifts the exponent, so the float
// is exact.
float rampValue(std::int64_t frame) { return static_cast<float>(frame % 20000) / 32768.0f; }

// Counts "soundComplete" events of the channels it listens to.
struct CompletionLog {
    // Raw pointers, kept only to compare identity and count deliveries. An entry is null if the
    // argument was not an Event or its target not a SoundChannel.
    std::vector<SoundChannel*> channels;
    // The closure captures this, so the log must stay where it is and outlive any delivery to a
    // channel it listens to.
    rt::FunctionPtr listener = rt::makeClosure("onComplete", 1, [this](std::vector<rt::Dynamic>& a) {
        auto event = a[0].as<fw::Event>();
        channels.push_back(event ? dynamic_cast<SoundChannel*>(event->target.get()) : nullptr);
        return rt::Dynamic();
    });
    void listen(const fw::SoundChannelPtr& ch) { ch->addEventListener(SoundChannel::SOUND_COMPLETE, listener); }
};

// Each test gets the shared Mixer running on a fresh manual back end. Time stands still until pull
// is called, and ends are reported only when the test calls deliverPending.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<fw::ManualAudioBackend>(kRate);
        // The raw pointer has to be taken before the move, since the mixer then owns the back end.
        out = backend.get();
        ASSERT_TRUE(Mixer::instance().start(std::move(backend)));
    }
    // Mixer::instance() outlives the test, so shutting it down keeps voices and pending ends from
    // leaking into the next one.
    void TearDown() override { Mixer::instance().shutdown(); }

    // The result is interleaved stereo: frame n has its left sample at 2 * n and its right at 2 *
    // n + 1.
    std::vector<float> pull(int frames) { return out->pull(frames); }

    fw::ManualAudioBackend* out = nullptr;
};

// 1500 ms at 44100 Hz is frame 66150. The mono source must show up unchanged on both sides, and
// 441 pulled frames move the position on by 10 ms to 1510.
TEST_F(MixerTest, StartOffsetPlaysFromThatTime) {
    auto sound = ramp(3 * kRate);
    auto ch = sound->play(1500);
    ASSERT_TRUE(ch);
    EXPECT_DOUBLE_EQ(ch->get_position(), 1500.0);
    auto mixed = pull(441);
    EXPECT_FLOAT_EQ(mixed[0], rampValue(66150));
    EXPECT_FLOAT_EQ(mixed[1], rampValue(66150));
    EXPECT_FLOAT_EQ(mixed[2 * 440], rampValue(66150 + 440));
    EXPECT_DOUBLE_EQ(ch->get_position(), 1510.0);
}

TEST_F(MixerTest, LoopsRepeatFromTheStartThenComplete) {
    auto sound = ramp(100);
    auto ch = sound->play(40, 2);  // 40 ms is frame 1764: past the end
    ASSERT_TRUE(ch);
    CompletionLog log;
    log.listen(ch);
    Mixer::instance().deliverPending();
    EXPECT_EQ(log.channels.size(), 1u) << "a start beyond the end ends at once";

    CompletionLog farLog;
    // A start time this large does not fit a 64-bit frame number, so it must be limited to the end
    // of the sound before it is converted.
    auto far = sound->play(1e300);
    farLog.listen(far);
    Mixer::instance().deliverPending();
    EXPECT_EQ(farLog.channels.size(), 1u);
    // The length is in whole milliseconds while the position is not: 100 frames last about 2.27
    // ms. Hence the tolerance of 1 ms.
    EXPECT_NEAR(far->get_position(), sound->get_length(), 1.0);

    // The loop count is the number of repeats after the first pass, so 2 gives three passes, or
    // 300 frames. Pulling 250 ends at frame 50 of the third pass.
    auto looping = sound->play(0, 2);
    log.listen(looping);
    auto mixed = pull(250);
    EXPECT_FLOAT_EQ(mixed[2 * 99], rampValue(99));
    EXPECT_FLOAT_EQ(mixed[2 * 100], rampValue(0)) << "the repeat starts at frame 0";
    EXPECT_FLOAT_EQ(mixed[2 * 249], rampValue(49));
    EXPECT_NEAR(looping->get_position(), 50 * 1000.0 / kRate, 1e-9) << "position is within the current pass";
    Mixer::instance().deliverPending();
    EXPECT_EQ(log.channels.size(), 1u) << "no completion between repeats";

    // The remaining 50 frames come first: index 49 is overall frame 299, the last of the third
    // pass, and index 50 is past the end.
    mixed = pull(100);
    EXPECT_FLOAT_EQ(mixed[2 * 49], rampValue(99));
    EXPECT_FLOAT_EQ(mixed[2 * 50], 0.0f) << "silence after the last pass";
    EXPECT_EQ(log.channels.size(), 1u) << "an end is delivered only by deliverPending";
    Mixer::instance().deliverPending();
    ASSERT_EQ(log.channels.size(), 2u);
    EXPECT_EQ(log.channels[1], looping.get());
    EXPECT_FALSE(looping->isPlaying());
    EXPECT_NEAR(looping->get_position(), sound->get_length(), 1.0);
    Mixer::instance().deliverPending();
    EXPECT_EQ(log.channels.size(), 2u) << "delivered once";
}

// Stopping must work both in the middle of a sound and after its last frame was mixed. In neither
// case may the listener hear of an end, although in the second one the end is already waiting for
// delivery.
TEST_F(MixerTest, StopFreezesPositionAndNeverCompletes) {
    auto sound = ramp(1000);
    CompletionLog log;
    auto ch = sound->play();
    log.listen(ch);
    pull(441);
    ch->stop();
    EXPECT_DOUBLE_EQ(ch->get_position(), 10.0);
    auto mixed = pull(1000);
    for (float s : mixed) ASSERT_EQ(s, 0.0f);
    EXPECT_DOUBLE_EQ(ch->get_position(), 10.0);
    Mixer::instance().deliverPending();
    EXPECT_TRUE(log.channels.empty());

    // Ended in the mix, stopped before the main thread delivered the end.
    auto late = sound->play();
    log.listen(late);
    // 2000 frames run past the 1000 of the sound, so the end is pending when stop is called and
    // has to be withdrawn.
    pull(2000);
    late->stop();
    Mixer::instance().deliverPending();
    EXPECT_TRUE(log.channels.empty());
    EXPECT_EQ(Mixer::instance().voiceCount(), 0);
}

// Both sounds end within the same pull, so both ends are pending together. The check on a channel
// must therefore come right before its own event, not once for the whole batch. The test relies on
// the channel started first being served first.
TEST_F(MixerTest, HandlerStoppingAnotherEndedChannelSuppressesItsEnd) {
    auto sound = ramp(100);
    auto first = sound->play();
    auto second = sound->play();
    int secondEnds = 0;
    first->addEventListener(SoundChannel::SOUND_COMPLETE, rt::makeClosure("stopOther", 1, [&](std::vector<rt::Dynamic>&) {
                                second->stop();
                                return rt::Dynamic();
                            }));
    second->addEventListener(SoundChannel::SOUND_COMPLETE, rt::makeClosure("count", 1, [&](std::vector<rt::Dynamic>&) {
                                 ++secondEnds;
                                 return rt::Dynamic();
                             }));
    pull(200);
    Mixer::instance().deliverPending();
    EXPECT_EQ(secondEnds, 0);
}

TEST_F(MixerTest, HandlerMayStartTheNextPlayback) {
    auto sound = ramp(100);
    fw::SoundChannelPtr next;
    auto ch = sound->play();
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, rt::makeClosure("again", 1, [&](std::vector<rt::Dynamic>&) {
                             // This adds a voice while deliverPending is still working through the
                             // ended ones, so delivery must cope with the set of voices changing
                             // under it. The new playback starts at frame 0 of the next pull.
                             next = sound->play();
                             return rt::Dynamic();
                         }));
    pull(150);
    Mixer::instance().deliverPending();
    ASSERT_TRUE(next);
    auto mixed = pull(10);
    EXPECT_FLOAT_EQ(mixed[2 * 3], rampValue(3));
}

// Pan only turns down the side it points away from; the other keeps the full volume. With volume
// 0.5 and pan 0.5 the source 0.5 becomes 0.25 on the right, and 0.25 * (1 - 0.5) = 0.125 on the
// left.
TEST_F(MixerTest, VolumeAndPanScaleTheSides) {
    struct Case {
        double volume, pan, left, right;
    };
    const Case cases[] = {
        {1.0, 0.0, 0.5, 0.5}, {0.5, 0.0, 0.25, 0.25}, {0.5, -1.0, 0.25, 0.0},
        {0.5, 0.5, 0.125, 0.25}, {1.0, -0.25, 0.5, 0.375}, {0.0, 0.0, 0.0, 0.0},
    };
    auto sound = constant(kRate, 0.5f, 0.5f);
    for (const Case& c : cases) {
        auto ch = sound->play(0, 0, std::make_shared<SoundTransform>(c.volume, c.pan));
        auto mixed = pull(4);
        EXPECT_FLOAT_EQ(mixed[4], static_cast<float>(c.left)) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(mixed[5], static_cast<float>(c.right)) << c.volume << " " << c.pan;
        // Without the stop this voice would go on sounding and add to the samples of the next
        // case.
        ch->stop();
    }
}

TEST_F(MixerTest, SettingTheTransformChangesThePlaybackAtOnce) {
    auto sound = constant(kRate, 0.5f, 0.25f);
    auto ch = sound->play();
    auto transform = ch->get_soundTransform();
    transform->volume = 0.5;
    EXPECT_FLOAT_EQ(pull(1)[0], 0.5f) << "the transform read is a copy";
    // Only handing the transform back changes the playback. From here the sides 0.5 and 0.25 are
    // each halved.
    ch->set_soundTransform(transform);
    auto mixed = pull(1);
    EXPECT_FLOAT_EQ(mixed[0], 0.25f);
    EXPECT_FLOAT_EQ(mixed[1], 0.125f) << "stereo sources keep their sides";
    EXPECT_DOUBLE_EQ(ch->get_soundTransform()->volume, 0.5);
}

// The tween changes a transform object that the channel does not share, so the fade is heard only
// because onUpdate sets it on the channel again after each step. The test's own clock decides how
// far the tween has come.
TEST_F(MixerTest, FadeTweensTheTransformByNameAndEachUpdateReappliesIt) {
    double clock = 0;
    fw::Actuate::reset();
    // The clock refers to a local variable, so it must be removed again before the test returns.
    fw::Actuate::setClock([&] { return clock; });
    auto sound = constant(kRate, 0.5f, 0.5f);
    auto ch = sound->play();
    auto transform = std::make_shared<SoundTransform>();
    fw::TweenOptions options;
    options.onUpdate = rt::makeClosure("apply", 0, [&](std::vector<rt::Dynamic>&) {
        ch->set_soundTransform(transform);
        return rt::Dynamic();
    });
    fw::Actuate::tween(transform, 2.0, {{"volume", 0.0}}, options);
    clock = 1.0;
    fw::Actuate::update();
    // Halfway through, the exponential ease-out leaves 2^-5 of the volume, so the sample is 0.5 /
    // 32 = 0.015625.
    EXPECT_NEAR(pull(1)[0], 0.5f * static_cast<float>(std::pow(2.0, -5)), 1e-6) << "the default easing, heard at once";
    clock = 2.0;
    fw::Actuate::update();
    EXPECT_EQ(pull(1)[0], 0.0f);
    EXPECT_TRUE(ch->isPlaying()) << "a fade to silence does not stop the playback";
    fw::Actuate::setClock(nullptr);

    // The values are integers here, so setting the field by name must convert them to the field's
    // double.
    transform->setFieldByName("volume", rt::Dynamic(1));
    transform->setFieldByName("pan", rt::Dynamic(-1));
    ch->set_soundTransform(transform);
    auto mixed = pull(1);
    EXPECT_FLOAT_EQ(mixed[0], 0.5f);
    EXPECT_FLOAT_EQ(mixed[1], 0.0f);
}

// Uses the string-based access to the same members. The null last argument to play stands for no
// transform, and 250 ms is frame 11025, heard at half volume after the transform is set.
TEST_F(MixerTest, ReachableByName) {
    auto sound = ramp(kRate);
    EXPECT_EQ(sound->getFieldByName("length").toInt(), 1000);
    auto play = sound->getFieldByName("play").asFunction();
    ASSERT_TRUE(play);
    auto ch = play->call({rt::Dynamic(250.0), rt::Dynamic(0), rt::Dynamic()}).as<SoundChannel>();
    ASSERT_TRUE(ch);
    EXPECT_DOUBLE_EQ(ch->getFieldByName("position").toFloat(), 250.0);
    ch->setFieldByName("soundTransform", rt::Dynamic(std::make_shared<SoundTransform>(0.5, 0.0)));
    EXPECT_DOUBLE_EQ(ch->getFieldByName("soundTransform").as<SoundTransform>()->volume, 0.5);
    EXPECT_FLOAT_EQ(pull(1)[0], rampValue(11025) * 0.5f);
    ch->getFieldByName("stop").asFunction()->call({});
    EXPECT_FALSE(ch->isPlaying());
}

// Runs without the fixture, so nothing pulls audio and no time passes. The playback therefore
// stays at its start of 1 ms, inside a sound of about 2.27 ms, and ends only by stop.
TEST(MixerWithoutOutput, SoundsStillStartAndStop) {
    Mixer::instance().shutdown();
    auto sound = constant(100, 0.5f, 0.5f);
    auto ch = sound->play(1);
    ASSERT_TRUE(ch);
    EXPECT_DOUBLE_EQ(ch->get_position(), 1.0);
    Mixer::instance().deliverPending();
    EXPECT_TRUE(ch->isPlaying());
    ch->stop();
    EXPECT_EQ(Mixer::instance().voiceCount(), 0);
}

TEST_F(MixerTest, VoicesAddAndTheOutputClamps) {
    auto sound = constant(kRate, 0.75f, -0.75f);
    auto a = sound->play();
    // At a quarter of the volume this adds 0.1875 to the 0.75 of the first voice, giving 0.9375,
    // still below the limit.
    auto b = sound->play(0, 0, std::make_shared<SoundTransform>(0.25));
    auto mixed = pull(1);
    EXPECT_FLOAT_EQ(mixed[0], 0.9375f);
    // The third voice brings the sum to 1.6875 on the left and -1.6875 on the right, so both
    // limits are tested.
    auto c = sound->play();
    mixed = pull(1);
    EXPECT_FLOAT_EQ(mixed[0], 1.0f);
    EXPECT_FLOAT_EQ(mixed[1], -1.0f);
}

TEST_F(MixerTest, ResamplesToTheOutputRate) {
    // A 22050 Hz sound takes twice as many output frames; in-between frames
    // are interpolated.
    auto sound = ramp(100, kRate / 2);
    auto ch = sound->play();
    auto mixed = pull(300);
    // Output frame n reads source position n / 2: frame 10 is source frame 5, frame 11 lies
    // halfway between 5 and 6, and 197 lies between 98 and 99. The 100 source frames fill 200
    // output frames, so index 200 is silent.
    EXPECT_FLOAT_EQ(mixed[2 * 10], rampValue(5));
    EXPECT_FLOAT_EQ(mixed[2 * 11], (rampValue(5) + rampValue(6)) / 2);
    EXPECT_FLOAT_EQ(mixed[2 * 197], rampValue(98) + (rampValue(99) - rampValue(98)) / 2);
    EXPECT_EQ(mixed[2 * 200], 0.0f);
    EXPECT_EQ(sound->get_length(), 4);  // 100 frames at 22050 Hz, truncated
}

TEST_F(MixerTest, ClosedSoundDoesNotPlayButRunningPlaybacksGoOn) {
    auto sound = ramp(1000);
    auto ch = sound->play();
    // Closing refuses new playbacks, but the running one must keep its samples reachable. Index 4
    // is the left side of the third frame.
    sound->close();
    EXPECT_EQ(sound->play(), nullptr);
    EXPECT_FLOAT_EQ(pull(3)[4], rampValue(2));
}

}  // namespace

}  // namespace mixer_test
