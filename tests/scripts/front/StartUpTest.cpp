// The start-up chain from scene 12 to the title: the gamepad bindings, the
// store started only when asked, the save slot loaded and repaired, the
// music, and each switch at its step with its fades.

#include "FrontContent.h"

#include "com/tessary/APIKeys.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/StageView.h"
#include "framework/store/Steam.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace start_up_test {

namespace {

using testsupport::BenchRecord;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

// A store client that notes the engine time of every init.
class RecordingStore final : public fw::StoreService {
public:
    explicit RecordingStore(std::function<int()> now) : now_(std::move(now)) {}
    // The id and the engine time are noted before the answer, so a refused start still leaves a
    // record. The answer is always false, as if the client could not start, and the scripts have
    // to carry on without it.
    bool init(int appId) override {
        inits.push_back({appId, now_()});
        return false;
    }
    bool isRunning() override { return false; }
    bool setAchievement(const std::string&) override { return false; }
    void uploadScore(const std::string&, int) override {}

    struct Init {
        int appId;
        int time;
    };
    std::vector<Init> inits;

private:
    // Asked at the moment of each init, not when the recorder is built, so a test can create the
    // recorder before the bench whose time it reads.
    std::function<int()> now_;
};

// The store with an id set and a recording client while a test runs; the
// offline client and no id afterwards.
class StoreScope {
public:
    // The id is set before the client is installed, and a test makes this scope before its bench,
    // so both are in place when scene 12 begins.
    explicit StoreScope(std::function<int()> now) : store(std::make_shared<RecordingStore>(std::move(now))) {
        com::tessary::APIKeys::steamAppID = "4321";
        fw::Steam::setService(store);
    }
    // The id and the service are static and would otherwise reach the next test. A bench declared
    // after the scope is destroyed first, so the recorder stays installed for the bench's whole
    // life.
    ~StoreScope() {
        fw::Steam::setService(nullptr);
        com::tessary::APIKeys::steamAppID.clear();
    }
    // Shared with fw::Steam, so the test can read the inits while the service is still installed.
    std::shared_ptr<RecordingStore> store;
};

TEST(StartUp, TheChainRunsFromSceneTwelveToTheTitleWithItsBindingsFadesAndMusic) {
    // Null until the bench is fully built. The clock below captures the pointer itself by
    // reference, so it sees the later assignment; an init during the bench's construction would be
    // noted at -1 and fail the check for 100.
    ScriptBench* live = nullptr;
    StoreScope store([&live] { return live ? live->time() : -1; });
    ScriptBench bench({.game = &fronttest::frontGame(), .scene = 12, .attributes = {{"Steamworks On", true}}});
    live = &bench;

    // Scene 12's init: the gamepad's eleven bindings in order, the stick's
    // threshold, and no input listener.
    const std::vector<std::pair<std::string, std::string>> bindings = {
        {"0, 0", "Space"},         {"0, 1", "Esc"},          {"0, 7", "Enter"},           {"0, left hat", "Left"},
        {"0, right hat", "Right"}, {"0, up hat", "Up"},      {"0, down hat", "Down"},     {"0, -axis 0", "Left Analog"},
        {"0, +axis 0", "Right Analog"}, {"0, -axis 1", "Up Analog"}, {"0, +axis 1", "Down Analog"}};
    const auto ids = com::tessary::Input::_joyControlMap->keys();
    // The loop reads ids by the index of the expected table, so a shorter map has to end the test
    // here. Comparing by index also checks the order of the bindings, not just the pairs.
    ASSERT_EQ(ids.size(), bindings.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        EXPECT_EQ(ids[i].toString(), bindings[i].first);
        EXPECT_EQ(com::tessary::Input::_joyControlMap->get(ids[i]).toString(), bindings[i].second);
    }
    EXPECT_DOUBLE_EQ(com::tessary::Input::joySensitivity, 0.2);
    EXPECT_FALSE(bench.engine().hasKeyPressedListeners);

    // When each scene of the chain was entered.
    std::map<int, int> enteredAt;
    // The timers of 1000, 2500 and 2000 ms and the one-second fade-out before scene 14 add up to
    // 6500 ms, so 7000 leaves about half a second for the last switch to be logged.
    while (bench.time() < 7000) {
        const int before = bench.time();  // the step's records carry this time
        bench.step();
        const int id = bench.engine().scene ? bench.engine().scene->ID : -1;
        // Only the first step that ends in a scene counts as its entry; later steps in the same
        // scene leave the time alone. Steps with no scene are gathered under -1.
        if (!enteredAt.count(id)) enteredAt[id] = before;
    }
    const auto& log = bench.log();
    // One init in the whole run, although the recorder answered false: a refused start is not
    // tried again. The text id "4321" arrives as the number 4321.
    ASSERT_EQ(store.store->inits.size(), 1u);
    EXPECT_EQ(store.store->inits[0].appId, 4321);
    EXPECT_EQ(store.store->inits[0].time, 100);

    const auto switches = log.all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 3u) << log.text();
    // The target scene, then the seconds of the fade that leaves the old scene and of the one that
    // enters the new. A 0 still expects a transition object of the named kind, only with no
    // length.
    const struct {
        int scene;
        double out;
        double in;
    } fades[] = {{13, 0, 1}, {14, 1, 0}, {2, 0, 0.8}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(fades[i].scene);
        EXPECT_EQ(switches[i].id, fades[i].scene);
        EXPECT_EQ(switches[i].leave.kind, "FadeOutTransition");
        EXPECT_DOUBLE_EQ(switches[i].leave.seconds, fades[i].out);
        EXPECT_EQ(switches[i].leave.colour, 0u) << "black";
        EXPECT_EQ(switches[i].enter.kind, "FadeInTransition");
        EXPECT_DOUBLE_EQ(switches[i].enter.seconds, fades[i].in);
        EXPECT_EQ(switches[i].enter.colour, 0u);
    }
    EXPECT_EQ(switches[0].time, 1000);

