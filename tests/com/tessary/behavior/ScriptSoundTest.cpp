// The scripts' sound functions over the engine's 32 real channels on the
// manual audio back end: which channel a sound takes, volumes and fades in
// the scripts' units, lengths and positions, and bad channel numbers.

#include "com/tessary/behavior/ScriptSound.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/SoundChannel.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "framework/tween/Actuate.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/ManualSound.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace script_sound_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSound;
using com::tessary::models::Sound;
using com::tessary::models::SoundChannel;
using com::tessary::models::SoundChannelPtr;
using com::tessary::models::SoundPtr;

using testsupport::ManualSound;

class ScriptSoundTest : public ::testing::Test {
protected:
    // A fatal ASSERT here makes googletest skip the test body but still run TearDown, so
    // stopEngine is also called after a start that failed.
    void SetUp() override {
        ASSERT_TRUE(sound.startEngine(h, true));
    }
    void TearDown() override {
        sound.stopEngine();
    }

    // The cast gives null for a slot that holds something other than a SoundChannel, and heard()
    // and busy() dereference the result unchecked. They may only be used while the slots they
    // visit hold real channels, and n must lie from 0 to 31.
    SoundChannelPtr channel(int n) const {
        return std::dynamic_pointer_cast<SoundChannel>(h.engine->channels[static_cast<std::size_t>(n)]);
    }
    // Output volume of a channel's playback.
    double heard(int n) const { return channel(n)->currentSound->volume(); }
    void listen(double ms) { sound.listen(ms); }
    void waitForFade(double ms) { ManualSound::waitForFade(h, ms); }
    // Lengths are given in seconds here while the script functions answer in milliseconds, so
    // clip(1, 3) has a length of 3000.
    static SoundPtr clip(int id, double seconds) { return ManualSound::clip(id, "Clip " + std::to_string(id), seconds); }
    // The channel numbers that hold a playback.
    std::vector<int> busy() const {
        // The numbers come out in ascending order, so a result can be compared with a plain list.
        // A paused channel keeps its playback and is counted; one that was stopped or whose clip
        // ran out is not.
        std::vector<int> numbers;
        for (int n = 0; n < Script::CHANNELS; ++n)
            if (channel(n)->currentSound) numbers.push_back(n);
        return numbers;
    }

    // Members are destroyed in reverse order, so sound goes first, while the harness it was
    // started with still exists.
    testsupport::EngineHarness h{false};
    ManualSound sound;
};

