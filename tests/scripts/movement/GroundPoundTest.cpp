// Ground pound: settings only. Whatever they say, the player moves and
// animates as without them.

#include "KitGame.h"

#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ground_pound_test {

namespace {

using kit::KitBench;
using kit::KitSetup;

// Written by field name, as scripts write attributes.
// What the player does over 100 steps of walking right and a jump.
std::vector<std::string> walk(const std::vector<std::pair<std::string, rt::Dynamic>>& settings) {
    KitBench kit(kit::wholeKit());
    for (const auto& [name, value] : settings) {
        kit.setAttribute("Ground Pound", name, value);
        // Reading the setting back shows that the write arrived. Otherwise equal walks could
        // simply mean that nothing had been set.
        EXPECT_EQ(kit.attribute("Ground Pound", name), value);
    }
    std::vector<std::string> out;
    for (int i = 0; i < 100; ++i) {
        // Right and Down stay held to the end once pressed, so the walk covers standing, walking,
        // a jump with an early release, and the Down key.
        if (i == 5) kit.bench().press("Right");
        if (i == 40) kit.bench().press("Up");
        if (i == 45) kit.bench().release("Up");
        if (i == 60) kit.bench().press("Down");
        kit.step();
        const auto& p = *kit.player();
        // Each step becomes one line of text with position, speed, animation and flags, so a
        // mismatch prints both states in full.
        std::string line = std::to_string(p.getX(false)) + " " + std::to_string(p.getY(false)) + " " +
                           std::to_string(p.getXVelocity()) + " " + std::to_string(p.getYVelocity()) + " " +
                           testsupport::ScriptBench::view(kit.player()).animation;
        for (const char* name : {"On Ground?", "Facing Right?", "Is Running?", "Is Falling?", "Is Ducking?", "Is Pushing?",
                                 "Is Jumping?"})
            line += " " + p.getActorValue(name).toString();
        out.push_back(line);
    }
    return out;
}

TEST(GroundPound, ItsSettingsChangeNothingTheActorDoes) {
    const auto plain = walk({});
    // The key settings name controls that the walk presses, and pounding is switched on, so a
    // pound that did anything would have its chance to show.
    const auto set = walk({{"_CanPound", true},
                           {"_GroundPoundKey", "Up"},
                           {"_DownKey", "Right"},
                           {"_DownKeyRequired", false},
                           {"_Force", 500},
                           {"_PoundRightAnimation", "Jump R"},
                           {"_PoundLeftAnimation", "Jump L"},
                           {"_OldX", 1000},
                           {"_AnimationCategory", "Walking"}});
    // Checked first because the loop below indexes both lists by the length of the first.
    ASSERT_EQ(plain.size(), set.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i], set[i]) << "step " << i;
}

TEST(GroundPound, ItsInitRegistersNoListener) {
    KitSetup s;
    // The whole kit has to be asked for, since the short list leaves 181 out. With it as the only
    // behaviour, any listener found on the player would be its own.
    for (auto& a : kit::packAttachments(true))
        if (a.id == 181) s.behaviours.push_back(a);
    KitBench kit(s);
    kit.step(3);
    const auto& p = *kit.player();
    // A list that was never made and an empty one both mean that nothing was registered.
    EXPECT_TRUE(!p.whenUpdatedListeners || p.whenUpdatedListeners->length() == 0);
    EXPECT_TRUE(!p.collisionListeners || p.collisionListeners->length() == 0);
    EXPECT_TRUE(!p.whenDrawingListeners || p.whenDrawingListeners->length() == 0);
    // The defaults can be read under the display names too, which shows that the behaviour is
    // really attached and the empty lists are not due to its absence.
    EXPECT_EQ(kit.attribute("Ground Pound", "Ground Pound Key").toString(), "Down");
    EXPECT_EQ(kit.attribute("Ground Pound", "Animation Category").toString(), "Ground Pounding");
    EXPECT_TRUE(kit.bench().log().hasNone({.kind = "message"}));
}

}  // namespace

}  // namespace ground_pound_test