    // Scene 13's init: the adjustments, then the music, all in the step it loads.
    const auto* xAdjust = log.find({.kind = "attribute", .name = "iPhoneX X Adjustment"});
    // The time of this record is used below as the moment scene 13 loaded, so a missing record
    // must stop the test before the pointer is read.
    ASSERT_TRUE(xAdjust) << log.text();
    EXPECT_EQ(xAdjust->value.toInt(), 16);
    const auto* yAdjust = log.find({.kind = "attribute", .name = "iPhoneX Y Adjustment"});
    ASSERT_TRUE(yAdjust);
    EXPECT_EQ(yAdjust->value.toInt(), 4);
    const int sceneThirteen = xAdjust->time;
    // Two separate measures of the same moment, the log's time and the one taken in the stepping
    // loop, must agree before the later times are reckoned from either.
    EXPECT_EQ(enteredAt[13], sceneThirteen);
    EXPECT_TRUE(log.has({.kind = "sound", .action = "loop", .id = 597, .channel = 0, .time = sceneThirteen}));
    // A timer made while the scene loads counts from the next step.
    EXPECT_EQ(switches[1].time, sceneThirteen + 2500);

    ASSERT_TRUE(enteredAt.count(14));
    EXPECT_EQ(switches[2].time, enteredAt[14] + 2000);

    // The music goes on: channel 0 is never stopped or given another sound.
    EXPECT_EQ(log.all({.kind = "sound", .channel = 0}).size(), 1u) << log.text();
    // Still on after scene 13 has loaded the slot and after an init that answered false: neither
    // one clears the flag.
    EXPECT_EQ(bench.engine().getGameAttribute("Steamworks On").toBool(), true);
}

TEST(StartUp, TheStoreStaysOffUnlessItsFlagIsSet) {
    // Off, null and a text must all leave the store alone. The last entry is an empty optional,
    // not a null value: it means that the test sets no attribute and the game's own default
    // decides.
    for (const std::optional<rt::Dynamic>& flag : {std::optional<rt::Dynamic>(false), std::optional<rt::Dynamic>(rt::Dynamic()),
                                                    std::optional<rt::Dynamic>(rt::Dynamic("yes")), std::optional<rt::Dynamic>()}) {
        SCOPED_TRACE(flag ? flag->toString() : "default");
        StoreScope store([] { return 0; });
        BenchSetup setup{.game = &fronttest::frontGame(), .scene = 12};
        if (flag) setup.attributes.emplace_back("Steamworks On", *flag);
        ScriptBench bench(setup);
        // Goes past 100 ms, when the store would have started, and past the switch at 1000, so the
        // empty list of inits is not just a run that ended too soon.
        bench.run(1200);
        EXPECT_TRUE(store.store->inits.empty());
        EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 13}));
    }
}

