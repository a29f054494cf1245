// The menu pieces that act once when made: the control placeholders hand
// their place on, two types remove themselves, and the irregular by-name
// fields of the entries and buttons read back as written.

#include "MenuContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "support/bench/ScriptBench.h"
#include "support/engine/FakeActor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace menu_entries_test {

namespace {

using menutest::game;
using menutest::labOf;
using testsupport::ScriptBench;

// The scene begins with nothing but the placeholder at (100, 60), so a single "created" record
// means that exactly one hand-over took place and that the new actor is the control. Its place
// must equal the placeholder's, and it must sit on layer 0. For 490 this rules out a chain in
// which the placeholder makes another placeholder.
TEST(MenuEntries, PlaceholdersHandTheirPlaceToTheirControl) {
    struct Case {
        int placeholder;
        int control;
    };
    // 490 stands for the bottom-right control, not for another 490.
    for (const Case c : {Case{486, 1083}, Case{490, 1087}}) {
        SCOPED_TRACE(c.placeholder);
        ScriptBench bench({.game = &game(), .scene = labOf(c.placeholder)});
        bench.step(3);
        EXPECT_TRUE(bench.actorsOfType(c.placeholder).empty());
        EXPECT_EQ(bench.actorsOfType(c.control).size(), 1u);
        const auto made = bench.log().all({.kind = "actor", .action = "created"});
        ASSERT_EQ(made.size(), 1u) << bench.log().text();
        EXPECT_EQ(made[0].id, c.control);
        EXPECT_DOUBLE_EQ(made[0].x, 100);
        EXPECT_DOUBLE_EQ(made[0].y, 60);
        EXPECT_EQ(ScriptBench::view(bench.actorOfType(c.control)).layer, 0);
    }
}

// One step is enough for the actor to be recycled. The clicks that follow land where nothing is
// left to answer them, so a sound record would show that some part of the removed button still
// listens.
TEST(MenuEntries, SomeTypesLeaveAtOnceAndAreNeverClicked) {
    for (int type : {1164, 559}) {
        SCOPED_TRACE(type);
        ScriptBench bench({.game = &game(), .scene = labOf(type)});
        bench.step();
        EXPECT_TRUE(bench.actorsOfType(type).empty());
        EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = type}));
        // 559 stood at (0, 0) before it went.
        for (double at : {16.0, 110.0}) {
            bench.moveMouse(at, 8);
            // An actor notices the pointer a step after it enters. With a single step here, a
            // leftover button could miss the press and the test would pass for the wrong reason.
            bench.step(2);
            bench.mouseDown(at, 8);
            bench.step();
            bench.mouseUp(at, 8);
            bench.step();
        }
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    }
}

// The scripts come from the registry by class name and get a fake actor, without a bench or a
// running scene, so the test covers just the access by name.
TEST(MenuEntries, IrregularFieldNamesReadBackByName) {
    struct Case {
        const char* cls;
        const char* field;
        rt::Dynamic written;
    };
    const Case cases[] = {
        {"scripts.ActorEvents_561", "_ScenetoMoveto", rt::Dynamic(20)},   {"scripts.ActorEvents_565", "_ScenetoMoveto", rt::Dynamic(96)},
        {"scripts.ActorEvents_1230", "_ScenetoMoveto", rt::Dynamic(105)}, {"scripts.ActorEvents_567", "_ScenetoMoveto", rt::Dynamic(23)},
        {"scripts.ActorEvents_559", "_TemleNumber", rt::Dynamic(3.0)},    {"scripts.ActorEvents_612", "_CanBePressed", rt::Dynamic(true)},
        {"scripts.ActorEvents_1334", "_LevelNumber", rt::Dynamic(12.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.field);
        auto actor = std::make_shared<testsupport::FakeActor>(7, nullptr);
        std::vector<rt::Dynamic> args = {0, rt::Dynamic(actor), rt::Dynamic()};
        auto script = rt::ClassRegistry::instance().createInstance(c.cls, args);
        ASSERT_NE(script, nullptr);
        script->setFieldByName(c.field, c.written);
        // The comparison goes through text, so it covers the printed value and not the type that
        // the field holds it in.
        EXPECT_EQ(script->getFieldByName(c.field).toString(), c.written.toString());
    }
    auto actor = std::make_shared<testsupport::FakeActor>(7, nullptr);
    std::vector<rt::Dynamic> args = {0, rt::Dynamic(actor), rt::Dynamic()};
    auto esc = rt::ClassRegistry::instance().createInstance("scripts.ActorEvents_612", args);
    auto names = esc->getFieldByName("nameMap").asMap();
    ASSERT_NE(names, nullptr);
    // The map leads from the label, with its spaces and question mark, to the field's name: "Can
    // Be Pressed?" gives "_CanBePressed".
    EXPECT_EQ(names->get("Can Be Pressed?").toString(), "_CanBePressed");
}

}  // namespace

namespace {

// The click needs a sound that the content lacks. The sound must turn into a trace naming its
// number, while the switch still happens: type 1330 leads to scene 88 and reports sound 547.
TEST(MenuBadInput, AMissingSoundIsLeftOutAndTheClickStillActs) {
    struct Case {
        int type;
        int scene;
        int sound;
    };
    for (const Case c : {Case{1330, 88, 547}, Case{1228, 95, 608}, Case{1332, 88, 548}}) {
        SCOPED_TRACE(c.type);
        ScriptBench bench({.game = &menutest::soundlessGame(),
                           .scene = labOf(c.type),
                           .attributes = {{"Levels Completed List", rt::Dynamic(rt::Array::of({rt::Dynamic(1004)}))}}});
        bench.step();
        menutest::click(bench, c.type);
        const auto* s = bench.log().find({.kind = "switch"});
        // The assertion stops the test here, since the next line reads through the pointer.
        ASSERT_NE(s, nullptr) << bench.log().text();
        EXPECT_EQ(s->id, c.scene);
        EXPECT_TRUE(bench.log().has({.kind = "trace", .name = "No sound " + std::to_string(c.sound) + " in the content; it is left out"}));
    }
}

// The attribute holds the text "0" where the buttons expect a list. The click must still lead on
// to scene 21.
TEST(MenuBadInput, AProgressListThatIsNoListCountsAsEmpty) {
    ScriptBench bench({.game = &game(), .scene = labOf(1174), .attributes = {{"Levels Completed List", rt::Dynamic("0")}}});
    bench.step();
    menutest::click(bench, 1174);
    const auto* s = bench.log().find({.kind = "switch"});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, 21);
    // By now the attribute gives a real list, so code that reads it after the click does not meet
    // the text again.
    EXPECT_NE(bench.engine().getGameAttribute("Levels Completed List").asArray(), nullptr);
}

}  // namespace

}  // namespace menu_entries_test