TEST_F(ScriptSoundTest, APlayTakesTheLowestFreeChannel) {
    struct Case {
        const char* what;
        // Runs after all channels were stopped and brings them into the state the case needs,
        // before the sound under test is started.
        std::function<void(ScriptSoundTest&)> before;
        bool loop;
        std::vector<int> busyAfter;
        // An empty list also tells the loop below that the sound must have found a channel; a
        // message means that it must have found none.
        std::vector<std::string> traces;
    };
    const SoundPtr hum = clip(1, 1);
    // Builds the preparation step of a table entry. The inner closure copies hum and the list,
    // because it runs later in the loop, when the parameter of this call no longer exists.
    auto playOn = [hum](std::vector<int> numbers) {
        return [hum, numbers](ScriptSoundTest&) {
            for (int n : numbers) ScriptSound::playSoundOnChannel(hum, n);
        };
    };
    std::vector<int> all(Script::CHANNELS);
    for (int n = 0; n < Script::CHANNELS; ++n) all[static_cast<std::size_t>(n)] = n;
    // In the gap case hum plays on 0 and 2, so the new sound goes to 1 and the busy list becomes
    // 0, 1, 2. In the paused case channel 5 still counts as taken, so the sound goes on to 6.
    const std::vector<Case> cases = {
        {"nothing playing", playOn({}), false, {0}, {}},
        {"a paused channel is busy",
         [&](ScriptSoundTest& t) {
             playOn({0, 1, 2, 3, 4, 5})(t);
             ScriptSound::pauseSoundOnChannel(5);
         },
         false, {0, 1, 2, 3, 4, 5, 6}, {}},
        {"a gap is filled first", playOn({0, 2}), true, {0, 1, 2}, {}},
        {"a play of no clip keeps the channel busy",
         [&](ScriptSoundTest& t) {
             playOn({0})(t);
             ScriptSound::playSoundOnChannel(nullptr, 0);
         },
         false, {0, 1}, {}},
        {"all busy", playOn(all), false, all, {"No channels available to play sound"}},
        {"all busy, looping", playOn(all), true, all, {"No channels available to loop sound"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one engine, so what the previous case left playing has to go before the
        // next one sets up its channels.
        ScriptSound::stopAllSounds();
        c.before(*this);
        // Keeps each channel's playback as it stood before the call. A full set of channels must
        // come out with the same playback objects, which a busy list alone could not show.
        std::vector<rt::Dynamic> before;
        for (int n = 0; n < Script::CHANNELS; ++n) before.push_back(rt::Dynamic(channel(n)->currentSound));
        // Capturing starts after the preparation, so the list holds only what the play or loop
        // call itself traces.
        rt::TraceCapture traces;
        auto next = clip(2, 10);
        if (c.loop) {
            ScriptSound::loopSound(next);
        } else {
            ScriptSound::playSound(next);
        }
        EXPECT_EQ(traces.texts(), c.traces);
        EXPECT_EQ(busy(), c.busyAfter);
        // Only next is looked for, and hum is a different clip, so a match marks the channel the
        // new sound took. Exactly one match is expected when it was played and none when it was
        // turned away, which also rules out one sound landing on two channels.
        int taken = 0;
        for (int n = 0; n < Script::CHANNELS; ++n) {
            if (channel(n)->currentClip != next) continue;
            ++taken;
            EXPECT_EQ(channel(n)->looping, c.loop);
        }
        EXPECT_EQ(taken, c.traces.empty() ? 1 : 0);
        if (!c.traces.empty()) {
            for (int n = 0; n < Script::CHANNELS; ++n)
                EXPECT_EQ(rt::Dynamic(channel(n)->currentSound), before[static_cast<std::size_t>(n)]) << "channel " << n;
        }
    }

    // All channels are free here, so a null clip is ignored for its own sake: it starts nothing
    // and does not report a lack of channels.
    ScriptSound::stopAllSounds();
    rt::TraceCapture traces;
    ScriptSound::playSound(nullptr);
    ScriptSound::loopSound(nullptr);
    EXPECT_TRUE(busy().empty());
    EXPECT_TRUE(traces.lines().empty());
}

TEST_F(ScriptSoundTest, ChannelCallsReachTheirChannelAndAFinishedOneIsFreeAgain) {
    auto beep = clip(1, 0.1);
    ScriptSound::playSoundOnChannel(beep, 3);
    EXPECT_EQ(busy(), std::vector<int>({3}));
    // The beep lasts 100 ms, so 150 ms take it past its end, and channel 3 gives up its playback
    // without a stop call.
    listen(150);
    EXPECT_TRUE(busy().empty());
    ScriptSound::playSound(beep);
    EXPECT_EQ(busy(), std::vector<int>({0}));

    auto song = clip(2, 3);
    ScriptSound::loopSoundOnChannel(song, 4);
    EXPECT_TRUE(channel(4)->looping);
    // Half a second of a 3 second loop stays within the first round. Nothing is listened to
    // between pause and resume, so the position must still be 500 afterwards: resuming goes on
    // from the pause and does not start again.
    listen(500);
    ScriptSound::pauseSoundOnChannel(4);
    EXPECT_TRUE(channel(4)->paused);
    ScriptSound::resumeSoundOnChannel(4);
    EXPECT_FALSE(channel(4)->paused);
    EXPECT_DOUBLE_EQ(channel(4)->currentSound->get_position(), 500);
    ScriptSound::stopSoundOnChannel(4);
    EXPECT_FALSE(channel(4)->currentSound);
}

TEST_F(ScriptSoundTest, VolumesAreFractionsTimesTheMaster) {
    for (int n : {0, 3, 5}) ScriptSound::playSoundOnChannel(clip(n, 10), n);
    // The volume comes first and the channel second, whereas the fade functions take the channel
    // first. Both are numbers that C++ converts silently, so a swapped pair is easy to miss.
    ScriptSound::setVolumeForChannel(0.5, 5);
    EXPECT_DOUBLE_EQ(heard(5), 0.5);

    // The master applies to playbacks that are already running as well as to later settings.
    // Channel 5 drops from 0.5 to 0.25 without being set again, and channel 3 gets 0.8 times 0.5,
    // which is 0.4.
    ScriptSound::setVolumeForAllSounds(0.5);
    ScriptSound::setVolumeForChannel(0.8, 3);
    EXPECT_DOUBLE_EQ(heard(3), 0.4);
    EXPECT_DOUBLE_EQ(heard(5), 0.25);

    // Silence through the master must not overwrite the channels' own volumes. Back at 1, they are
    // heard at 1.0, 0.8 and 0.5 again.
    ScriptSound::setVolumeForAllSounds(0);
    for (int n : {0, 3, 5}) EXPECT_DOUBLE_EQ(heard(n), 0.0) << n;
    ScriptSound::setVolumeForAllSounds(1);
    EXPECT_DOUBLE_EQ(heard(0), 1.0);
    EXPECT_DOUBLE_EQ(heard(3), 0.8);
    EXPECT_DOUBLE_EQ(heard(5), 0.5);
    EXPECT_DOUBLE_EQ(channel(7)->volume, 1.0) << "idle channels keep their own volume";

    ScriptSound::mute();
    ScriptSound::unmute();
    EXPECT_DOUBLE_EQ(heard(3), 0.8);
    EXPECT_DOUBLE_EQ(SoundChannel::masterVolume, 1.0);
    EXPECT_FALSE(SoundChannel::muted);
}

TEST_F(ScriptSoundTest, FadesTakeSecondsAndPercent) {
    // With the master at 0.8, a fade to 50 percent would end at 0.4 if the master were multiplied
    // in. The 0.5 expected below tells the two apart, as does the later fade in, which ends at
    // 1.0.
    SoundChannel::masterVolume = 0.8;
    ScriptSound::playSoundOnChannel(clip(1, 20), 2);
    // The arguments are channel, seconds and percent, so this fade needs 1800 ms. It moves the
    // volume of the playback only; the channel's own volume stays at 1.0.
    ScriptSound::fadeSoundOnChannel(2, 1.8, 50);
    waitForFade(1800);
    EXPECT_NEAR(heard(2), 0.5, 1e-12) << "a fade's end ignores the master volume";
    EXPECT_DOUBLE_EQ(channel(2)->volume, 1.0);

    ScriptSound::fadeOutSoundOnChannel(2, 1);
    waitForFade(1000);
    EXPECT_NEAR(heard(2), 0.0, 1e-12);
    ScriptSound::fadeInSoundOnChannel(2, 1);
    waitForFade(1000);
    EXPECT_NEAR(heard(2), 1.0, 1e-12);

    // Both clips last 20 seconds, longer than the 6.3 seconds of fades in this test, so neither
    // can run out before the final check. That check finds both channels busy: a fade to silence
    // does not stop a playback.
    ScriptSound::playSoundOnChannel(clip(2, 20), 6);
    ScriptSound::fadeForAllSounds(1, 25);
    EXPECT_EQ(fw::Actuate::tweenCount(), 2) << "idle channels do not fade";
    waitForFade(1000);
    EXPECT_NEAR(heard(2), 0.25, 1e-12);
    EXPECT_NEAR(heard(6), 0.25, 1e-12);
    ScriptSound::fadeOutForAllSounds(1);
    waitForFade(1000);
    EXPECT_NEAR(heard(6), 0.0, 1e-12);
    ScriptSound::fadeInForAllSounds(0.5);
    waitForFade(500);
    EXPECT_NEAR(heard(2), 1.0, 1e-12);
    EXPECT_EQ(busy(), std::vector<int>({2, 6}));
}

TEST_F(ScriptSoundTest, LengthsAndPositionsInMilliseconds) {
    EXPECT_EQ(ScriptSound::getPositionForChannel(1), 0.0) << "idle";
    EXPECT_EQ(ScriptSound::getSoundLengthForChannel(1), 0.0);
    auto song = clip(1, 3);
    EXPECT_EQ(ScriptSound::getSoundLength(song), 3000.0);
    EXPECT_EQ(ScriptSound::getSoundLength(std::make_shared<Sound>()), 0.0) << "not loaded";
    EXPECT_EQ(ScriptSound::getSoundLength(nullptr), 0.0);

    ScriptSound::playSoundOnChannel(song, 1);
    listen(1500);
    EXPECT_DOUBLE_EQ(ScriptSound::getPositionForChannel(1), 1500);
    EXPECT_EQ(ScriptSound::getSoundLengthForChannel(1), 3000.0);
    ScriptSound::pauseSoundOnChannel(1);
    listen(500);
    EXPECT_DOUBLE_EQ(ScriptSound::getPositionForChannel(1), 1500) << "paused";
    // Valid numbers run from 0 to 31, so 32 is the first one past the end. Bad numbers get the
    // same 0 as an idle channel.
    for (int n : {-1, 32, 40}) {
        EXPECT_EQ(ScriptSound::getPositionForChannel(n), 0.0) << n;
        EXPECT_EQ(ScriptSound::getSoundLengthForChannel(n), 0.0) << n;
    }
}

TEST_F(ScriptSoundTest, ANumberOutsideTheChannelsIsTracedAndChangesNothing) {
    // Channel 0 is the witness: it must still play at 0.6 once the calls with bad numbers are
    // done.
    ScriptSound::playSoundOnChannel(clip(1, 10), 0);
    ScriptSound::setVolumeForChannel(0.6, 0);
    const std::vector<std::pair<const char*, std::function<void(int)>>> calls = {
        {"playSoundOnChannel", [](int n) { ScriptSound::playSoundOnChannel(clip(2, 1), n); }},
        {"loopSoundOnChannel", [](int n) { ScriptSound::loopSoundOnChannel(clip(2, 1), n); }},
        {"stopSoundOnChannel", [](int n) { ScriptSound::stopSoundOnChannel(n); }},
        {"pauseSoundOnChannel", [](int n) { ScriptSound::pauseSoundOnChannel(n); }},
        {"resumeSoundOnChannel", [](int n) { ScriptSound::resumeSoundOnChannel(n); }},
        {"setVolumeForChannel", [](int n) { ScriptSound::setVolumeForChannel(0.1, n); }},
        {"fadeInSoundOnChannel", [](int n) { ScriptSound::fadeInSoundOnChannel(n, 1); }},
        {"fadeOutSoundOnChannel", [](int n) { ScriptSound::fadeOutSoundOnChannel(n, 1); }},
        {"fadeSoundOnChannel", [](int n) { ScriptSound::fadeSoundOnChannel(n, 1, 10); }},
    };
    for (const auto& [name, call] : calls) {
        for (int n : {40, 32, -1}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
            rt::TraceCapture traces;
            call(n);
            // This has to be an ASSERT, because the next lines index the first entry, which does
            // not exist if nothing was traced.
            ASSERT_EQ(traces.lines().size(), 1u);
            EXPECT_EQ(traces.lines()[0].text, "No sound channel " + std::to_string(n));
            EXPECT_EQ(traces.lines()[0].pos.methodName, name);
        }
    }
    EXPECT_EQ(busy(), std::vector<int>({0}));
    EXPECT_DOUBLE_EQ(heard(0), 0.6);
    EXPECT_EQ(fw::Actuate::tweenCount(), 0);
}

TEST_F(ScriptSoundTest, ReachableByNameAsScriptStatics) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    ASSERT_TRUE(cls);
    rt::FunctionPtr play = cls->getStaticFunction("playSound");
    ASSERT_TRUE(play);
    auto song = clip(1, 3);
    play->call({rt::Dynamic(song)});
    EXPECT_EQ(channel(0)->currentClip, song);
    cls->getStaticFunction("setVolumeForChannel")->call({rt::Dynamic(0.5), rt::Dynamic(0)});
    EXPECT_DOUBLE_EQ(heard(0), 0.5);
    // An argument of the wrong type gets the same 0 as a null clip instead of an error.
    EXPECT_EQ(cls->getStaticFunction("getSoundLength")->call({rt::Dynamic(rt::Map::make())}), rt::Dynamic(0.0)) << "not a sound";
    for (const char* name : {"loopSound", "stopAllSounds", "fadeForAllSounds", "getSoundByName", "getPositionForChannel", "mute", "unmute"})
        EXPECT_TRUE(cls->getStaticFunction(name)) << name;
}

TEST_F(ScriptSoundTest, ContentWithoutChannelsPlaysNothing) {
    // The engine's placeholders of content without sound.
    for (auto& slot : h.engine->channels) slot = rt::Map::make();
    // The list checked at the end must hold one message only, so the four calls before playSound
    // have to be silent. Channel 3 is a valid number, and an empty slot behind it is not reported.
    // busy() cannot be used here, since the slots no longer cast to channels.
    rt::TraceCapture traces;
    ScriptSound::stopAllSounds();
    ScriptSound::setVolumeForAllSounds(0.5);
    ScriptSound::stopSoundOnChannel(3);
    EXPECT_EQ(ScriptSound::getPositionForChannel(3), 0.0);
    ScriptSound::playSound(clip(1, 1));
    EXPECT_EQ(traces.texts(), std::vector<std::string>({"No channels available to play sound"}));
}

TEST(ScriptSoundContent, SoundsByIdAndNameAreSoundResourcesOnly) {
    testsupport::ContentFiles files;
    files.resource<com::tessary::io::tdx::TdxMusic>(3, "Jump");
    files.resource<com::tessary::io::tdx::TdxFont>(4, "Title");
    files.install();
    auto jump = ScriptSound::getSound(3);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->name, "Jump");
    EXPECT_EQ(ScriptSound::getSoundByName("Jump"), jump);
    EXPECT_EQ(ScriptSound::getSoundLength(jump), 0.0) << "its atlas is not loaded";
    EXPECT_FALSE(ScriptSound::getSound(4)) << "a font";
    EXPECT_FALSE(ScriptSound::getSoundByName("Title"));
    // Capturing begins only now, so the count covers the lookup of ID 9 and nothing that the font
    // lookups may have traced.
    rt::TraceCapture traces;
    EXPECT_FALSE(ScriptSound::getSound(9));
    EXPECT_EQ(traces.lines().size(), 1u) << "the registry names the unknown ID";
}

}  // namespace

}  // namespace script_sound_test