TEST(StartUp, TheLoadedProgressIsKeptOnlyWithTheIntroMarkerAndAnUnreadableListStartsAgain) {
    struct Case {
        const char* name;
        std::optional<rt::Dynamic> slotList;  // unset: no slot
        std::vector<int> after;
        bool traced;
    };
    // The marker is the number 0. [5, 101] is a proper list without it, so it is emptied with no
    // trace, while [0, 5, 101] stays whole. "abc" and 3 are not lists, so they become an empty
    // list and are named in a trace.
    const Case cases[] = {
        {"markers without the intro's", rt::Dynamic(rt::Array::of({5, 101})), {}, false},
        {"the intro's marker", rt::Dynamic(rt::Array::of({0, 5, 101})), {0, 5, 101}, false},
        {"no slot", std::nullopt, {}, false},
        {"a text", rt::Dynamic("abc"), {}, true},
        {"a number", rt::Dynamic(3), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BenchSetup setup{.game = &fronttest::frontGame(), .scene = 13};
        if (c.slotList) {
            setup.slot = "mySave";
            setup.slotFields = {{"Levels Completed List", *c.slotList}};
        } else {
            setup.slot = "mySave";  // emptied: nothing stored
        }
        ScriptBench bench(setup);
        // Read before any step: scene 13 has loaded and repaired the slot by the time the bench is
        // built. asArray gives null for a value that is not a list, hence the check before its
        // length is used.
        const rt::ArrayPtr list = bench.engine().getGameAttribute("Levels Completed List").asArray();
        ASSERT_TRUE(list) << bench.log().text(true);
        std::vector<int> held;
        for (int i = 0; i < list->length(); ++i) held.push_back(list->get(i).toInt());
        EXPECT_EQ(held, c.after);
        // The message quotes the stored value, so for the number it reads "held 3, not a list".
        // Matching the whole text also proves that the repair saw the slot's value and not the
        // game's default.
        EXPECT_EQ(bench.log().all({.kind = "trace", .name = "Game attribute \"Levels Completed List\" held " +
                                                              (c.slotList ? c.slotList->toString() : std::string()) +
                                                              ", not a list; it starts again as an empty list"})
                      .size(),
                  c.traced ? 1u : 0u)
            << bench.log().text(true);
        // Just past the 2500 ms timer of scene 13, to show that a repaired list does not hold up
        // the switch to 14.
        bench.run(2600);
        EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 14})) << "the chain goes on";
    }
}

// An older build's or a damaged slot: each value of the wrong kind is
// named once and repaired, and the rest of the progress stays as it was.
TEST(StartUp, ADamagedSlotNamesEachBadAttributeAndKeepsTheRestOfTheProgress) {
    ScriptBench bench({.game = &fronttest::frontGame(),
                       .scene = 13,
                       .slot = "mySave",
                       .slotFields = {{"Levels Completed List", rt::Dynamic("0,1,2")},
                                      {"Death Counter", rt::Dynamic("7")},
                                      {"Time Counter", rt::Dynamic("soon")},
                                      {"Time Trial Mode", rt::Dynamic(rt::Array::of({1}))},
                                      {"Ad Counter", rt::Dynamic(2)},
                                      {"Mute Music", rt::Dynamic(true)}}});
    auto& e = bench.engine();
    ASSERT_TRUE(e.getGameAttribute("Levels Completed List").asArray());
    EXPECT_EQ(e.getGameAttribute("Levels Completed List").asArray()->length(), 0);
    EXPECT_EQ(e.getGameAttribute("Death Counter").toString(), "7");
    // The text "7" and the number 7 print alike, so only this check shows that the value was
    // converted. "soon" and the list [1] give no number and become 0.
    EXPECT_TRUE(e.getGameAttribute("Death Counter").isNumeric());
    EXPECT_EQ(e.getGameAttribute("Time Counter").toString(), "0");
    EXPECT_EQ(e.getGameAttribute("Time Trial Mode").toString(), "0");
    EXPECT_EQ(e.getGameAttribute("Ad Counter").toString(), "2");
    EXPECT_EQ(e.getGameAttribute("Mute Music").toString(), "true");
    const std::string log = bench.log().text(true);
    // The closing quote is part of the search, so the whole attribute name has to match. Exactly
    // one trace is allowed: none would hide the damage, two would mean that it was repaired twice.
    for (const char* bad : {"Levels Completed List", "Death Counter", "Time Counter", "Time Trial Mode"}) {
        SCOPED_TRACE(bad);
        int named = 0;
        for (const auto& r : bench.log().records())
            if (r.kind == "trace" && r.name.find(std::string("Game attribute \"") + bad + "\"") != std::string::npos) ++named;
        EXPECT_EQ(named, 1) << log;
    }
    for (const char* good : {"Ad Counter", "Mute Music"}) EXPECT_EQ(log.find(std::string("Game attribute \"") + good), std::string::npos) << log;
    bench.run(2600);
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 14})) << "the chain goes on";
}

