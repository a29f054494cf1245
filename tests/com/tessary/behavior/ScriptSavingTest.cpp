// The scripts' game attributes and save slots on a running engine, with
// the slots in a scratch folder: deep copies both ways, the completion
// reports, a save read back by another process, damaged and unwritable
// slots, and the value tests around attributes.

#include "com/tessary/behavior/ScriptSaving.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "framework/storage/SharedObject.h"
#include "framework/system/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/Trace.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace script_saving_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSaving;
using rt::Dynamic;

// Runs the save functions against a real engine and a scratch folder. The reports list collects
// what the completion functions are told, so a test can check both how often they ran and with
// what result.
class ScriptSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("BK_STORAGE_DIR", dir.path().c_str(), 1);
        com::tessary::behavior::ScriptEngineLink().setEngine(h.engine.get());
    }
    void TearDown() override {
        // The link is static and would otherwise outlive the engine, which is destroyed together
        // with the fixture.
        Script::engine.reset();
        ::unsetenv("BK_STORAGE_DIR");
    }

    // Slots stay open for the run (other suites' too), so each test names
    // its own.
    static std::string slotName(const std::string& base) {
        // The counter separates names within one process and the process id separates test
        // processes, so a slot left open elsewhere cannot be picked up by mistake.
        static int n = 0;
        return "scriptSaving-" + base + std::to_string(::getpid()) + "_" + std::to_string(n++);
    }
    // A completion function that records what it is told.
    rt::FunctionPtr recorder() {
        // Appends the first argument to reports. at() throws if the function is called with no
        // argument, so a missing result does not pass unnoticed.
        return rt::makeClosure("onComplete", 1, [this](std::vector<Dynamic>& args) {
            reports.push_back(args.at(0).toBool());
            return Dynamic();
        });
    }
    // Reads straight from the harness engine and not through Script, so it still works after a
    // test has unlinked the engine.
    rt::Dynamic attribute(const std::string& name) const { return h.engine->getGameAttribute(name); }

    testsupport::ScratchFolder dir{"slots"};
    testsupport::EngineHarness h;
    std::vector<bool> reports;
};

TEST_F(ScriptSavingTest, AttributesAreTheEnginesAndUncopied) {
    auto levels = rt::Array::of({1, 2});
    ScriptSaving::setGameAttribute("Levels", levels);
    // Compares the arrays themselves, not their contents: an attribute is the very object that was
    // set, so changing the array later changes the attribute.
    EXPECT_EQ(attribute("Levels").asArray(), levels);
    EXPECT_EQ(ScriptSaving::getGameAttribute("Levels").asArray(), levels);
    EXPECT_TRUE(ScriptSaving::getGameAttribute("Missing").isNull());
    Script::engine.reset();
    EXPECT_TRUE(ScriptSaving::getGameAttribute("Levels").isNull()) << "no engine";
    // With no engine linked this does nothing, and the attribute on the harness engine is still
    // the array.
    ScriptSaving::setGameAttribute("Levels", 3);
    EXPECT_EQ(attribute("Levels").asArray(), levels);
}

