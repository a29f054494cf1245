// The sample game's two scenes switched back and forth in the engine: what
// a scene holds is the same each time it is entered, and nothing of the
// scene before stays behind.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "framework/display/DisplayObjectContainer.h"
#include "runtime/Map.h"
#include "support/ContentFolder.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/RecordingActorFactory.h"

#include <gtest/gtest.h>

#include <map>

namespace engine_sample_switch_test {

namespace {

using namespace com::tessary;

// What a scene holds, reduced to numbers that can be compared as a whole. The defaulted comparison
// takes in a new field by itself, but countsOf() and the printing must be extended by hand.
struct Counts {
    int actors = 0;
    int regions = 0;
    int bodies = 0;
    int joints = 0;
    int collisionRecords = 0;
    int layers = 0;
    int atlases = 0;
    bool operator==(const Counts&) const = default;
};

// GoogleTest uses this to print both sides when two counts differ.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "actors " << c.actors << ", regions " << c.regions << ", bodies " << c.bodies << ", joints " << c.joints
               << ", collision records " << c.collisionRecords << ", layers " << c.layers << ", atlases " << c.atlases;
}

class EngineSampleSwitch : public ::testing::TestWithParam<int> {
protected:
    // The sample game is loaded once for the suite and shared by both physics modes, then freed
    // after the last test.
    static void SetUpTestSuite() { game_ = testsupport::ContentFolder::sampleGame(); }
    static void TearDownTestSuite() { game_.reset(); }
    void SetUp() override {
        game_->useAsContent();
        // The mode has to be set before the engine starts, since the test expects NO_PHYSICS to
        // follow from it right after start().
        Config::physicsMode = GetParam();
    }
    void TearDown() override {
        // Config is static, so mode and content are put back for tests outside this suite.
        Config::physicsMode = 0;
        testsupport::ContentFolder::dropContent();
    }

    // A missing table counts as -1, which keeps it apart from an empty one with 0. Without a Box2D
    // world, as in simple physics, bodies stay 0.
    static Counts countsOf(Engine& e) {
        Counts c;
        c.actors = e.allActors ? e.allActors->size() : -1;
        c.regions = e.regions ? e.regions->size() : -1;
        if (auto* physics = dynamic_cast<engine::Box2DWorld*>(e.world.get())) {
            c.bodies = physics->world().GetBodyCount();
            c.joints = physics->world().GetJointCount();
        }
        // Box2D's joints and the engine's records are added up, so a joint in both counts twice.
        // That does no harm, as sums are compared only with sums of the same scene, and something
        // left behind on either side raises the total.
        c.joints += e.joints ? e.joints->size() : 0;
        c.collisionRecords = e.collisionPairs ? e.collisionPairs->size() : -1;
        auto master = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(com::tessary::engine::displayObjectOf(e.master));
        c.layers = master ? master->get_numChildren() : -1;
        c.atlases = e.loadedAtlases ? e.loadedAtlases->size() : -1;
        return c;
    }

    static std::unique_ptr<testsupport::ContentFolder> game_;
};

std::unique_ptr<testsupport::ContentFolder> EngineSampleSwitch::game_;

TEST_P(EngineSampleSwitch, AHundredRoundsLeaveEachSceneAsItWasFirstEntered) {
    testsupport::EngineHarness harness(false);
    Engine::IMG_BASE = "1x";
    auto factory = std::make_shared<testsupport::RecordingActorFactory>();
    harness.actors = factory;
    // Content and display are the real ones here; only the actors and regions come from a
    // recording double.
    harness.customContent = std::make_shared<engine::DataGameContent>();
    harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
    Config::initSceneID = 0;
    harness.start();
    auto& e = *harness.engine;
    ASSERT_TRUE(e.scene);
    EXPECT_EQ(Engine::NO_PHYSICS, GetParam() == 1);

    std::map<int, Counts> first;
    for (int round = 0; round < 100; ++round) {
        // The engine starts in scene 0, so scene 1 comes first and both are measured after a
        // switch, not after the start.
        for (int next : {1, 0}) {
            e.switchScene(next, nullptr, nullptr);
            harness.frame(16);
            ASSERT_TRUE(e.scene) << "round " << round;
            ASSERT_EQ(e.scene->ID, next);
            // Some steps of the entered scene.
            for (int i = 0; i < 3; ++i) harness.frame(16);
            const Counts now = countsOf(e);
            // emplace() keeps an entry that is already there. Round 0 stores the counts of both
            // scenes, and rounds 1 to 99 are compared with those, so slow growth cannot move the
            // yardstick.
            auto [it, isNew] = first.emplace(next, now);
            if (!isNew) {
                ASSERT_EQ(now, it->second) << "scene " << next << ", round " << round;
            }
            // The doubles keep what they made; only the engine must let go.
            factory->requests.clear();
            factory->regions.clear();
            factory->terrains.clear();
        }
    }
    // Both scenes hold actors and regions; each layer went into master.
    EXPECT_GT(first[0].actors, 0);
    // Without these checks two empty scenes would pass the comparison above.
    EXPECT_GT(first[1].actors, 0);
    EXPECT_GT(first[0].regions, 0);
    EXPECT_GT(first[0].layers, 0);
    EXPECT_EQ(e.interactiveLayers.empty(), false);
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, EngineSampleSwitch, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Normal" : "Simple"; });

}  // namespace

}  // namespace engine_sample_switch_test
