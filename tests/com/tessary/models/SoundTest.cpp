// Sound resources over written content and generated Ogg files: effects
// load and unload with their atlas (stopping the channels that play them),
// music opens its file on every start, and the engine started on the
// content registry makes its 32 channels.

#include "com/tessary/models/Sound.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/models/SoundChannel.h"
#include "framework/media/Mixer.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "framework/media/dummy/ManualAudioBackend.h"
#include "runtime/Trace.h"
#include "support/OggFiles.h"
#include "support/content/ContentFiles.h"
#include "support/content/ImageAssets.h"
#include "support/engine/EngineHarness.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sound_test {

namespace {

using namespace com::tessary;
using models::Sound;
using models::SoundChannel;
using models::SoundPtr;

// The whole file as raw bytes. Binary mode keeps the Ogg data untouched by line-end translation,
// and a path that cannot be opened gives an empty string instead of an error.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Boom (effect 30) and Theme (music 31) in atlas 1, which no scene asks
// for; Gone (music 32) has no file.
class SoundTest : public ::testing::Test {
protected:
    // The order matters: the sound files and the content records are installed first, then the
    // mixer gets its backend, and the engine starts last, on a content registry that already has
    // all of it to read.
    void SetUp() override {
        // A skip here also keeps the test body from running, but TearDown still follows, so it
        // must cope with a mixer that was never started.
        if (!testsupport::OggFiles::available()) GTEST_SKIP() << "sox is not installed";
        const std::string tone = testsupport::OggFiles::tone("sound-test", 1.0);
        ASSERT_FALSE(tone.empty());
        assets.addFile("assets/sfx/sound-30.ogg", fileBytes(tone));
        assets.addFile("assets/music/sound-31.ogg", fileBytes(tone));
        assets.install();

        files.resource<io::tdx::TdxMusic>(30, "Boom", 1)->setType("ogg");
        auto theme = files.resource<io::tdx::TdxMusic>(31, "Theme", 1);
        theme->setStream(true);
        theme->setType("ogg");
        // Streamed like Theme, but no asset is added for it, so starting it has nothing to open.
        files.resource<io::tdx::TdxMusic>(32, "Gone")->setStream(true);
        auto& atlases = files.gameRecord->createAtlases(1);
        auto& a = atlases.next<io::tdx::game::TdxAtlas>();
        a.setId(1);
        a.setName("Level");
        auto& members = a.createMembers(2);
        // Both IDs go into the atlas, the effect and the music, so one loadAtlas(1) shows how
        // differently the two are treated.
        for (int m : {30, 31}) members.writeInt(m);
        files.sceneHeaders = {{1, "Level"}};
        files.install();

        auto backend = std::make_unique<fw::ManualAudioBackend>(44100);
        ASSERT_TRUE(fw::Mixer::instance().start(std::move(backend)));
        harness.customContent = std::make_shared<engine::DataGameContent>();
        harness.start();
    }
    // The mixer is one instance for the whole process, so each test has to stop it before the next
    // one starts it with a backend of its own.
    void TearDown() override { fw::Mixer::instance().shutdown(); }

    std::shared_ptr<SoundChannel> channel(int n) const {
        // An index past the last channel throws from at(); an entry of another type comes back
        // null, which the callers' assertions catch.
        return std::dynamic_pointer_cast<SoundChannel>(harness.engine->channels.at(static_cast<std::size_t>(n)));
    }
    // Null when the ID names no resource or one that is not a sound.
    static SoundPtr sound(int id) { return std::dynamic_pointer_cast<Sound>(Data::get()->resource(id)); }

