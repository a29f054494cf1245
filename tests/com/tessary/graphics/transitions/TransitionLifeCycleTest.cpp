// Transitions as the engine drives them: flags through the life cycle, the
// hand-over from the leaving to the entering transition, and the fades'
// opacity on the engine clock.

#include "com/tessary/graphics/transitions/CrossfadeTransition.h"
#include "com/tessary/graphics/transitions/FadeInTransition.h"
#include "com/tessary/graphics/transitions/FadeOutTransition.h"
#include "com/tessary/graphics/transitions/SlideTransition.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "runtime/Trace.h"
#include "support/engine/FakeTransition.h"
#include "support/engine/TweenedEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace transition_life_cycle_test {

using com::tessary::Engine;
using namespace com::tessary::graphics::transitions;
using testsupport::TweenedEngine;

namespace {

TEST(TransitionLifeCycle, PlainTransitionsNeverBecomeActive) {
    TweenedEngine e;
    auto zero = std::make_shared<Transition>(0);
    auto second = std::make_shared<Transition>(1.0);
    EXPECT_TRUE(zero->isComplete());
    EXPECT_FALSE(second->isComplete());
    for (auto& t : {zero, second}) {
        t->start();
        t->draw(nullptr);
        t->update(10);
        EXPECT_FALSE(t->isActive());
        EXPECT_TRUE(e.shapes().empty());
    }
    EXPECT_EQ(zero->getDuration(), 0);
    EXPECT_EQ(second->getDuration(), 1.0);
}

TEST(TransitionLifeCycle, ZeroLengthLeavingTransitionEntersTheNextSceneOnTheNextFrame) {
    TweenedEngine e;
    e.h.engine->leave = std::make_shared<Transition>(0);
    e.h.engine->sceneToEnter = 2;
    e.h.frame(16);
    EXPECT_EQ(e.h.engine->scene->ID, 2);
    EXPECT_EQ(e.h.engine->leave, nullptr);
    EXPECT_FALSE(e.h.engine->isTransitioning());
}

// The plain entering transition of a second never completes: it stays in
// `enter`, blocks nothing and is drawn never.
TEST(TransitionLifeCycle, PlainEnteringTransitionStaysAndBlocksNothing) {
    TweenedEngine e;
    auto plain = std::make_shared<Transition>(1.0);
    e.h.engine->enter = plain;
    e.frames(20, 100);
    EXPECT_EQ(e.h.engine->enter, plain);
    EXPECT_FALSE(e.h.engine->isTransitioning());

    // A switch while it sits there goes ahead.
    rt::TraceCapture traces;
    e.h.engine->switchScene(2, nullptr, nullptr);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Switching to scene 2"}));
    EXPECT_EQ(e.h.engine->sceneToEnter, 2);
    e.h.frame(16);
    EXPECT_EQ(e.h.engine->scene->ID, 2);
    ASSERT_TRUE(e.h.engine->enter);
    EXPECT_NE(e.h.engine->enter, plain) << "the switch's own plain transition";

    e.h.engine->pause();
    EXPECT_TRUE(Engine::isPaused());
}

// What the next switch would do with a leaving transition that already ran:
// reset it and start it again, which builds a new cover and a new tween.
TEST(TransitionLifeCycle, CompletedLeavingTransitionRunsAgainAfterReset) {
    TweenedEngine e;
    auto out = std::make_shared<FadeOutTransition>(0.5, 0xFF000000);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (out->isComplete()) out->reset();
        e.h.engine->leave = out;
        e.h.engine->sceneToEnter = 2;
        out->start();
        ASSERT_TRUE(out->rect);
        EXPECT_EQ(out->rect->get_alpha(), 0);
        e.frames(4, 100);
        EXPECT_FALSE(out->isComplete());
        EXPECT_NEAR(out->rect->get_alpha(), 0.8, 1e-9);
        e.frames(1, 100);
        // The engine found it complete in that frame: deactivated, cleaned
        // up (no entering transition) and the scene entered.
        EXPECT_TRUE(out->isComplete());
        EXPECT_FALSE(out->isActive());
        EXPECT_EQ(out->rect, nullptr);
        EXPECT_EQ(e.h.engine->leave, nullptr);
        EXPECT_TRUE(e.shapes().empty());
    }
}

