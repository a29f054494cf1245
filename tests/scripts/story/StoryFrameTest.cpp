// The frame of a story scene (bars, side masks, skip button) and the
// overlays: drawing order in the front layer over the first steps, the
// skip button's mouse and "Esc", and the two overlays' fades.

#include "StoryGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace story_frame_test {

namespace {

using com::tessary::Engine;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ScriptBench;

// The create call hands nothing back here, so the actor is picked up as the last one created.
// Nothing else may be created between the two lines, or the caller would get the wrong actor.
std::shared_ptr<Actor> make(int type, double x = 0, double y = 0) {
    ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, 0);
    return std::dynamic_pointer_cast<Actor>(ScriptActors::getLastCreatedActor());
}

// The types of the given actors in the front layer's drawing order.
std::vector<int> frontOrder(ScriptBench& bench) {
    // The index comes first in the pair, so sorting puts the lowest drawn actor first. Actors
    // anchored to the screen are left out, since their place in the layer no longer counts.
    std::vector<std::pair<int, int>> found;
    for (int type : {663, 1314, 598, 700})
        for (const auto& a : bench.actorsOfType(type)) {
            const auto v = ScriptBench::view(a);
            if (v.layer == 0 && !v.onHud) found.push_back({v.indexInLayer, type});
        }
    std::sort(found.begin(), found.end());
    std::vector<int> types;
    for (const auto& [index, type] : found) types.push_back(type);
    return types;
}

// Counts over the whole log, so the number grows through a test and later checks compare running
// totals.
int skips(ScriptBench& bench) { return int(bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Skip"}).size()); }

// Type 700 is created after the frame by the stage's script, so it begins above the masks. The
// masks must climb over it in the second step, not the first.
TEST(StoryFrame, TheMasksEndAboveTheSkipButtonAndWhatFollowedItInTheSecondStep) {
    ScriptBench bench({.game = &storytest::storyGame(), .scene = 501});
    // The bars anchor themselves, so they leave the layer for the screen.
    for (const auto& bar : bench.actorsOfType(663)) EXPECT_TRUE(ScriptBench::view(bar).onHud);
    const auto skip = ScriptBench::view(bench.actorOfType(598));
    EXPECT_TRUE(skip.onHud);
    const auto bars = bench.log().all({.kind = "actor", .action = "created", .id = 663});
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0].x, -1);
    EXPECT_DOUBLE_EQ(bars[0].y, -2);
    EXPECT_DOUBLE_EQ(bars[1].y, Engine::screenHeight - 8);
    // A mask is 16 wide, so at x -16 it ends exactly at the view's left edge, and at x 320 it
    // begins exactly at the right edge of the 320 wide stage.
    const auto masks = bench.actorsOfType(1314);
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_DOUBLE_EQ(ScriptBench::view(masks[0]).x, -16);
    EXPECT_DOUBLE_EQ(ScriptBench::view(masks[1]).x, 320);

    // The last entry is drawn on top. The skip button and the bars are absent because they are on
    // the screen, not in the layer.
    const std::vector<int> before = {1314, 1314, 700};
    const std::vector<int> after = {700, 1314, 1314};
    EXPECT_EQ(frontOrder(bench), before);
    bench.step();
    EXPECT_EQ(frontOrder(bench), before);
    bench.step();
    EXPECT_EQ(frontOrder(bench), after);
    // Once only: another actor made now stays above them.
    make(700, 50, 50);
    // Ten more steps would show a mask that keeps raising itself: the new 700 would then sink
    // below the pair.
    bench.step(10);
    EXPECT_EQ(frontOrder(bench), (std::vector<int>{700, 1314, 1314, 700}));
}

// The steps a mask waits are its own: five steps under pause count for nothing, and after the
// pause it still needs two.
TEST(StoryFrame, AMaskWaitsWhileItsActorIsPausedAndOneRecycledIsNotMoved) {
    ScriptBench bench({.game = &storytest::storyGame(), .scene = 500});
    auto mask = make(1314, -16, 0);
    auto gone = make(1314, 320, 0);
    make(700, 10, 10);
    // Recycled before any step has run, so its pending move is due while it is already gone. It
    // must neither come back into the layer nor disturb the other mask.
    ScriptActors::recycleActor(gone);
    bench.pause();
    bench.step(5);
    EXPECT_EQ(frontOrder(bench), (std::vector<int>{1314, 700}));
    bench.unpause();
    bench.step(2);
    EXPECT_EQ(frontOrder(bench), (std::vector<int>{700, 1314}));
    EXPECT_FALSE(ScriptBench::view(gone).alive);
}

