// A scene script of the sample game that switches scenes when an actor
// enters the scene's exit region, with a fade-out and a fade-in made by the
// scripts' factories, on an engine of fake actors and regions with the real
// tween library: the switch is traced, the next scene's script registers
// anew, and nothing the first scene's script registered stays.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/graphics/transitions/FadeInTransition.h"
#include "com/tessary/graphics/transitions/FadeOutTransition.h"
#include "framework/tween/Actuate.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "support/ContentFolder.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/RecordingActorFactory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace script_scene_switch_test {

namespace {

using namespace com::tessary;
using behavior::ScriptActors;
using behavior::ScriptScenes;
using rt::Dynamic;

// The sample's exit behaviour as a test writes it: on entering the region
// of that name, the next scene, through a half-second fade each way.
class SwitchOnEnter : public behavior::SceneScript {
public:
    SwitchOnEnter(int, const Dynamic&) { attributes.applyTo(*this); }
    void init() override {
        std::weak_ptr<SwitchOnEnter> self = std::static_pointer_cast<SwitchOnEnter>(this->self());
        const rt::ArrayPtr regions = ScriptActors::getAllRegions();
        for (const Dynamic& entry : regions->items()) {
            auto region = entry.as<engine::SceneRegion>();
            if (!region || region->name != _ExitRegion) continue;
            addActorEntersRegionListener(region, rt::makeClosure("enters", 2, [self](std::vector<Dynamic>&) {
                                             if (auto s = self.lock())
                                                 ScriptScenes::switchScene(s->nextSceneID(), ScriptScenes::createFadeOut(0.5, std::nullopt),
                                                                           ScriptScenes::createFadeIn(0.5, std::nullopt));
                                             return Dynamic();
                                         }));
        }
        addWhenUpdatedListener(nullptr, rt::makeClosure("ticks", 2, [](std::vector<Dynamic>&) { return Dynamic(); }));
    }
    // A scene attribute arrives as the scene itself.
    int nextSceneID() const {
        auto scene = _NextScene.as<engine::SceneModel>();
        return scene ? scene->ID : _NextScene.toInt();
    }
    static const behavior::ScriptAttributes attributes;
    std::string _ExitRegion;
    Dynamic _NextScene;
};
const behavior::ScriptAttributes SwitchOnEnter::attributes{{"Exit Region", "_ExitRegion", "Goal"}, {"Next Scene", "_NextScene", 1}};

const bool registered = rt::ClassBuilder<SwitchOnEnter>("test.sample.SwitchOnEnter", "com.tessary.behavior.SceneScript")
                            .constructor<int, Dynamic>()
                            .field<&SwitchOnEnter::_ExitRegion>("_ExitRegion")
                            .field<&SwitchOnEnter::_NextScene>("_NextScene")
                            .done();

class ScriptSceneSwitch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = testsupport::ContentFolder::sampleGame([](std::string& description) {
            const std::string exit = "\"scripts.sample.Exit\"";
            description.replace(description.find(exit), exit.size(), "\"test.sample.SwitchOnEnter\"");
        });
    }
    static void TearDownTestSuite() { game_.reset(); }
    void SetUp() override {
        game_->useAsContent();
        Engine::IMG_BASE = "1x";
        Config::initSceneID = 0;
        h.actors = factory;
        h.tweens = nullptr;
        h.customContent = std::make_shared<engine::DataGameContent>();
        h.customScripts = std::make_shared<behavior::ScriptEngineLink>();
        h.start();
        fw::Actuate::reset();
    }
    void TearDown() override {
        fw::Actuate::reset();
        behavior::Script::engine.reset();
        testsupport::ContentFolder::dropContent();
    }

    // The region of that name among those the factory made last.
    std::shared_ptr<testsupport::FakeRegion> goal() const {
        for (auto it = factory->regions.rbegin(); it != factory->regions.rend(); ++it)
            if ((*it)->name == "Goal") return *it;
        return nullptr;
    }
    // The scene's exit script.
    static std::shared_ptr<SwitchOnEnter> script(Engine& e) {
        auto manager = std::dynamic_pointer_cast<behavior::BehaviorManager>(e.behaviors);
        if (manager)
            for (const auto& b : manager->behaviors)
                if (auto s = b ? std::dynamic_pointer_cast<SwitchOnEnter>(b->script) : nullptr) return s;
        return nullptr;
    }
    static long switchesTo(const rt::TraceCapture& traces, int sceneID) {
        const std::vector<std::string> texts = traces.texts();
        return std::count(texts.begin(), texts.end(), "Switching to scene " + std::to_string(sceneID));
    }
    static int countNamed(const rt::ArrayPtr& list, const std::string& name) {
        if (!list) return 0;
        const auto& items = list->items();
        return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const Dynamic& f) {
            auto fn = f.asFunction();
            return fn && fn->name() == name;
        }));
    }

    static inline std::unique_ptr<testsupport::ContentFolder> game_;
    std::shared_ptr<testsupport::RecordingActorFactory> factory = std::make_shared<testsupport::RecordingActorFactory>();
    testsupport::EngineHarness h{false};
};