// Follows one slot through saving and loading. Copies are made in both directions, so later
// changes to the live array do not reach the slot, nor the other way round.
TEST_F(ScriptSavingTest, ASaveIsACopyReportedOnce) {
    const std::string name = slotName("mySave");
    auto levels = rt::Array::of({1, 2});
    ScriptSaving::setGameAttribute("Levels", levels);
    ScriptSaving::setGameAttribute("Coins", 7);
    ScriptSaving::saveGame(name, recorder());
    EXPECT_EQ(reports, std::vector<bool>({true}));
    // The completion function may be null. The save still happens, and reports keeps its single
    // entry.
    ScriptSaving::saveGame(name, nullptr);
    EXPECT_EQ(reports.size(), 1u);

    // Changes the live array after the save. If the slot shared it, the text below would be
    // [1,2,3].
    levels->push(3);
    auto slot = fw::SharedObject::getLocal(name);
    EXPECT_EQ(slot->data()->field("Levels").toString(), "[1,2]") << "the saved copy stays as it was";
    EXPECT_EQ(slot->data()->field("Coins"), Dynamic(7));

    // Loading replaces the attribute with a fresh copy, not the slot's own.
    ScriptSaving::loadGame(name, recorder());
    EXPECT_EQ(reports, std::vector<bool>({true, true}));
    auto loaded = attribute("Levels").asArray();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->toString(), "[1,2]");
    EXPECT_NE(loaded, slot->data()->field("Levels").asArray());
    loaded->push(9);
    EXPECT_EQ(slot->data()->field("Levels").toString(), "[1,2]");

    // A name no longer an attribute stays in the slot; an attribute the
    // slot lacks keeps its value on load.
    h.engine->gameAttributes->remove("Coins");
    ScriptSaving::setGameAttribute("Lives", 3);
    ScriptSaving::saveGame(name, nullptr);
    EXPECT_EQ(slot->data()->field("Coins"), Dynamic(7));
    slot->data()->deleteField("Lives");
    ScriptSaving::loadGame(name, nullptr);
    EXPECT_EQ(attribute("Lives"), Dynamic(3));
    EXPECT_EQ(attribute("Coins"), Dynamic(7));
}

TEST_F(ScriptSavingTest, ASaveLoadsBackInAnotherProcess) {
    // Named before the fork, because the name contains the process id: made in the child, it would
    // belong to a different slot.
    const std::string name = slotName("mySave");
    // The child inherits the storage folder through the environment, saves there and ends. Its
    // exit code is 0 when the completion function was told true, which is how the result gets back
    // to this process.
    auto saver = testsupport::ChildProcess::fork([&] {
        auto options = rt::Map::make();
        options->set("music", true);
        ScriptSaving::setGameAttribute("Death Counter", 12);
        ScriptSaving::setGameAttribute("Best Time", 81.25);
        ScriptSaving::setGameAttribute("Name", "K\xC3\xA9");
        ScriptSaving::setGameAttribute("Levels", rt::Array::of({1, 4}));
        ScriptSaving::setGameAttribute("Options", options);
        bool saved = false;
        ScriptSaving::saveGame(name, rt::makeClosure("done", 1, [&](std::vector<Dynamic>& args) {
                                   saved = args.at(0).toBool();
                                   return Dynamic();
                               }));
        return saved ? 0 : 1;
    });
    ASSERT_EQ(saver.exitCode, 0) << saver.err;
    EXPECT_TRUE(attribute("Death Counter").isNull()) << "only the file links the two";

    // Gives the attribute another value first, so that the 12 below has to come from the load.
    ScriptSaving::setGameAttribute("Death Counter", 0);
    ScriptSaving::loadGame(name, recorder());
    EXPECT_EQ(reports, std::vector<bool>({true}));
    // The kind survives the file as well: a whole number comes back as an integer, not as a float.
    EXPECT_TRUE(attribute("Death Counter").isInt());
    EXPECT_EQ(attribute("Death Counter"), Dynamic(12));
    EXPECT_EQ(attribute("Best Time"), Dynamic(81.25));
    EXPECT_EQ(attribute("Name"), Dynamic("K\xC3\xA9"));
    EXPECT_EQ(attribute("Levels").toString(), "[1,4]");
    auto options = attribute("Options").asMap();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->get("music"), Dynamic(true));
}

