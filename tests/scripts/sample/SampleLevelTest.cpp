// The sample level played headless: the engine on the real input path with
// the sample's content, scripts and actors, a fixed clock and key events
// injected through the dummy window back end, in both physics modes.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"
#include "support/ContentFolder.h"
#include "support/engine/WindowInputRig.h"

#include "SampleEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sample_level_test {

namespace {

using namespace com::tessary;
using models::Actor;

// Where the sample's first scene puts the player, and the floor under it.
constexpr double START_X = 64;
constexpr double FLOOR_Y = 448;
constexpr int STEPS_PER_SECOND = 100;

bool saw(const rt::TraceCapture& traces, const std::string& text) {
    for (const std::string& line : traces.texts())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class SampleLevel : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { game_ = testsupport::ContentFolder::sampleGame(); }
    static void TearDownTestSuite() { game_.reset(); }

    void SetUp() override {
        game_->useAsContent();
        std::ifstream in(game_->file("config/game-config.json"));
        std::stringstream text;
        text << in.rdbuf();
        Config::loadFromString(text.str());
        Config::physicsMode = GetParam();
        Config::initSceneID = 0;
        rig = std::make_unique<testsupport::WindowInputRig>(testsupport::WindowInputRig::Factory{}, &testsupport::runGameContent);
        Input::loadInputConfig();
    }
    void TearDown() override {
        rig.reset();
        Config::physicsMode = 0;
        Config::initSceneID = 0;
        testsupport::ContentFolder::dropContent();
    }

    Engine& engine() { return *rig->harness->engine; }
    std::shared_ptr<Actor> player() {
        for (const auto& a : engine().allActors->values())
            if (a && a->behaviors && a->behaviors->hasBehavior("Walk and Jump")) return std::dynamic_pointer_cast<Actor>(a);
        return nullptr;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rig->step();
    }
    // Off screen an actor outside normal physics is not stepped: the camera
    // goes along, as the player's behaviour takes it when it walks there.
    void teleport(double x, double y) {
        player()->setXY(x, y);
        engine().moveCamera(player()->getXCenter(), player()->getYCenter());
    }
    double bottom() { return player()->getY() + player()->getHeight(); }
    // Steps until the player has not moved by a pixel for a tenth of a
    // second; false after `limit` steps.
    bool settle(int limit) {
        double last = bottom();
        int still = 0;
        for (int i = 0; i < limit; ++i) {
            rig->step();
            still = std::abs(bottom() - last) < 1 ? still + 1 : 0;
            last = bottom();
            if (still >= 10) return true;
        }
        return false;
    }

    static std::unique_ptr<testsupport::ContentFolder> game_;
    std::unique_ptr<testsupport::WindowInputRig> rig;
};

std::unique_ptr<testsupport::ContentFolder> SampleLevel::game_;

TEST_P(SampleLevel, ThePlayerDropsOntoTheFloorAndRests) {
    ASSERT_TRUE(player());
    ASSERT_TRUE(settle(2 * STEPS_PER_SECOND)) << "still moving at " << bottom();
    EXPECT_NEAR(bottom(), FLOOR_Y, 2);
    EXPECT_NEAR(player()->getX(), START_X, 2);
    EXPECT_EQ(player()->getAnimation(), "Stand Right");
}

TEST_P(SampleLevel, HoldingRightWalksAndLettingGoStands) {
    ASSERT_TRUE(player() && settle(2 * STEPS_PER_SECOND));
    const double x0 = player()->getX();
    rig->key(true, SDLK_RIGHT);
    steps(STEPS_PER_SECOND);
    EXPECT_GE(player()->getX() - x0, 100);
    EXPECT_EQ(player()->getAnimation(), "Walk Right");
    rig->key(false, SDLK_RIGHT);
    steps(5);
    EXPECT_EQ(player()->getAnimation(), "Stand Right");
}

TEST_P(SampleLevel, UpLiftsThePlayerOffTheFloorAndItLandsAgain) {
    ASSERT_TRUE(player() && settle(2 * STEPS_PER_SECOND));
    const double floor = bottom();
    rig->key(true, SDLK_UP);
    steps(2);
    rig->key(false, SDLK_UP);
    double highest = floor;
    for (int i = 0; i < 40; ++i) {
        rig->step();
        highest = std::min(highest, bottom());
    }
    EXPECT_LT(highest, floor - 10) << "lifted off";
    // Back down within two seconds of the press.
    int n = 42;
    while (bottom() < floor - 1 && n++ < 2 * STEPS_PER_SECOND) rig->step();
    EXPECT_NEAR(bottom(), floor, 1);
    EXPECT_TRUE(settle(STEPS_PER_SECOND));
}

struct Counts {
    int actors, bodies, tasks, updateListeners;
    bool operator==(const Counts&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "actors " << c.actors << ", bodies " << c.bodies << ", tasks " << c.tasks << ", update listeners " << c.updateListeners;
}

TEST_P(SampleLevel, FallingIntoTheHazardReloadsTheSceneWithThePlayerAtItsStart) {
    auto counts = [this] {
        Counts c{};
        c.actors = engine().allActors->size();
        if (auto* physics = dynamic_cast<engine::Box2DWorld*>(engine().world.get())) c.bodies = physics->world().GetBodyCount();
        c.tasks = static_cast<int>(engine().tasks.size());
        c.updateListeners = engine().whenUpdatedListeners ? engine().whenUpdatedListeners->length() : 0;
        return c;
    };
    Counts first{};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_TRUE(player() && settle(2 * STEPS_PER_SECOND));
        if (round == 0) first = counts();
        EXPECT_EQ(counts(), first);
        rt::TraceCapture traces;
        // Into the fall below the floor's gap.
        teleport(440, 560);
        int n = 0;
        while (engine().scene->ID == 0 && !saw(traces, "Switching to scene 0") && n++ < 3 * STEPS_PER_SECOND) rig->step();
        ASSERT_TRUE(saw(traces, "Switching to scene 0"));
        steps(STEPS_PER_SECOND);  // both fades
        ASSERT_TRUE(player());
        EXPECT_NEAR(player()->getX(), START_X, 2);
    }
}

// The engine drops a switch asked for while a scene still fades in. A fall
// then recycled the player and its reload was dropped, leaving the level
// without a player for good (slow frames run many steps before the ended
// fade is seen); the hazard and the exit now wait for the fade to end.
TEST_P(SampleLevel, AFallOrAnExitWhileTheSceneFadesInStillLeadsOn) {
    const struct {
        const char* what;
        double x, y;
        int scene;
    } cases[] = {{"fall", 440, 560, 0}, {"exit", 1530, 380, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(player() && settle(2 * STEPS_PER_SECOND));
        rt::TraceCapture traces;
        teleport(440, 560);
        int n = 0;
        while (!saw(traces, "Switching to scene 0") && n++ < 3 * STEPS_PER_SECOND) rig->step();
        ASSERT_TRUE(saw(traces, "Switching to scene 0"));
        auto fadingIn = [this] { return !engine().leave && engine().enter && engine().enter->isActive() && player(); };
        for (n = 0; !fadingIn() && n < STEPS_PER_SECOND; ++n) rig->step();
        ASSERT_TRUE(fadingIn());
        traces.clear();
        teleport(c.x, c.y);
        const std::string expected = "Switching to scene " + std::to_string(c.scene);
        for (n = 0; !saw(traces, expected) && n < 3 * STEPS_PER_SECOND; ++n) rig->step();
        EXPECT_TRUE(saw(traces, expected));
        steps(STEPS_PER_SECOND);  // both fades
        EXPECT_EQ(engine().scene->ID, c.scene);
        EXPECT_TRUE(player());
    }
}

TEST_P(SampleLevel, TheExitsLeadToTheOtherSceneAndBack) {
    ASSERT_TRUE(player() && settle(2 * STEPS_PER_SECOND));
    rt::TraceCapture traces;
    teleport(1530, 380);
    steps(STEPS_PER_SECOND);
    EXPECT_TRUE(saw(traces, "Switching to scene 1"));
    ASSERT_EQ(engine().scene->ID, 1);
    ASSERT_TRUE(player() && settle(2 * STEPS_PER_SECOND));
    teleport(970, 480);
    steps(STEPS_PER_SECOND);
    EXPECT_TRUE(saw(traces, "Switching to scene 0"));
    EXPECT_EQ(engine().scene->ID, 0);
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, SampleLevel, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Normal" : "Simple"; });

}  // namespace

}  // namespace sample_level_test
