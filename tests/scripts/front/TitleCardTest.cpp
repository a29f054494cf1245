// The title card's timeline and its counter, scene 0's release of the
// movement controls, and the scenes the front end switches to being in
// the game's content.

#include "FrontContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "scripts/support/ScriptFactory.h"
#include "support/bench/ScriptBench.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace title_card_test {

// Registers key-state listeners on the movement controls and notes what
// they hear, so scene 0's releases can be watched.
class KeyWatch : public com::tessary::behavior::SceneScript {
public:
    struct Heard {
        std::string control;
        bool pressed;
        bool released;
    };
    static inline std::vector<Heard> heard;

    void init() override {
        for (const char* control : {"Up", "Left", "Right"}) {
            addKeyStateListener(control, rt::Dynamic(rt::makeClosure("KeyWatch", 3, [control](std::vector<rt::Dynamic>& args) {
                                    heard.push_back({control, args[0].toBool(), args[1].toBool()});
                                    return rt::Dynamic();
                                })));
        }
    }
};

namespace {

rt::Dynamic invokeKeyWatch(int slot, rt::Object* self, std::vector<rt::Dynamic>&) {
    if (slot == 0) static_cast<KeyWatch&>(*self).init();
    return rt::Dynamic();
}
constexpr rt::MethodDecl keyWatchMethods[] = {{"init", 0}};
const bool keyWatchRegistered = rt::ClassBuilder<KeyWatch>("fronttest.KeyWatch", "com.tessary.behavior.SceneScript")
                                    .constructorFunction(&scripts::support::ScriptFactory::scene<KeyWatch>, 2)
                                    .methodTable(keyWatchMethods, &invokeKeyWatch)
                                    .done();

using testsupport::BenchSetup;
using testsupport::ScriptBench;

TEST(TitleCard, EnteringLowersTheAdCounterByOne) {
    struct Case {
        const char* name;
        rt::Dynamic before;
        int after;
    };
    const Case cases[] = {{"3", rt::Dynamic(3), 2}, {"missing", rt::Dynamic(), -1}, {"a text", rt::Dynamic("x"), -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &fronttest::frontGame(), .scene = 106, .attributes = {{"Ad Counter", c.before}}});
        EXPECT_EQ(bench.engine().getGameAttribute("Ad Counter").toInt(), c.after);
        EXPECT_TRUE(bench.log().hasNone({.kind = "save"})) << "not saved";
    }
}

TEST(TitleCard, TheCardFadesInHoldsFadesOutAndTheFirstLevelFollowsWithTheMusicStillPlaying) {
    ScriptBench bench({.game = &fronttest::frontGame(), .scene = 106});
    auto at = [&bench](int ms) { bench.run(ms - bench.time()); };

    at(990);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .id = 515}));
    at(1000);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = 536, .channel = 0, .time = 1000}));
    const auto* made = bench.log().find({.kind = "actor", .action = "created", .id = 515});
    ASSERT_TRUE(made) << bench.log().text();
    EXPECT_EQ(made->time, 1000);
    EXPECT_EQ(made->layer, 0);
    auto card = bench.actorOfType(515);
    ASSERT_TRUE(card);
    EXPECT_DOUBLE_EQ(ScriptBench::view(card).x, 96);
    EXPECT_DOUBLE_EQ(ScriptBench::view(card).y, 50);
    EXPECT_NEAR(ScriptBench::view(card).alpha, 0, 0.02);
    at(1500);
    EXPECT_NEAR(ScriptBench::view(card).alpha, 0.5, 0.02);
    at(2000);
    EXPECT_NEAR(ScriptBench::view(card).alpha, 1, 0.001);
    // A timer made inside a timer's run counts in the same walk: the hold
    // ends one step early, and the switch one step after that again.
    at(4480);
    EXPECT_DOUBLE_EQ(ScriptBench::view(card).alpha, 1);
    at(4600);
    EXPECT_LT(ScriptBench::view(card).alpha, 0.95);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    at(5480);
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw) << bench.log().text();
    EXPECT_EQ(sw->time, 5480);
    // The fade began one step early too, so it ends in the next step.
    EXPECT_NEAR(ScriptBench::view(card).alpha, 0, 0.011);
    EXPECT_EQ(sw->id, 1);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.8);
    EXPECT_EQ(sw->enter.colour, 0u);
    bench.run(1000);
    EXPECT_EQ(bench.log().all({.kind = "sound", .channel = 0}).size(), 1u) << "the music goes on into the level";
}

TEST(ControlRelease, SceneZeroLetsGoOfTheMovementControlsInOrderAndANewPressWorks) {
    ScriptBench bench({.game = &fronttest::frontGame(), .scene = 14});
    bench.press("Right");
    bench.step();
    ASSERT_TRUE(com::tessary::behavior::ScriptInput::isKeyDown("Right"));
    KeyWatch::heard.clear();
    bench.engine().switchScene(0, nullptr, nullptr);
    for (int i = 0; i < 5 && (!bench.engine().scene || bench.engine().scene->ID != 0); ++i) bench.step();
    ASSERT_EQ(bench.engine().scene->ID, 0);

    const auto heard = KeyWatch::heard;
    std::string said;
    for (const auto& h : heard) said += h.control + (h.pressed ? " pressed" : "") + (h.released ? " released" : "") + "; ";
    // The held "Right" is also heard released in the step that follows,
    // as every real key-up is.
    ASSERT_GE(heard.size(), 3u) << said;
    for (std::size_t i = 3; i < heard.size(); ++i) EXPECT_EQ(heard[i].control, "Right") << said;
    const char* order[] = {"Up", "Left", "Right"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(heard[i].control, order[i]);
        EXPECT_FALSE(heard[i].pressed);
        EXPECT_TRUE(heard[i].released);
    }
    bench.step();
    EXPECT_FALSE(com::tessary::behavior::ScriptInput::isKeyDown("Right"));
    bench.press("Right");
    bench.step();
    EXPECT_TRUE(com::tessary::behavior::ScriptInput::isKeyDown("Right"));
}

// Every scene the front end's scripts switch to, so none falls back to the
// start of the game.
TEST(FrontEndContent, EverySceneTheFrontEndSwitchesToIsInTheGamesContent) {
    const std::set<int> targets = {13, 14, 2, 20, 1};
    std::set<int> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(BK_SOURCE_DIR) + "/content/game/scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const auto scene = nlohmann::json::parse(in, nullptr, false);
        if (scene.is_object() && scene.contains("id")) found.insert(scene["id"].get<int>());
    }
    for (int id : targets) EXPECT_TRUE(found.count(id)) << "scene " << id;
}

}  // namespace

}  // namespace title_card_test