TEST_F(ScriptSavingTest, ANeverSavedSlotLoadsNothingAndADamagedOneSaysSo) {
    ScriptSaving::setGameAttribute("Coins", 5);
    // A slot without a file is not an error. The load reports true and leaves the attributes
    // alone.
    ScriptSaving::loadGame(slotName("fresh"), recorder());
    EXPECT_EQ(reports, std::vector<bool>({true}));
    EXPECT_EQ(attribute("Coins"), Dynamic(5));

    // A name for the failure message and a function that spoils the slot's file at the given path.
    struct Case {
        const char* what;
        void (*damage)(const std::string& file);
    };
    // One file holds text that breaks off in the middle of its object. In the other case a folder
    // lies where the file should be, so it cannot be read at all.
    const std::vector<Case> cases = {
        {"cut off", [](const std::string& file) { fw::FileSystem::writeText(file, "{\"format\": 1"); }},
        {"a folder", [](const std::string& file) { fw::FileSystem::makeFolders(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        const std::string name = slotName("damaged");
        // Has to come before the first use of the name, since a slot once opened stays open and
        // would not read the file again.
        c.damage(fw::SharedObject::fileFor(name));
        rt::TraceCapture traces;
        ScriptSaving::loadGame(name, recorder());
        EXPECT_EQ(reports, std::vector<bool>({false}));
        EXPECT_EQ(attribute("Coins"), Dynamic(5));
        ASSERT_EQ(traces.lines().size(), 1u);
        // rfind with start 0 matches at the beginning only, so this tests the prefix and leaves
        // the reason after it open.
        EXPECT_EQ(traces.lines()[0].text.rfind("Cannot read stored object " + name + ": ", 0), 0u) << traces.lines()[0].text;
        // loadData reports the damage as false and returns null, and checkData answers false, so
        // neither takes the slot for a readable one.
        EXPECT_TRUE(ScriptSaving::loadData(name, "Coins", recorder()).isNull());
        EXPECT_EQ(reports, std::vector<bool>({false, false}));
        EXPECT_FALSE(ScriptSaving::checkData(name, "Coins"));
    }

    // Saved over, the slot is sound again.
    reports.clear();
    const std::string name = slotName("damaged");
    fw::FileSystem::writeText(fw::SharedObject::fileFor(name), "not a slot");
    rt::TraceCapture traces;
    ScriptSaving::saveGame(name, recorder());
    // Set to 0 between saving and loading, so that the 5 at the end must have come out of the
    // repaired slot.
    ScriptSaving::setGameAttribute("Coins", 0);
    ScriptSaving::loadGame(name, recorder());
    EXPECT_EQ(reports, std::vector<bool>({true, true}));
    EXPECT_EQ(attribute("Coins"), Dynamic(5));
}

// A folder under /proc cannot be created, so the write to disk fails. The values still reach the
// open slot in memory.
TEST_F(ScriptSavingTest, AFailedFlushIsTracedAndReportedFalse) {
    const std::string name = slotName("unwritable");
    ::setenv("BK_STORAGE_DIR", "/proc/no-such-folder", 1);
    ScriptSaving::setGameAttribute("Coins", 5);
    // saveGame goes first and puts 5 in the slot, then saveData puts 6 there. The attribute stays
    // 5 because saveData writes to the slot and not to the attributes.
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "saveData" : "saveGame");
        reports.clear();
        rt::TraceCapture traces;
        if (single) {
            ScriptSaving::saveData(name, "Coins", 6, recorder());
        } else {
            ScriptSaving::saveGame(name, recorder());
        }
        EXPECT_EQ(reports, std::vector<bool>({false}));
        ASSERT_EQ(traces.lines().size(), 1u);
        EXPECT_EQ(traces.lines()[0].text.rfind("Error: Failed to flush save file: ", 0), 0u) << traces.lines()[0].text;
    }
    EXPECT_EQ(attribute("Coins"), Dynamic(5));
    EXPECT_EQ(fw::SharedObject::getLocal(name)->data()->field("Coins"), Dynamic(6)) << "kept in memory";
}

TEST_F(ScriptSavingTest, SingleValuesInASlot) {
    const std::string name = slotName("values");
    auto best = rt::Array::of({30, 41});
    ScriptSaving::saveData(name, "Best", best, recorder());
    // Stores a real null under the name, for the check below that a stored null counts as missing.
    ScriptSaving::saveData(name, "Nothing", Dynamic(), nullptr);
    EXPECT_EQ(reports, std::vector<bool>({true}));
    // Comes after the save, so [30,41] read back below shows that the slot holds a copy.
    best->push(1);

    auto back = ScriptSaving::loadData(name, "Best", recorder());
    EXPECT_EQ(reports, std::vector<bool>({true, true}));
    EXPECT_EQ(back.toString(), "[30,41]");
    EXPECT_NE(back.asArray(), ScriptSaving::loadData(name, "Best", nullptr).asArray()) << "a copy at each load";
    EXPECT_TRUE(ScriptSaving::loadData(name, "Missing", nullptr).isNull());

    EXPECT_TRUE(ScriptSaving::checkData(name, "Best"));
    EXPECT_FALSE(ScriptSaving::checkData(name, "Nothing")) << "stored as null";
    EXPECT_FALSE(ScriptSaving::checkData(name, "Missing"));
    EXPECT_FALSE(ScriptSaving::checkData(slotName("other"), "Best"));
}

// Checks three tests on values. false and 0 count as having a value, while empty text and null do
// not. A list or a map has a value, but its default is null, the same as for null itself.
TEST_F(ScriptSavingTest, ValueTestsRunBooleanFloatIntegerText) {
    struct Case {
        const char* what;
        Dynamic value;
        bool primitive;
        bool has;
        Dynamic defaultValue;
    };
    // The default for a number is the float 0.0 even when the number is an integer: 3 gives 0.0,
    // not 0.
    const std::vector<Case> cases = {
        {"false", false, true, true, false},
        {"true", true, true, true, false},
        {"0", 0, true, true, 0.0},
        {"3", 3, true, true, 0.0},
        {"2.5", 2.5, true, true, 0.0},
        {"empty text", "", false, false, ""},
        {"text", "abc", false, true, ""},
        {"null", Dynamic(), false, false, Dynamic()},
        {"list", rt::Array::of({1}), false, true, Dynamic()},
        {"map", rt::Map::make(), false, true, Dynamic()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScriptSaving::isPrimitive(c.value), c.primitive);
        EXPECT_EQ(ScriptSaving::hasValue(c.value), c.has);
        Dynamic d = ScriptSaving::getDefaultValue(c.value);
        // The kinds are compared on their own, so an integer 0 in place of 0.0 is caught whatever
        // the equality of the two values says.
        EXPECT_EQ(d.kind(), c.defaultValue.kind());
        EXPECT_EQ(d, c.defaultValue);
    }
    EXPECT_EQ(ScriptSaving::getDefaultValue(3).toString(), "0") << "prints like the integer";
}

// Calls the functions as scripts do, through the class Script and with arguments as a list.
TEST_F(ScriptSavingTest, ReachableByNameAsScriptStatics) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    ASSERT_TRUE(cls);
    const std::string name = slotName("byName");
    cls->getStaticFunction("setGameAttribute")->call({Dynamic("Coins"), Dynamic(4)});
    cls->getStaticFunction("saveGame")->call({Dynamic(name), Dynamic(recorder())});
    // The completion argument is null here, so the one report checked next is that of saveGame.
    cls->getStaticFunction("saveData")->call({Dynamic(name), Dynamic("Flag"), Dynamic(true), Dynamic()});
    EXPECT_EQ(reports, std::vector<bool>({true}));
    EXPECT_EQ(cls->getStaticFunction("checkData")->call({Dynamic(name), Dynamic("Flag")}), Dynamic(true));
    EXPECT_EQ(cls->getStaticFunction("getGameAttribute")->call({Dynamic("Coins")}), Dynamic(4));
    EXPECT_EQ(cls->getStaticFunction("hasValue")->call({Dynamic("")}), Dynamic(false));
    for (const char* fn : {"loadGame", "loadData", "isPrimitive", "getDefaultValue"}) EXPECT_TRUE(cls->getStaticFunction(fn)) << fn;
}

}  // namespace

}  // namespace script_saving_test