TEST_F(ScriptSceneSwitch, EnteringTheExitFadesToTheNextSceneWhoseScriptRegistersAnew) {
    auto& e = *h.engine;
    ASSERT_TRUE(e.scene);
    ASSERT_EQ(e.scene->ID, 0);
    auto firstGoal = goal();
    ASSERT_TRUE(firstGoal);
    EXPECT_EQ(countNamed(firstGoal->whenActorEntersListeners, "enters"), 1);
    rt::ArrayPtr firstUpdates = e.whenUpdatedListeners;
    EXPECT_EQ(countNamed(firstUpdates, "ticks"), 1);
    std::weak_ptr<SwitchOnEnter> firstScript = script(e);
    ASSERT_FALSE(firstScript.expired());

    // What the region does when an actor comes in.
    auto someone = h.addActor(900);
    rt::TraceCapture traces;
    Engine::invokeListeners2(firstGoal->whenActorEntersListeners, someone);
    EXPECT_EQ(switchesTo(traces, 1), 1);
    ASSERT_TRUE(e.leave);
    EXPECT_TRUE(std::dynamic_pointer_cast<graphics::transitions::FadeOutTransition>(e.leave));
    EXPECT_TRUE(std::dynamic_pointer_cast<graphics::transitions::FadeInTransition>(e.enter));
    EXPECT_TRUE(e.isTransitioning());

    // The old scene runs under the fade until it is complete.
    int frames = 0;
    while (e.scene && e.scene->ID == 0 && frames < 100) {
        h.frame(50);
        ++frames;
    }
    ASSERT_TRUE(e.scene);
    EXPECT_EQ(e.scene->ID, 1);
    EXPECT_GE(frames, 10) << "half a second of 50-ms frames";

    // The second scene's script made its registrations; the first scene's
    // scene-wide list went with it.
    auto secondGoal = goal();
    ASSERT_TRUE(secondGoal);
    EXPECT_NE(secondGoal, firstGoal);
    EXPECT_EQ(countNamed(secondGoal->whenActorEntersListeners, "enters"), 1);
    EXPECT_EQ(countNamed(e.whenUpdatedListeners, "ticks"), 1);
    EXPECT_NE(e.whenUpdatedListeners, firstUpdates);
    EXPECT_EQ(firstUpdates->length(), 0);
    EXPECT_TRUE(firstScript.expired()) << "nothing holds the first scene's script";
    ASSERT_TRUE(script(e));
    EXPECT_EQ(script(e)->nextSceneID(), 0);

    // Its value of "Next Scene" leads back to the first.
    traces.clear();
    while (e.isTransitioning() && frames < 200) {
        h.frame(50);
        ++frames;
    }
    Engine::invokeListeners2(secondGoal->whenActorEntersListeners, e.getActor(e.allActors->keys().front()));
    EXPECT_EQ(switchesTo(traces, 0), 1);
}

}  // namespace

}  // namespace script_scene_switch_test
