// The sample level's sounds on the manual audio output: a jump plays the
// jump sound on a free channel, which comes free again when the sound ends;
// the music loops on its channel and a scene reload keeps it playing.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/SoundChannel.h"
#include "framework/media/SoundChannel.h"
#include "runtime/Trace.h"
#include "support/ContentFolder.h"
#include "support/engine/ManualSound.h"
#include "support/engine/WindowInputRig.h"

#include "SampleEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sample_sound_test {

namespace {

using namespace com::tessary;
using models::SoundChannel;

TEST(SampleSound, TheJumpSoundEndsAndFreesItsChannelAndTheMusicPlaysOnThroughAReload) {
    testsupport::ManualSound sound;
    ASSERT_TRUE(sound.start());
    auto game = testsupport::ContentFolder::sampleGame(nullptr, true);
    game->useAsContent();
    std::ifstream in(game->file("config/game-config.json"));
    std::stringstream text;
    text << in.rdbuf();
    Config::loadFromString(text.str());
    auto rig = std::make_unique<testsupport::WindowInputRig>(testsupport::WindowInputRig::Factory{}, &testsupport::runGameContent);
    Input::loadInputConfig();
    Engine& e = *rig->harness->engine;
    auto channel = [&e](int n) { return std::dynamic_pointer_cast<SoundChannel>(e.channels[static_cast<std::size_t>(n)]); };
    auto playing = [&](const std::string& name) {
        for (std::size_t n = 0; n < e.channels.size(); ++n)
            if (auto c = channel(static_cast<int>(n)); c && c->currentSound && c->currentClip && c->currentClip->name == name) return c;
        return std::shared_ptr<SoundChannel>();
    };
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            rig->step();
            sound.listen(10);
        }
    };

    auto music = playing("Theme");
    ASSERT_TRUE(music) << "the music starts with the scene";
    const auto playback = music->currentSound;
    steps(150);  // the player lands

    rig->key(true, SDLK_UP);
    steps(2);
    rig->key(false, SDLK_UP);
    auto jump = playing("Jump");
    ASSERT_TRUE(jump) << "the jump is heard";
    steps(30);  // the sound lasts 0.15 s
    EXPECT_FALSE(jump->currentSound) << "its channel is free again";

    steps(250);  // past the end of the 2 s theme: it loops
    EXPECT_EQ(music->currentSound, playback);

    rt::TraceCapture traces;
    e.switchScene(0, behavior::ScriptScenes::createFadeOut(0.3, std::nullopt), behavior::ScriptScenes::createFadeIn(0.3, std::nullopt));
    steps(100);
    ASSERT_FALSE(traces.texts().empty());
    EXPECT_EQ(e.scene->ID, 0);
    EXPECT_EQ(channel(31)->currentSound, playback) << "the reload keeps the music playing";

    rig.reset();
    testsupport::ContentFolder::dropContent();
    sound.stop();
}

}  // namespace

}  // namespace sample_sound_test