TEST(StartUp, TheRepairEmptiesTheProgressListInPlace) {
    const rt::ArrayPtr progress = rt::Array::of({5, 101});
    // The slot has no fields, so the list given here is what scene 13 finds. It lacks 0 and has to
    // be emptied.
    ScriptBench bench({.game = &fronttest::frontGame(), .scene = 12, .attributes = {{"Levels Completed List", progress}}, .slot = "mySave"});
    // Taken from the engine and not from progress, so the comparison below holds whether or not
    // the bench copies its attributes.
    const rt::ArrayPtr before = bench.engine().getGameAttribute("Levels Completed List").asArray();
    ASSERT_TRUE(before);
    ASSERT_EQ(before->length(), 2);
    bench.run(1100);
    // Proof that scene 13's init has run; without it an untouched list would pass the identity
    // check for the wrong reason.
    ASSERT_TRUE(bench.log().has({.kind = "attribute", .name = "iPhoneX X Adjustment"}));
    const rt::ArrayPtr after = bench.engine().getGameAttribute("Levels Completed List").asArray();
    // Compares pointers, not contents. Code that fetched the list before the repair must see it
    // emptied, which a fresh list would not give it.
    EXPECT_EQ(after, before) << "the same list object";
    EXPECT_EQ(after->length(), 0);
}

TEST(StartUp, TheStoreFlagKeepsTheBuildsValueWhateverTheSlotHeld) {
    for (bool defaultOn : {false, true}) {
        SCOPED_TRACE(defaultOn);
        ScriptBench bench({.game = &fronttest::frontGame(),
                           .scene = 13,
                           .attributes = {{"Steamworks On", defaultOn}},
                           .slot = "mySave",
                           .slotFields = {{"Steamworks On", !defaultOn}}});
        EXPECT_EQ(bench.engine().getGameAttribute("Steamworks On"), rt::Dynamic(defaultOn));
    }
}

TEST(StartUp, TheFullScreenOptionOnlyEverSwitchesFullScreenOn) {
    struct Case {
        const char* name;
        rt::Dynamic option;
        bool fullBefore;
        // The engine call flips the state, so calling it in full screen would leave full screen.
        // That is why "on, full screen" expects 0 and not 1. The number 1 counts as on, the text
        // "true" does not.
        int toggles;
    };
    const Case cases[] = {{"on, windowed", rt::Dynamic(true), false, 1},
                          {"on as a number, windowed", rt::Dynamic(1), false, 1},
                          {"on, full screen", rt::Dynamic(true), true, 0},
                          {"off, full screen", rt::Dynamic(false), true, 0},
                          {"a text, windowed", rt::Dynamic("true"), false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &fronttest::frontGame(), .scene = 12, .slot = "mySave", .slotFields = {{"Fullscreen", c.option}}});
        // The request and the stage's mark are both made, then a step is run, and the assertion
        // confirms the state before the case relies on it.
        if (c.fullBefore) {
            bench.engine().toggleFullScreen();
            bench.engine().stage->markWindowFullScreen();
            bench.step();
            ASSERT_TRUE(bench.engine().isInFullScreen());
        }
        // Drops the toggle made just above, so that only the scripts' own toggles are counted.
        bench.log().clear();
        bench.run(1100);
        // A count of 0 means something only if the chain got as far as scene 13, where the option
        // is read from the slot.
        ASSERT_TRUE(bench.log().has({.kind = "switch", .id = 13}));
        EXPECT_EQ(bench.log().all({.kind = "fullscreen"}).size(), static_cast<std::size_t>(c.toggles)) << bench.log().text(true);
        if (c.toggles) {
            EXPECT_TRUE(bench.log().has({.kind = "trace", .name = "Set fullScreen: true"}));
        }
    }
}

}  // namespace

}  // namespace start_up_test
