// The engine's sound channels on the manual audio back end: each test pulls
// the audio time it needs, so positions, ends and volumes are exact. Fades
// run on the real tween library on engine time.

#include "com/tessary/models/SoundChannel.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Sound.h"
#include "framework/media/Mixer.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "framework/media/SoundTransform.h"
#include "framework/tween/Actuate.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/ManualSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sound_channel_test {

namespace {

using com::tessary::models::Sound;
using com::tessary::models::SoundChannel;
using com::tessary::models::SoundChannelPtr;
using com::tessary::models::SoundPtr;

using testsupport::ManualSound;

// Drives the engine's sound channels through starts, stops, pauses, fades and natural ends. A test
// takes a channel from the running engine, gives it a clip of known length, and moves one of two
// clocks: listen() advances audio, while wait() and waitForFade() advance engine frames for the
// tweens. Ends reach listeners through the maps the engine holds, and recorder() notes the order
// in `calls`. Master volume is static and shared by all channels, so a test that changes it
// affects each later start.
class SoundChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running against an engine that did not
        // start, while TearDown still runs.
        ASSERT_TRUE(sound.startEngine(h));
    }
    void TearDown() override { sound.stopEngine(); }

    SoundChannelPtr channel(int n) const {
        return std::dynamic_pointer_cast<SoundChannel>(h.engine->channels[static_cast<std::size_t>(n)]);
    }
    void listen(double ms) { sound.listen(ms); }
    // Engine time: frames of 100 ms.
    void wait(double ms) {
        // Time moves in whole frames and rounds up: wait(250) runs three frames, 300 ms.
        for (double t = 0; t < ms; t += 100) h.frame(100);
    }
    void waitForFade(double ms) { ManualSound::waitForFade(h, ms); }
    static SoundPtr clip(int id, const std::string& name, double seconds) { return ManualSound::clip(id, name, seconds); }
    // A listener that records its name and whether channel `watched` was
    // free when it ran.
    rt::Dynamic recorder(const std::string& name, int watched) {
        return rt::Dynamic(rt::makeClosure(name, 1, [this, name, watched](std::vector<rt::Dynamic>&) {
            // The channel is looked at when the listener runs, not when it is made, so the
            // recorded word tells whether the channel was freed before its listeners were called.
            calls.push_back(name + (channel(watched)->currentSound ? " busy" : " free"));
            return rt::Dynamic();
        }));
    }

    // Declared before `sound`, so the harness is still there when `sound` is destroyed.
    testsupport::EngineHarness h{false};
    ManualSound sound;
    std::vector<std::string> calls;
};