TEST(SkipButton, ItSitsUndrawnInTheTopRightCornerAndOnlyAReleaseOfEscSkips) {
    ScriptBench bench({.game = &storytest::storyGame(), .scene = 501});
    auto button = bench.actorOfType(598);
    ASSERT_TRUE(button);
    // The button is 24 wide, so this x makes it end flush with the right edge.
    EXPECT_DOUBLE_EQ(ScriptBench::view(button).x, Engine::screenWidth - 24);
    EXPECT_DOUBLE_EQ(ScriptBench::view(button).y, 0);
    EXPECT_FALSE(button->drawActor);
    bench.keyDown(SDLK_ESCAPE);
    // Several steps with the key down show that holding it does not skip either; the skip comes
    // with the release below.
    bench.step(3);
    EXPECT_EQ(skips(bench), 0) << "a press does not skip";
    bench.keyUp(SDLK_ESCAPE);
    bench.step();
    EXPECT_EQ(skips(bench), 1);
    bench.keyDown(SDLK_ESCAPE);
    bench.step();
    bench.keyUp(SDLK_ESCAPE);
    bench.step(2);
    EXPECT_EQ(skips(bench), 2) << "it keeps no state";
}

TEST(SkipButton, AReleaseOverItSkipsAndOneElsewhereDoesNot) {
    ScriptBench bench({.game = &storytest::storyGame(), .scene = 501});
    auto button = bench.actorOfType(598);
    // Half of the 24 by 16 button, which gives its centre. Mouse positions are in window pixels,
    // hence the factor SCALE on both.
    const double x = (Engine::screenWidth - 12) * Engine::SCALE, y = 8 * Engine::SCALE;
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(button->getAnimation(), "2");
    // The press began on the button but the pointer leaves before the release, so the release at
    // the end must not count as a skip.
    bench.moveMouse(10, 100);
    bench.step(2);
    EXPECT_EQ(button->getAnimation(), "1") << "back at rest once the pointer left";
    bench.mouseUp(10, 100);
    bench.step(2);
    EXPECT_EQ(skips(bench), 0);

    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    bench.mouseUp(x, y);
    bench.step();
    EXPECT_EQ(button->getAnimation(), "1");
    EXPECT_EQ(skips(bench), 1);
}

TEST(SkipButton, DuringATransitionAReleaseRestsTheButtonAndShoutsNothing) {
    // The two-second fade lasts 200 steps of 10 ms and the test uses six, so both the mouse and
    // the key release fall inside the transition. The assertion near the end proves that this
    // still held.
    ScriptBench bench({.game = &storytest::storyGame(), .scene = 501, .enterFade = 2});
    auto button = bench.actorOfType(598);
    const double x = (Engine::screenWidth - 12) * Engine::SCALE, y = 8 * Engine::SCALE;
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    ASSERT_EQ(button->getAnimation(), "2");
    bench.mouseUp(x, y);
    bench.step();
    EXPECT_EQ(button->getAnimation(), "1");
    bench.keyDown(SDLK_ESCAPE);
    bench.step();
    bench.keyUp(SDLK_ESCAPE);
    bench.step();
    ASSERT_TRUE(com::tessary::behavior::Script::liveEngine()->isTransitioning());
    EXPECT_EQ(skips(bench), 0);
}

TEST(Overlays, OneGoesTransparentOnTopOfItsLayerTheOtherFadesInOverASecond) {
    ScriptBench bench({.game = &storytest::storyGame(), .scene = 500});
    make(700);
    auto top = make(899);
    ASSERT_TRUE(top);
    // Alpha is read before any step, so the actor must already be transparent when the create call
    // returns; otherwise it could flash for a frame.
    EXPECT_EQ(ScriptBench::view(top).alpha, 0.0);
    EXPECT_GT(ScriptBench::view(top).indexInLayer, ScriptBench::view(bench.actorOfType(700)).indexInLayer);

    auto fading = make(1008, 96, 64);
    ASSERT_TRUE(fading);
    EXPECT_EQ(ScriptBench::view(fading).alpha, 0.0);
    bench.step(50);
    // A one-second fade gains 0.01 a step, so after 50 steps it is at 0.5; the tolerance allows
    // for being one step off.
    EXPECT_NEAR(ScriptBench::view(fading).alpha, 0.5, 0.011);
    bench.step(50);
    EXPECT_DOUBLE_EQ(ScriptBench::view(fading).alpha, 1.0);
    // Further steps show that the fade stops at full and does not start over.
    bench.step(20);
    EXPECT_DOUBLE_EQ(ScriptBench::view(fading).alpha, 1.0);
    // A creator's own fade right after starts from 0 and is not undone.
    auto again = make(899);
    again->fadeTo(1, 0.45);
    // 0.45 s is 45 steps of 10 ms, so the fade has just finished here. If the overlay's own script
    // set alpha to 0 later than at creation, this value would be lost.
    bench.step(45);
    EXPECT_DOUBLE_EQ(ScriptBench::view(again).alpha, 1.0);
}

}  // namespace

}  // namespace story_frame_test
