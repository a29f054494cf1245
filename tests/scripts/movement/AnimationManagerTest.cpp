// The animation manager: the category hierarchy decides which request may
// replace the animation shown, a one-time animation holds off every
// request, and with no category the default for the facing shows.

#include "KitGame.h"

#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace animation_manager_test {

namespace {

using kit::Ground;
using kit::KitBench;
using kit::KitSetup;

// Drives the animation manager on a player that carries no other behaviour and has no ground, so
// whatever animation shows comes from the manager or from the test. Requests go in as named blocks
// through say(), and the outcome is read from the player's view and from the manager's category. A
// granted request shows at once, while the default for the facing appears only in a step, so tests
// that expect the default step first. Each case uses a new bench, since category and one-time flag
// persist between calls.
KitSetup managerAlone() {
    KitSetup s;
    for (auto& a : kit::packAttachments())
        if (a.id == 169) s.behaviours.push_back(a);
    s.ground = Ground::Nothing;
    return s;
}

// Reads the picture actually on view and not the manager's own record, so the two can be checked
// against each other.
std::string shown(KitBench& kit) { return testsupport::ScriptBench::view(kit.player()).animation; }

TEST(AnimationManager, TheHierarchyDecidesWhichRequestIsGranted) {
    // A category already in force, one that asks to replace it, and whether it may.
    struct Case {
        const char* current;
        const char* requested;
        bool granted;
    };
    // The rules behind the pairs: a listed category yields to one of equal or higher rank, so
    // Falling may replace Falling. An unlisted one such as Dancing ranks below all listed ones,
    // but may replace another unlisted one or an empty category.
    const Case cases[] = {
        {"Walking", "Jumping", true},          {"Jumping", "Walking", false},    {"Falling", "Ducking", true},
        {"Falling", "Ground Pounding", true},  {"Falling", "Running", false},    {"Falling", "Air Jumping", false},
        {"Falling", "Falling", true},          {"Jumping", "Dancing", false},    {"", "Dancing", true},
        {"Dancing", "Singing", true},          {"Dancing", "Walking", true},     {"Ground Pounding", "Ducking", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " <- " + c.requested);
        KitBench kit(managerAlone());
        kit.step();
        ASSERT_EQ(shown(kit), "Idle L");
        // Written directly, so the picture remains the default. A refused request is then
        // recognised by Idle L still showing.
        kit.setAttribute("Animation Manager", "_CurrentCategory", c.current);
        EXPECT_TRUE(kit.say("Animation Manager", "_customBlock_LoopAnim", {"Jump R", c.requested}).isNull());
        // The animation asked for is the same in every case; only the category decides.
        EXPECT_EQ(shown(kit), c.granted ? "Jump R" : "Idle L");
        EXPECT_EQ(kit.say("Animation Manager", "_customBlock_GetCat").toString(), c.granted ? c.requested : c.current);
        EXPECT_EQ(kit.say("Animation Manager", "_customBlock_CategorySameAs", {c.requested}), rt::Dynamic(c.granted));
    }
}

TEST(AnimationManager, ClearingTheCurrentCategoryBringsBackTheDefault) {
    KitBench kit(managerAlone());
    kit.setValue("Facing Right?", true);
    kit.say("Animation Manager", "_customBlock_LoopAnim", {"Walk R", "Walking"});
    kit.step();
    EXPECT_EQ(shown(kit), "Walk R");
    // Naming a category that is not the current one must change nothing, so a state that ends late
    // cannot clear the one that followed it.
    kit.say("Animation Manager", "_customBlock_ClearAnimCat", {"Jumping"});
    kit.step();
    EXPECT_EQ(shown(kit), "Walk R");
    EXPECT_EQ(kit.say("Animation Manager", "_customBlock_GetCat").toString(), "Walking");
    kit.say("Animation Manager", "_customBlock_ClearAnimCat", {"Walking"});
    EXPECT_EQ(kit.say("Animation Manager", "_customBlock_GetCat").toString(), "");
    // Clearing empties the category at once, but the old picture stays until the next step puts
    // the default in place.
    EXPECT_EQ(shown(kit), "Walk R");
    kit.step();
    EXPECT_EQ(shown(kit), "Idle R");

    kit.say("Animation Manager", "_customBlock_LoopAnim", {"Jump R", "Jumping"});
    // Takes no name and clears whatever is current, here Jumping.
    kit.say("Animation Manager", "_customBlock_ClearCat");
    EXPECT_EQ(kit.say("Animation Manager", "_customBlock_CategorySameAs", {""}), rt::Dynamic(true));
}

TEST(AnimationManager, TheDefaultFollowsTheFacingByTheKitsTruthTest) {
    struct Case {
        const char* what;
        rt::Dynamic facing;
        bool set;
        const char* animation;
    };
    // Only true and the text true count as facing right. The number 1 does not, and neither does a
    // value that was never set.
    const Case cases[] = {{"no value", rt::Dynamic(), false, "Idle L"}, {"true", true, true, "Idle R"},
                          {"the text true", "true", true, "Idle R"},    {"false", false, true, "Idle L"},
                          {"the text false", "false", true, "Idle L"},  {"a number", 1, true, "Idle L"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitBench kit(managerAlone());
        if (c.set) kit.setValue("Facing Right?", c.facing);
        kit.step();
        EXPECT_EQ(shown(kit), c.animation);
    }
}

TEST(AnimationManager, AOneTimeAnimationHoldsOffRequestsUntilItEnds) {
    KitBench kit(managerAlone());
    kit.step();
    kit.say("Animation Manager", "_customBlock_PlayOnce", {"Once"});
    EXPECT_EQ(shown(kit), "Once");
    EXPECT_EQ(kit.attribute("Animation Manager", "Playing One Time?"), rt::Dynamic(true));
    int steps = 0;
    // The limit of 50 ends the loop if the flag never drops, and the range check below then fails.
    while (kit.attribute("Animation Manager", "Playing One Time?") == rt::Dynamic(true) && steps < 50) {
        kit.say("Animation Manager", "_customBlock_LoopAnim", {"Walk R", "Walking"});
        EXPECT_EQ(shown(kit), "Once") << "step " << steps;
        // A refused request must leave no category behind, or the default could not take over when
        // the animation ends.
        EXPECT_EQ(kit.say("Animation Manager", "_customBlock_GetCat").toString(), "");
        kit.step();
        ++steps;
    }
    // Two frames of 40 ms; with no category the default takes over in the
    // step the animation ends.
    EXPECT_GE(steps, 7);
    // 80 ms are 8 steps of 10 ms; the range allows for one step less or two more.
    EXPECT_LE(steps, 10);
    EXPECT_EQ(shown(kit), "Idle L");
    kit.say("Animation Manager", "_customBlock_LoopAnim", {"Walk R", "Walking"});
    EXPECT_EQ(shown(kit), "Walk R");
}

TEST(AnimationManager, AOneTimeLoopingAnimationBlocksUntilClearedByName) {
    KitBench kit(managerAlone());
    kit.say("Animation Manager", "_customBlock_PlayOnce", {"Walk L"});
    // Half a second is far longer than a one-time animation should need, but a looping one never
    // reaches an end that would lower the flag.
    kit.step(50);
    kit.say("Animation Manager", "_customBlock_LoopAnim", {"Jump R", "Jumping"});
    EXPECT_EQ(shown(kit), "Walk L");
    // Lowering the flag by hand is what lets requests through again.
    kit.setAttribute("Animation Manager", "_PlayingOneTime", false);
    kit.say("Animation Manager", "_customBlock_LoopAnim", {"Jump R", "Jumping"});
    EXPECT_EQ(shown(kit), "Jump R");
}

TEST(AnimationManager, DisabledItShowsNoDefaultAndGetsNoBlocks) {
    KitBench kit(managerAlone());
    kit.step();
    kit.player()->behaviors->disableBehavior("Animation Manager");
    kit.player()->setAnimation("Walk L");
    // With the manager running, this would bring up Idle R in the next step, so Walk L staying
    // proves that no default is applied.
    kit.setValue("Facing Right?", true);
    kit.step(3);
    EXPECT_EQ(shown(kit), "Walk L");
    EXPECT_TRUE(kit.say("Animation Manager", "_customBlock_LoopAnim", {"Jump R", "Jumping"}).isNull());
    // Null and not an empty text: the block was not run at all, whereas the attribute read below
    // still answers.
    EXPECT_TRUE(kit.say("Animation Manager", "_customBlock_GetCat").isNull());
    EXPECT_EQ(shown(kit), "Walk L");
    EXPECT_EQ(kit.attribute("Animation Manager", "Current Category").toString(), "");
}

TEST(AnimationManager, EachManagerHasItsOwnHierarchy) {
    auto make = [] {
        std::vector<rt::Dynamic> args{0, rt::Dynamic(), rt::Dynamic()};
        return rt::ClassRegistry::instance().createInstance("scripts.Design_169_169_AnimationManager", args);
    };
    auto one = make();
    auto two = make();
    ASSERT_TRUE(one && two);
    auto a = one->getFieldByName("_CategoryHierarchy").asArray();
    auto b = two->getFieldByName("_CategoryHierarchy").asArray();
    ASSERT_TRUE(a && b);
    // With one shared array, a change to one manager's ranking would also change the other's.
    EXPECT_NE(a.get(), b.get());
    ASSERT_EQ(a->length(), 9);
    // The highest rank stands first and the lowest last, which is why Walking yields to every
    // other listed category.
    EXPECT_EQ(a->get(0).toString(), "Ground Pounding");
    EXPECT_EQ(a->get(8).toString(), "Walking");
}

}  // namespace

}  // namespace animation_manager_test
