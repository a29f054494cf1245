// Sounds read from generated Ogg Vorbis files: decoded whole and streamed.

#include "framework/media/Mixer.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundChannel.h"
#include "framework/media/VorbisStream.h"
#include "framework/media/dummy/ManualAudioBackend.h"
#include "runtime/Function.h"
#include "support/OggFiles.h"
#include "support/Reproducers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace sound_file_test {

namespace {

using fw::Mixer;
using fw::Sound;
using testsupport::OggFiles;

// Sum of squares over the half-open range [from, to), cut off at the end of the data. The bounds
// count samples, so a stereo frame takes up two. Exactly 0 means that every sample in the range is
// silent.
double energy(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) sum += samples[i] * samples[i];
    return sum;
}

class SoundFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also skips the test body, but TearDown still runs, so shutdown is then
        // called without a start from this SetUp.
        if (!OggFiles::available()) GTEST_SKIP() << "sox is not installed";
        auto backend = std::make_unique<fw::ManualAudioBackend>(44100);
        out = backend.get();
        ASSERT_TRUE(Mixer::instance().start(std::move(backend)));
    }
    void TearDown() override { Mixer::instance().shutdown(); }

    fw::ManualAudioBackend* out = nullptr;
};

TEST_F(SoundFileTest, EffectDecodesWholeAndPlays) {
    const std::string path = OggFiles::tone("effect", 0.5);
    ASSERT_FALSE(path.empty());
    auto sound = Sound::load(path);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->get_length(), 500);
    auto ch = sound->play();
    // Half a second is 22050 output frames, or 44100 interleaved samples. The 100 extra frames
    // must be pure silence.
    auto mixed = out->pull(22050 + 100);
    EXPECT_GT(energy(mixed, 0, 44100), 100.0);
    EXPECT_EQ(energy(mixed, 44100, mixed.size()), 0.0);
    bool ended = false;
    // Listening only now is early enough: the end has been mixed, but it is not sent before
    // deliverPending.
    ch->addEventListener(fw::SoundChannel::SOUND_COMPLETE, rt::makeClosure("end", 1, [&](std::vector<rt::Dynamic>&) {
                             ended = true;
                             return rt::Dynamic();
                         }));
    Mixer::instance().deliverPending();
    EXPECT_TRUE(ended);
}

TEST_F(SoundFileTest, StreamPlaysFromAnOffsetAndEnds) {
    const std::string path = OggFiles::tone("music", 1.0, 22050, 2);
    ASSERT_FALSE(path.empty());
    auto sound = Sound::stream(path);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->get_length(), 1000);
    auto ch = sound->play(750);
    ASSERT_TRUE(ch);
    EXPECT_DOUBLE_EQ(ch->get_position(), 750.0);
    // 4410 frames are 100 ms, which takes the position from 750 to 850 whatever rate the file
    // itself has.
    auto mixed = out->pull(4410);
    EXPECT_NEAR(ch->get_position(), 850.0, 1e-9);
    EXPECT_GT(energy(mixed, 0, mixed.size()), 10.0);
    // Only 150 ms are left, so this second runs well past the end. The position must stop at the
    // length of the file and not count the silence.
    out->pull(44100);
    Mixer::instance().deliverPending();
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_NEAR(ch->get_position(), 1000.0, 0.1);

    // Each playback reads the file anew: two at once, independently placed.
    auto a = sound->play(0);
    auto b = sound->play(500);
    out->pull(441);
    EXPECT_NEAR(a->get_position(), 10.0, 1e-9);
    EXPECT_NEAR(b->get_position(), 510.0, 1e-9);
}