TEST_F(SoundChannelTest, VolumeIsTheChannelsTimesTheMasterWhenApplied) {
    struct Case {
        const char* what;
        bool playing;
        double master;
        double setTo;  // < 0: no setVolume
        double heard;  // playback volume afterwards (playing only)
        double field;
    };
    // The volume heard is channel times master, worked out only when a volume is applied: 0.5 x
    // 0.8 gives 0.4. In the second case the master drops to 0.5 during play and the sound stays at
    // 1.0.
    const std::vector<Case> cases = {
        {"setVolume on a playing channel", true, 0.8, 0.5, 0.4, 0.5},
        {"master alone changes nothing", true, 0.5, -1, 1.0, 1.0},
        {"setVolume re-applies the master", true, 0.5, 1.0, 0.5, 1.0},
        {"a free channel keeps the value for later", false, 0.8, 0.5, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share channel 0 and the static master volume. Reset, stop and setVolume(1.0)
        // clear what the case before left, so a playing case starts at full volume.
        SoundChannel::resetStatics();
        auto ch = channel(0);
        ch->stopSound();
        ch->setVolume(1.0);
        if (c.playing) {
            ASSERT_TRUE(ch->playSound(clip(1, "Hum", 3)));
        }
        // Set after playSound on purpose: a start would already have applied it, and the case of
        // the master changing alone would show nothing.
        SoundChannel::masterVolume = c.master;
        if (c.setTo >= 0) ch->setVolume(c.setTo);
        EXPECT_DOUBLE_EQ(ch->volume, c.field);
        if (c.playing) {
            EXPECT_DOUBLE_EQ(ch->currentSound->volume(), c.heard);
        } else {
            EXPECT_FALSE(ch->currentSound);
        }
    }
    // The next start sets the clip's and the playback's volume from both.
    auto hum = clip(2, "Hum", 3);
    // Channel 1 has not been touched, so its own volume is 1.0. The master is still 0.8 from the
    // last case, which gives 0.8.
    auto playback = channel(1)->playSound(hum);
    ASSERT_TRUE(playback);
    EXPECT_DOUBLE_EQ(channel(1)->volume, 1.0);
    EXPECT_DOUBLE_EQ(playback->volume(), 0.8);
    EXPECT_DOUBLE_EQ(hum->volume, 0.8);
}

TEST_F(SoundChannelTest, ANaturalEndFreesTheChannelThenRunsTheListeners) {
    struct Case {
        const char* what;
        bool soundListener;
        bool channelListener;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"both", true, true, {"sound free", "channel free"}},
        {"sound without listeners", false, true, {"channel free"}},
        {"channel without listeners", true, false, {"sound free"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        auto beep = clip(1, "Beep", 0.1);
        // New maps for each case, so no listener stays from the one before. Sounds are looked up
        // by object and channels by number.
        h.engine->soundListeners = rt::Map::make(rt::Map::KeyKind::Object);
        h.engine->channelListeners = rt::Map::make(rt::Map::KeyKind::Int);
        if (c.soundListener) h.engine->soundListeners->set(rt::Dynamic(beep), rt::Dynamic(rt::Array::of({recorder("sound", 2)})));
        if (c.channelListener) h.engine->channelListeners->set(2, rt::Dynamic(rt::Array::of({recorder("channel", 2)})));
        // Registered for channel 3, so its name would turn up in `calls` if an end on channel 2
        // reached the wrong listeners.
        h.engine->channelListeners->set(3, rt::Dynamic(rt::Array::of({recorder("other channel", 2)})));
        ASSERT_TRUE(channel(2)->playSound(beep));
        listen(50);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(channel(2)->currentSound);
        // 110 ms in total, just past the end of the 100 ms clip.
        listen(60);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(channel(2)->currentSound);
        EXPECT_EQ(channel(2)->currentClip, beep) << "the clip stays for the next resume or lookup";
    }
    // Without the scene's containers the end only frees the channel.
    h.engine->soundListeners = nullptr;
    h.engine->channelListeners = nullptr;
    ASSERT_TRUE(channel(2)->playSound(clip(1, "Beep", 0.1)));
    listen(110);
    EXPECT_FALSE(channel(2)->currentSound);
}

TEST_F(SoundChannelTest, AStopOrAReplacementReportsNoEnd) {
    auto beep = clip(1, "Beep", 0.1);
    h.engine->soundListeners->set(rt::Dynamic(beep), rt::Dynamic(rt::Array::of({recorder("sound", 4)})));
    h.engine->channelListeners->set(4, rt::Dynamic(rt::Array::of({recorder("channel", 4)})));

    // Replaced while its end is already queued.
    auto first = channel(4)->playSound(beep);
    // A fifth of a second of audio, past the end of the 0.1 s clip. Only pull() is used, so the
    // end is queued but not yet delivered.
    sound.pull(ManualSound::RATE / 5);
    auto second = channel(4)->playSound(clip(2, "Hum", 3));
    // The first sound's end arrives only now, when the channel already holds the second. It must
    // not free the channel or call the listeners.
    fw::Mixer::instance().deliverPending();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(channel(4)->currentSound, second);
    EXPECT_TRUE(calls.empty());

    // Stopped, then the channel plays the next sound undisturbed.
    channel(4)->stopSound();
    EXPECT_FALSE(channel(4)->currentSound);
    EXPECT_FALSE(channel(4)->currentSource);
    auto third = channel(4)->loopSound(beep);
    // Long enough for five passes of the 0.1 s clip, none of which may count as an end.
    listen(500);
    EXPECT_TRUE(calls.empty()) << "a loop repeats without ends";
    EXPECT_EQ(channel(4)->currentSound, third);
    EXPECT_TRUE(channel(4)->looping);

    // No clip: the old sound stops but the channel stays taken.
    EXPECT_EQ(channel(4)->playSound(nullptr), third);
    EXPECT_FALSE(third->isPlaying());
    EXPECT_EQ(channel(4)->currentSound, third);
    listen(500);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SoundChannelTest, PauseKeepsTheChannelAndResumesWhereItStood) {
    auto ch = channel(5);
    ch->setPause(true);
    EXPECT_FALSE(ch->paused) << "pausing a free channel does nothing";
    EXPECT_FALSE(ch->currentSound);

    auto first = ch->playSound(clip(1, "Song", 3));
    listen(1500);
    ch->setPause(false);
    EXPECT_EQ(ch->currentSound, first) << "resuming what is not paused does nothing";
    EXPECT_TRUE(first->isPlaying());

    ch->setVolume(0.6);
    ch->setPause(true);
    EXPECT_TRUE(ch->paused);
    EXPECT_DOUBLE_EQ(ch->position, 1500);
    EXPECT_EQ(ch->currentSound, first) << "a paused channel is busy";
    EXPECT_FALSE(first->isPlaying());
    // A second of audio goes by while paused, and the old playback must still stand at 1500.
    listen(1000);
    EXPECT_DOUBLE_EQ(first->get_position(), 1500);

    ch->setPause(false);
    EXPECT_FALSE(ch->paused);
    // Resuming starts a new playback at the stored position. A pointer kept from before the pause
    // therefore no longer controls the channel.
    ASSERT_NE(ch->currentSound, first);
    EXPECT_DOUBLE_EQ(ch->currentSound->get_position(), 1500);
    EXPECT_DOUBLE_EQ(ch->currentSound->volume(), 0.6);
    // 1500 + 1400 is 2900 ms, still inside the 3 s clip; the next 200 ms pass its end.
    listen(1400);
    EXPECT_TRUE(ch->currentSound);
    listen(200);
    EXPECT_FALSE(ch->currentSound) << "the rest ended as a natural end";
}

TEST_F(SoundChannelTest, APausedLoopPlaysItsRestOnceThenLoopsAgain) {
    auto ch = channel(6);
    auto song = clip(1, "Song", 1);
    h.engine->channelListeners->set(6, rt::Dynamic(rt::Array::of({recorder("channel", 6)})));
    ch->loopSound(song);
    listen(1300);  // one repeat and 300 ms
    ch->setPause(true);
    // The position is counted within the current pass: 1300 ms into a 1 s clip is 300.
    EXPECT_NEAR(ch->position, 300, 1e-9);
    ch->setPause(false);
    auto rest = ch->currentSound;
    EXPECT_NEAR(rest->get_position(), 300, 1e-9);
    EXPECT_TRUE(ch->looping);

    // 300 + 750 is 1050 ms, so the rest of the pass runs out and its end is delivered. The channel
    // answers by starting the loop again instead of freeing itself.
    listen(750);
    ASSERT_TRUE(ch->currentSound);
    EXPECT_NE(ch->currentSound, rest) << "the rest ended and the loop started over";
    EXPECT_FALSE(rest->isPlaying());
    EXPECT_DOUBLE_EQ(ch->currentSound->get_position(), 0) << "the loop starts when the end is delivered";
    EXPECT_TRUE(ch->looping);
    EXPECT_FALSE(ch->paused);
    EXPECT_TRUE(calls.empty()) << "a loop never reports an end";

    auto again = ch->currentSound;
    // Two and a half more passes on the same playback: only the pass after a pause needs a
    // restart, and then the loop repeats by itself.
    listen(2500);
    EXPECT_EQ(ch->currentSound, again);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SoundChannelTest, FadesMoveTheOutputVolumeOnEngineTime) {
    auto ch = channel(8);
    ch->fadeOutSound(2);
    EXPECT_EQ(fw::Actuate::tweenCount(), 0) << "a free channel does not fade";

    SoundChannel::masterVolume = 0.8;
    ch->playSound(clip(1, "Song", 10));
    EXPECT_DOUBLE_EQ(ch->currentSound->volume(), 0.8);
    ch->fadeOutSound(2);
    wait(1000);
    const double half = ch->currentSound->volume();
    // Only the bounds are checked, so the test does not depend on the shape of the fade's curve.
    EXPECT_GT(half, 0.0);
    EXPECT_LT(half, 0.8);
    wait(1000);
    EXPECT_NEAR(ch->currentSound->volume(), 0.0, 1e-12);
    EXPECT_TRUE(ch->currentSound) << "a faded channel is busy";
    // A fade moves the playback's volume and leaves the channel's own value alone. That is why
    // setting the same 1.0 again brings the sound back to 1.0 x 0.8.
    EXPECT_DOUBLE_EQ(ch->volume, 1.0);
    ch->setVolume(1.0);
    EXPECT_DOUBLE_EQ(ch->currentSound->volume(), 0.8);

    // The end of a fade ignores the master volume.
    ch->fadeSound(1.8, 0.5);
    waitForFade(1800);
    EXPECT_NEAR(ch->currentSound->volume(), 0.5, 1e-12);
    ch->fadeInSound(1);
    waitForFade(1000);
    // The fade in goes to a full 1.0 and not to the 0.8 that setVolume gives under this master
    // volume.
    EXPECT_NEAR(ch->currentSound->volume(), 1.0, 1e-12);
}

TEST_F(SoundChannelTest, AStartOrStopEndsARunningFade) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // channel and clip as arguments.
        void (*restart)(SoundChannel&, const SoundPtr&);
    };
    const std::vector<Case> cases = {
        {"playSound", [](SoundChannel& c, const SoundPtr& s) { c.playSound(s); }},
        {"loopSound", [](SoundChannel& c, const SoundPtr& s) { c.loopSound(s); }},
        {"stopSound then playSound",
         [](SoundChannel& c, const SoundPtr& s) {
             c.stopSound();
             c.playSound(s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ch = channel(9);
        ch->setVolume(0.7);
        ch->playSound(clip(1, "Song", 10));
        ch->fadeOutSound(2);
        wait(1000);
        c.restart(*ch, clip(2, "Next", 10));
        EXPECT_DOUBLE_EQ(ch->currentSound->volume(), 0.7);
        // The old fade had one second left. Had it survived the restart and still moved this
        // channel, two seconds would have brought the new sound down to silence.
        wait(2000);
        EXPECT_DOUBLE_EQ(ch->currentSound->volume(), 0.7) << "the new sound plays at the channel's volume";
        EXPECT_EQ(fw::Actuate::tweenCount(), 0);
    }
}

TEST_F(SoundChannelTest, ASoundWithNothingToPlayLeavesTheChannelFree) {
    // Has an ID and a name but nothing to play, so play() and loop() return null and leave a
    // trace.
    auto boom = std::make_shared<Sound>();
    boom->ID = 30;
    boom->name = "Boom";
    rt::TraceCapture traces;
    EXPECT_FALSE(boom->play(0));
    EXPECT_FALSE(boom->loop(0));
    ASSERT_EQ(traces.lines().size(), 2u);
    EXPECT_EQ(traces.lines()[0].text, "Trying to play uninitialized sound: Boom - 30");
    EXPECT_EQ(traces.lines()[0].pos.methodName, "play");
    EXPECT_EQ(traces.lines()[1].pos.methodName, "loop");

    auto ch = channel(10);
    auto hum = clip(1, "Hum", 3);
    ch->playSound(hum);
    // Unlike a null clip, which leaves the channel taken, a clip that cannot play ends the running
    // sound and clears both the playback and the clip.
    EXPECT_FALSE(ch->playSound(boom));
    EXPECT_FALSE(ch->currentSound);
    EXPECT_FALSE(ch->currentClip);
    EXPECT_FALSE(ch->loopSound(boom));
    EXPECT_FALSE(ch->currentSound);
    // Resume, volume and fade all have to cope with a channel that holds no sound, and none of
    // them may bring one back.
    ch->setPause(false);
    ch->setVolume(0.3);
    ch->fadeInSound(1);
    EXPECT_FALSE(ch->currentSound);
}

TEST_F(SoundChannelTest, StaticsAndOperationsAreReachableByName) {
    const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass("com.tessary.models.SoundChannel");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->setStatic("masterVolume", rt::Dynamic(0.25)));
    EXPECT_TRUE(info->setStatic("muted", rt::Dynamic(true)));
    EXPECT_DOUBLE_EQ(SoundChannel::masterVolume, 0.25);
    // Called through the registry, the reset has to undo both statics set above: the master goes
    // from 0.25 back to 1.0 and muted back to false.
    info->getStaticFunction("resetStatics")->call({});
    EXPECT_DOUBLE_EQ(SoundChannel::masterVolume, 1.0);
    EXPECT_FALSE(SoundChannel::muted);

    auto ch = channel(11);
    auto hum = clip(1, "Hum", 3);
    ch->getFieldByName("playSound").asFunction()->call({rt::Dynamic(hum)});
    EXPECT_EQ(ch->getFieldByName("currentClip"), rt::Dynamic(hum));
    EXPECT_EQ(ch->getFieldByName("channelNum"), rt::Dynamic(11));
    EXPECT_EQ(ch->getFieldByName("engine").as<com::tessary::Engine>(), h.engine);
    // Reports the end of channel 11 by hand. No audio time has passed, so it is this call that
    // frees the channel.
    h.engine->getFieldByName("soundFinished").asFunction()->call({rt::Dynamic(11)});
    EXPECT_FALSE(ch->currentSound);
}

}  // namespace

}  // namespace sound_channel_test