TEST(TransitionLifeCycle, StopBeforeTheTweenEndsCompletesAtOnceAndTheTweenChangesNothingLater) {
    TweenedEngine e;
    auto in = std::make_shared<FadeInTransition>(1.0, 0xFF000000);
    in->start();
    e.frames(3, 100);
    in->stop();
    EXPECT_TRUE(in->isComplete());
    EXPECT_TRUE(in->isActive());
    EXPECT_NEAR(in->rect->get_alpha(), 0.7, 1e-9);
    e.frames(10, 100);
    EXPECT_TRUE(in->isComplete());
    EXPECT_TRUE(in->isActive());
    EXPECT_EQ(fw::Actuate::tweenCount(), 0);
}

// The engine's side of entering: an entering transition that is not
// complete starts first and the leaving one is cleaned up after it; a
// complete one is not started, but the leaving one still goes (its shape
// would otherwise cover the new scene).
struct EnterCase {
    bool enterComplete;
    std::vector<std::string> calls;
};

// GoogleTest would print the bytes of the case, padding and all, which
// memcheck reports as read before set.
void PrintTo(const EnterCase& c, std::ostream* os) { *os << (c.enterComplete ? "complete" : "running"); }

class EnterSceneHandOver : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterSceneHandOver, StartsTheEnteringTransitionBeforeCleaningUpTheLeavingOne) {
    testsupport::EngineHarness h;
    auto leave = std::make_shared<testsupport::FakeTransition>("leave", h.log);
    auto enter = std::make_shared<testsupport::FakeTransition>("enter", h.log);
    leave->active = leave->complete = true;
    enter->complete = GetParam().enterComplete;
    h.engine->leave = leave;
    h.engine->enter = enter;
    h.engine->sceneToEnter = 2;
    h.log->clear();
    h.engine->enterScene();
    std::vector<std::string> calls;
    for (const auto& entry : h.log->entries())
        if (entry.starts_with("leave.") || entry.starts_with("enter.")) calls.push_back(entry);
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_EQ(h.engine->leave, nullptr);
    EXPECT_EQ(h.engine->scene->ID, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, EnterSceneHandOver,
                         ::testing::Values(EnterCase{false, {"enter.start", "leave.cleanup"}}, EnterCase{true, {"leave.cleanup"}}));

// A transition layer that logs what comes and goes, with the shape's
// opacity and the scene on show at that moment.
class LoggingLayer final : public testsupport::FakeNode<com::tessary::engine::SceneNode> {
public:
    void addChild(com::tessary::engine::SceneNodePtr child) override {
        log.push_back("add " + describe(child));
        FakeNode::addChild(std::move(child));
    }
    void removeChild(const com::tessary::engine::SceneNodePtr& child) override {
        log.push_back("remove " + describe(child));
        FakeNode::removeChild(child);
    }
    std::vector<std::string> log;

private:
    static std::string describe(const com::tessary::engine::SceneNodePtr& child) {
        auto shape = com::tessary::engine::displayObjectOf(child);
        char buf[64];
        std::snprintf(buf, sizeof buf, "alpha %.2f scene %d", shape ? shape->get_alpha() : -1.0, Engine::engine->scene->ID);
        return buf;
    }
};

// A fade-out leaving and a fade-in entering in the same colour keep the
// screen covered through the switch.
TEST(TransitionLifeCycle, FadeInCoverArrivesOpaqueBeforeTheFadeOutCoverGoes) {
    TweenedEngine e;
    auto layer = std::make_shared<LoggingLayer>();
    e.h.engine->transitionLayer = layer;
    auto out = std::make_shared<FadeOutTransition>(0.5, 0xFFFF0000);
    auto in = std::make_shared<FadeInTransition>(0.5, 0xFFFF0000);
    e.h.engine->leave = out;
    e.h.engine->enter = in;
    e.h.engine->sceneToEnter = 2;
    out->start();
    e.frames(5, 100);
    EXPECT_EQ(layer->log, (std::vector<std::string>{"add alpha 0.00 scene 1", "add alpha 1.00 scene 1", "remove alpha 1.00 scene 1"}));
    EXPECT_EQ(e.h.engine->scene->ID, 2);
    EXPECT_TRUE(e.h.engine->isTransitioning());
    ASSERT_EQ(layer->children.size(), 1u);

    // The fade-in plays over the new scene and is ended by the frame loop.
    e.frames(5, 100);
    EXPECT_TRUE(in->isComplete());
    e.frames(1, 100);
    EXPECT_EQ(e.h.engine->enter, nullptr);
    EXPECT_TRUE(layer->children.empty());
    EXPECT_FALSE(e.h.engine->isTransitioning());
}

// The effects that picture the old scene, given as the entering transition
// with a plain leaving one, start before the old scene goes.
TEST(TransitionLifeCycle, EnteringPictureEffectsStartWhileTheOldSceneIsShown) {
    TweenedEngine e;
    auto layer = std::make_shared<LoggingLayer>();
    e.h.engine->transitionLayer = layer;
    const std::vector<std::shared_ptr<Transition>> effects{
        std::make_shared<CrossfadeTransition>(e.h.engine->root, 0.5),
        std::make_shared<SlideTransition>(e.h.engine->master, e.h.engine->colorLayer, 0.5, SlideTransition::SLIDE_RIGHT)};
    for (const auto& effect : effects) {
        layer->log.clear();
        e.h.engine->leave = std::make_shared<Transition>(0);
        e.h.engine->enter = effect;
        e.h.engine->sceneToEnter = e.h.engine->scene->ID == 1 ? 2 : 1;
        const int old = e.h.engine->scene->ID;
        e.h.frame(16);
        ASSERT_EQ(layer->log.size(), 1u);
        EXPECT_EQ(layer->log[0], "add alpha 1.00 scene " + std::to_string(old));
        EXPECT_NE(e.h.engine->scene->ID, old);
        EXPECT_TRUE(effect->isActive());
        e.frames(7, 100);
        EXPECT_EQ(e.h.engine->enter, nullptr) << "finished and dropped";
        EXPECT_TRUE(layer->children.empty());
    }
}

// After a fraction p of its duration the fade-out's cover has opacity p,
// the fade-in's and the cross-fade's 1 - p.
struct FadeCase {
    const char* name;
    std::function<std::shared_ptr<Transition>(TweenedEngine&)> make;
    bool rising;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class Fades : public ::testing::TestWithParam<FadeCase> {};

TEST_P(Fades, OpacityIsLinearInTheEngineClock) {
    TweenedEngine e;
    e.frames(2, 125);  // the tween starts at engine time 0.25 s
    auto t = GetParam().make(e);
    t->start();
    auto shapes = e.shapes();
    ASSERT_EQ(shapes.size(), 1u);
    auto rect = shapes[0];
    auto expected = [&](double p) { return GetParam().rising ? p : 1 - p; };
    EXPECT_EQ(rect->get_alpha(), expected(0));
    for (int frame = 1; frame <= 8; ++frame) {
        e.h.frame(125);
        EXPECT_NEAR(rect->get_alpha(), expected(frame / 8.0), 1e-9) << frame;
        EXPECT_EQ(t->isComplete(), frame == 8);
    }
    // A long frame counts 200 ms only, and the end stays.
    e.h.frame(1000);
    EXPECT_EQ(rect->get_alpha(), expected(1));
    t->cleanup();
    EXPECT_TRUE(e.shapes().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Fades,
                         ::testing::Values(FadeCase{"FadeOut", [](TweenedEngine&) { return std::make_shared<FadeOutTransition>(1.0, 0); }, true},
                                           FadeCase{"FadeIn", [](TweenedEngine&) { return std::make_shared<FadeInTransition>(1.0, 0); }, false},
                                           FadeCase{"Crossfade",
                                                    [](TweenedEngine& e) { return std::make_shared<CrossfadeTransition>(e.h.engine->root, 1.0); },
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the shape's opacity makes a fade see-through: a transparent top
// byte still fills opaque red.
TEST(TransitionLifeCycle, FadeOutColourFillsAtFullOpacity) {
    TweenedEngine e;
    auto out = std::make_shared<FadeOutTransition>(0.5, 0x00FF0000);
    auto black = std::make_shared<FadeInTransition>(0.5, std::nullopt);
    EXPECT_EQ(black->color, 0xFF000000u);
    out->start();
    e.frames(6, 100);
    ASSERT_TRUE(out->rect);
    EXPECT_EQ(out->rect->get_alpha(), 1);
    auto fills = testsupport::commandsOf(*out->rect->get_graphics(), fw::GraphicsCommand::Kind::BeginFill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->fill->color, 0xFF0000u);
    EXPECT_EQ(fills[0]->fill->alpha, 1);
    auto rects = testsupport::commandsOf(*out->rect->get_graphics(), fw::GraphicsCommand::Kind::DrawRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->v[2], 1136);
    EXPECT_EQ(rects[0]->v[3], 640);
}

}  // namespace

}  // namespace transition_life_cycle_test