TEST_F(SoundFileTest, MissingOrBrokenFilesGiveNoSound) {
    EXPECT_EQ(Sound::load(OggFiles::folder() + "/does-not-exist.ogg"), nullptr);
    EXPECT_EQ(Sound::stream(OggFiles::folder() + "/does-not-exist.ogg"), nullptr);
    const std::string junk = OggFiles::folder() + "/junk.ogg";
    // The text starts with the four bytes that open every Ogg page, so looking at those alone
    // would not reject it. The temporary stream closes the file at the end of the statement,
    // before it is read below.
    std::ofstream(junk) << "OggS but not really a vorbis stream";
    EXPECT_EQ(Sound::load(junk), nullptr);
    EXPECT_EQ(Sound::stream(junk), nullptr);
}

// Damaged files that crashed or ran away with the memory of the decoder
// once used: whatever part decodes plays, and nothing else happens.
TEST_F(SoundFileTest, DamagedFilesDecodeOrFailQuietly) {
    for (const char* name : {"sound-abort.ogg", "sound-comment-count.ogg"}) {
        const std::string path = testsupport::Reproducers::path(name);
        // A null result is acceptable for a damaged file. If there is a buffer, the sample limit
        // bounds the memory it can take.
        if (auto buffer = fw::VorbisStream::decodeWhole(path)) {
            EXPECT_GT(buffer->channels(), 0) << name;
            EXPECT_LE(buffer->frames() * buffer->channels(), fw::VorbisStream::MAX_DECODED_SAMPLES) << name;
        }
        if (auto stream = fw::VorbisStream::open(path)) {
            // read counts in frames, so the buffer needs room for 4096 times the number of
            // channels.
            std::vector<float> samples(4096 * static_cast<std::size_t>(stream->channels()));
            // The cap of 64 reads keeps the test finite even if a damaged stream never reports its
            // end.
            for (int i = 0; i < 64 && stream->read(samples.data(), 4096) > 0; ++i) {
            }
            (void)stream->seek(0);
            // Looks at what the last reads left in the buffer; parts never written are still 0 and
            // pass.
            for (float f : samples) ASSERT_LE(std::abs(f), 1.0f) << name;
        }
        if (auto sound = Sound::load(path)) sound->play(0, 0, nullptr);
        out->pull(4410);
    }
}

// Mixes 36 voices block by block as fast as they can be pulled. 1000 blocks of 441 frames are 10
// seconds, and the music lasts 11, so no stream may end or fall silent on the way.
TEST_F(SoundFileTest, ThirtyTwoVoicesAndFourStreamsForTenSeconds) {
    const std::string musicPath = OggFiles::tone("long-music", 11.0, 22050, 1, 220.0);
    const std::string sfxPath = OggFiles::tone("short-sfx", 0.2, 44100, 1, 880.0);
    ASSERT_FALSE(musicPath.empty());
    ASSERT_FALSE(sfxPath.empty());
    auto sfx = Sound::load(sfxPath);
    ASSERT_TRUE(sfx);
    std::vector<fw::SoundChannelPtr> voices;
    // The effects repeat practically forever and are muted, so they load the mixer without adding
    // to the energy measured below. What is heard must come from the streams.
    for (int i = 0; i < 32; ++i) voices.push_back(sfx->play(0, 100000000, std::make_shared<fw::SoundTransform>(0.0)));
    std::vector<fw::SoundPtr> music;
    std::vector<fw::SoundChannelPtr> streams;
    for (int i = 0; i < 4; ++i) {
        music.push_back(Sound::stream(musicPath));
        ASSERT_TRUE(music.back());
        streams.push_back(music.back()->play(0, 0, std::make_shared<fw::SoundTransform>(0.2)));
    }
    // Every 10 ms of the mix carries the streams: none of them stalls.
    for (int block = 0; block < 1000; ++block) {
        auto mixed = out->pull(441);
        ASSERT_GT(energy(mixed, 0, mixed.size()), 1.0) << "silent block " << block;
    }
    Mixer::instance().deliverPending();
    // 32 effects and 4 streams: nothing was dropped and nothing ended early.
    EXPECT_EQ(Mixer::instance().voiceCount(), 36);
    for (auto& s : streams) EXPECT_NEAR(s->get_position(), 10000.0, 1e-6);
}

}  // namespace

}  // namespace sound_file_test
