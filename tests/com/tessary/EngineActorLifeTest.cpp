// A small game run by the engine on its real content and real actors for
// 600 frames of a fixed clock: placed actors start their behaviours,
// animate and move, one sent off screen with kill-on-leave set is recycled
// and handed out again with fresh scripts, and when the engine goes the
// actors' listeners (and what they hold) go with it.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "framework/tween/Actuate.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/ContentFolder.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace engine_actor_life_test {

namespace {

using namespace com::tessary;
using models::Actor;

// Counts its inits and the steps it hears through a listener it puts on
// its actor, as generated scripts do.
class StepCounter : public behavior::ActorScript {
public:
    StepCounter(int, engine::SceneActorPtr a, const rt::Dynamic&) : ActorScript(std::move(a)) {}
    void init() override {
        ++inits;
        auto listener = getFieldByName("onUpdate");
        actor->whenUpdatedListeners->push(listener);
        actor->registerListener(actor->whenUpdatedListeners, listener);
    }
    void onUpdate(double, const rt::ArrayPtr&) { ++heard; }
    static inline int inits = 0;
    static inline int heard = 0;
};

const bool registered = rt::ClassBuilder<StepCounter>("test.life.StepCounter", "com.tessary.behavior.ActorScript")
                            .constructor<int, engine::SceneActorPtr, rt::Dynamic>()
                            .method<&StepCounter::onUpdate>("onUpdate")
                            .done();

const char* const game = R"({
  "scales": ["1x"],
  "behaviors": [{"id": 3, "name": "Step Counter", "classname": "test.life.StepCounter", "type": "actor", "attributes": []}],
  "atlases": [{"id": 0, "name": "All", "allScenes": true}],
  "sprites": [{"id": 2, "name": "Runner", "atlasID": 0,
               "animations": [{"id": 0, "name": "Run", "frameWidth": 16, "frameHeight": 16, "durations": [100, 100, 100]}]}],
  "actorTypes": [{"id": 1, "name": "Runner", "sprite": 2, "groupID": 0, "physicsMode": 1, "atlasID": 0, "ignoreGravity": true,
                  "behaviors": [{"id": 3}]}],
  "scenes": [{"id": 0, "name": "Field", "width": 2000, "height": 800, "tileWidth": 32, "tileHeight": 32, "atlases": [0],
              "layers": [{"id": 0, "name": "Front", "order": 0}],
              "actors": [{"aid": 1, "type": 1, "x": 100, "y": 100, "layer": 0},
                         {"aid": 2, "type": 1, "x": 300, "y": 200, "layer": 0}]}]
})";

TEST(EngineActorLifeTest, ActorsAnimateMoveAndAreRecycledOffScreenOverSixHundredFrames) {
    StepCounter::inits = StepCounter::heard = 0;
    testsupport::ContentFolder folder(game);
    folder.useAsContent();
    Config::physicsMode = 1;
    Config::initSceneID = 0;
    fw::Actuate::reset();
    std::weak_ptr<Actor> runnerGone;
    std::weak_ptr<int> listenerGone;
    std::weak_ptr<Engine> engineGone;
    {
        testsupport::EngineHarness harness(false);
        Engine::IMG_BASE = "1x";
        harness.tweens = nullptr;
        harness.actors = std::make_shared<models::ActorMaker>();
        harness.customContent = std::make_shared<engine::DataGameContent>();
        harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
        Config::initSceneID = 0;
        harness.start();
        Engine& e = *harness.engine;
        engineGone = harness.engine;
        ASSERT_TRUE(e.scene);
        auto runner = std::dynamic_pointer_cast<Actor>(e.getActor(1));
        auto leaver = std::dynamic_pointer_cast<Actor>(e.getActor(2));
        ASSERT_TRUE(runner && leaver);
        runnerGone = runner;

        runner->setXVelocity(1);
        runner->spinBy(90, 2);
        std::set<int> frames;
        auto token = std::make_shared<int>(0);
        listenerGone = token;
        // A listener that holds its actor: the cycle the engine must break.
        runner->whenUpdatedListeners->push(rt::Dynamic(rt::makeClosure("frames", 2, [runner, token, &frames](std::vector<rt::Dynamic>&) {
            frames.insert(runner->getCurrentFrame());
            return rt::Dynamic();
        })));
        leaver->killSelfAfterLeavingScreen();
        leaver->setXVelocity(-20);
        const double startX = runner->getX();

        for (int i = 0; i < 600; ++i) harness.frame(16);

        EXPECT_EQ(frames, (std::set<int>{0, 1, 2})) << "the three frames came round";
        // 600 frames of 16 ms are 960 steps of 10 ms, each moving it 0.1 px.
        EXPECT_NEAR(runner->getX() - startX, 96, 3);
        EXPECT_EQ(runner->realAngle, 90);
        EXPECT_TRUE(runner->isAlive());
        EXPECT_TRUE(leaver->recycled);
        EXPECT_FALSE(e.getActor(2)) << "out of the live actors";
        auto pool = e.getRecycledActorsOfType(leaver->type);
        ASSERT_TRUE(pool);
        EXPECT_NE(pool->indexOf(rt::Dynamic(std::static_pointer_cast<rt::Object>(leaver))), -1);

        // Both scripts started once; each heard its actor's steps, the
        // leaver's stopping when it was recycled.
        EXPECT_EQ(StepCounter::inits, 2);
        EXPECT_GT(StepCounter::heard, 960);
        EXPECT_LT(StepCounter::heard, 2 * 960);
        // Reused: fresh scripts whose listeners replace the old ones.
        auto reused = e.getRecycledActorOfTypeOnLayer(leaver->type, 200, 200, 0);
        EXPECT_EQ(reused, std::static_pointer_cast<engine::SceneActor>(leaver));
        EXPECT_EQ(StepCounter::inits, 3);
        EXPECT_EQ(leaver->whenUpdatedListeners->length(), 1);
        leaver->setXVelocity(0);
        const int before = StepCounter::heard;
        harness.frame(10);
        EXPECT_EQ(StepCounter::heard - before, 2) << "one listener each";
        runner.reset();
        leaver.reset();
    }
    EXPECT_TRUE(engineGone.expired());
    // The listener held its actor; the engine's end let both go.
    EXPECT_TRUE(listenerGone.expired());
    // Whatever still shows it holds a destroyed actor.
    if (auto runner = runnerGone.lock()) {
        EXPECT_TRUE(runner->destroyed);
        EXPECT_FALSE(runner->whenUpdatedListeners);
    }
    fw::Actuate::reset();
    Config::physicsMode = 0;
    testsupport::ContentFolder::dropContent();
}

}  // namespace

}  // namespace engine_actor_life_test