    testsupport::ImageAssets assets;
    testsupport::ContentFiles files;
    testsupport::EngineHarness harness{false};
};

TEST_F(SoundTest, TheEngineMakesItsThirtyTwoChannels) {
    auto& channels = harness.engine->channels;
    ASSERT_EQ(channels.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        auto c = channel(i);
        ASSERT_TRUE(c) << i;
        EXPECT_EQ(c->channelNum, i);
        EXPECT_EQ(c->engine.lock(), harness.engine);
        EXPECT_FALSE(c->currentSound);
        EXPECT_DOUBLE_EQ(c->volume, 1.0);
        EXPECT_DOUBLE_EQ(c->transform->volume, 1.0);
    }
}

TEST_F(SoundTest, AnEffectPlaysWhileItsAtlasIsLoaded) {
    auto boom = sound(30);
    ASSERT_TRUE(boom);
    EXPECT_FALSE(boom->src) << "its atlas is not active";
    {
        // The capture lives in its own block, so it ends before the atlas is loaded. Comparing the
        // whole list demands exactly one message for the refused start.
        rt::TraceCapture traces;
        EXPECT_FALSE(channel(0)->playSound(boom));
        EXPECT_EQ(traces.texts(), std::vector<std::string>{"Trying to play uninitialized sound: Boom - 30"});
        EXPECT_FALSE(channel(0)->currentSound);
    }

    Data::get()->loadAtlas(1);
    ASSERT_TRUE(boom->src);
    // The tone lasts 1.0 second, hence 1000 milliseconds.
    EXPECT_EQ(boom->src->get_length(), 1000);
    // A second sound made from the same tone but outside the atlas. If the unload stopped channels
    // by anything broader than the sound itself, channel 5 would fall silent too.
    auto other = std::make_shared<Sound>();
    other->src = fw::Sound::load(testsupport::OggFiles::tone("sound-test", 1.0));
    for (int n : {3, 7}) ASSERT_TRUE(channel(n)->playSound(boom));
    ASSERT_TRUE(channel(5)->loopSound(other));
    // Held here because the unload clears the channel's own pointer; without it there would be
    // nothing left to ask whether playback really stopped.
    auto onSeven = channel(7)->currentSound;

    Data::get()->unloadAtlas(1);
    EXPECT_FALSE(boom->src);
    for (int n : {3, 7}) {
        EXPECT_FALSE(channel(n)->currentSound) << n;
        EXPECT_FALSE(channel(n)->currentSource) << n;
    }
    EXPECT_FALSE(onSeven->isPlaying());
    EXPECT_TRUE(channel(5)->currentSound) << "another sound plays on";
    EXPECT_TRUE(channel(5)->currentSound->isPlaying());
    EXPECT_FALSE(channel(3)->playSound(boom));
}

TEST_F(SoundTest, MusicOpensItsFileOnEveryStart) {
    auto theme = sound(31);
    ASSERT_TRUE(theme);
    Data::get()->loadAtlas(1);
    EXPECT_FALSE(theme->src) << "music loads nothing with its atlas";
    ASSERT_TRUE(channel(0)->loopSound(theme));
    // Keeping the first source alive also keeps its address taken, so the later inequality cannot
    // fail or pass by a reused allocation.
    auto first = theme->src;
    ASSERT_TRUE(first);
    EXPECT_EQ(channel(0)->currentSource, first);
    // The second start, on another channel, replaces the source in the shared Sound object, while
    // channel 0 plays on with the one it was given.
    ASSERT_TRUE(channel(1)->playSound(theme));
    EXPECT_NE(theme->src, first);

    Data::get()->unloadAtlas(1);
    EXPECT_TRUE(channel(0)->currentSound) << "an atlas unload leaves music alone";

    auto gone = sound(32);
    ASSERT_TRUE(gone);
    rt::TraceCapture traces;
    EXPECT_FALSE(channel(2)->playSound(gone));
    auto texts = traces.texts();
    // Searched for rather than compared as a whole, so other messages traced during the failed
    // start do not matter.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Trying to play uninitialized sound: Gone - 32"), texts.end());
    EXPECT_FALSE(channel(2)->currentSound);
}

}  // namespace

}  // namespace sound_test
