// The game's generated script classes as by-name callers see them: every
// class of the class table against the table, and the conversions, names
// and fallbacks callers rely on.

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/SceneScript.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "support/engine/FakeActor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace script_classes_test {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;

// The field names a script lists after its own attributes and, for actor scripts, after "actor".
// Lists are compared in order, so a change to the base script's fields or their order has to be
// repeated here and in the list spelled out for ActorEvents_995.
const std::vector<std::string> scriptFields = {"wrapper", "propertyChangeListeners", "equalityPairs", "checkProperties", "nameMap", "scriptInit"};

// Reads the table afresh from the source tree. If the file is missing, the parser meets empty
// input and throws, so the test fails rather than passing with no rows.
nlohmann::json classTable() {
    std::ifstream in(std::string(BK_SOURCE_DIR) + "/src/scripts/generated/classes.json");
    return nlohmann::json::parse(in);
}

std::vector<std::string> names(const rt::Array& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.length(); ++i) out.push_back(list.get(i).toString());
    return out;
}

// Fields come before methods, each in registration order; the tests compare the joined list as a
// whole, so a reordering counts as a difference.
std::vector<std::string> memberNames(const rt::ClassInfo& cls) {
    std::vector<std::string> out;
    for (const auto& f : cls.fields) out.push_back(f.name);
    for (const auto& m : cls.methods) out.push_back(m.name);
    return out;
}

// Takes the arguments by value because createInstance may lengthen the vector it is handed; a
// caller that wants to see this has to call the registry itself.
rt::ObjectPtr create(const std::string& name, std::vector<rt::Dynamic> args) {
    return rt::ClassRegistry::instance().createInstance(name, args);
}

std::shared_ptr<testsupport::FakeActor> someActor() { return std::make_shared<testsupport::FakeActor>(7, nullptr); }

// The default a table row gives, as a by-name read shows it.
void expectDefault(const nlohmann::json& a, const rt::Dynamic& value, const std::string& where) {
    const std::string kind = a["kind"];
    const auto& d = a["default"];
    if (kind == "boolean") {
        EXPECT_TRUE(value.isBool()) << where;
        // Only the text "true" makes the expected value true; a null default, like any other text,
        // means false.
        EXPECT_EQ(value.toBool(), d.is_string() && d == "true") << where;
    } else if (kind == "number") {
        EXPECT_TRUE(value.isFloat()) << where;
        // A default given as text is parsed, so "0.5" expects 0.5; without one the field starts at
        // 0.0. The value must read as a float even when the number is whole.
        EXPECT_DOUBLE_EQ(value.toFloat(), d.is_string() ? std::stod(d.get<std::string>()) : 0.0) << where;
    } else if (kind == "text") {
        EXPECT_EQ(value.toString(), d.is_string() ? d.get<std::string>() : std::string()) << where;
    } else if (kind == "list" || kind == "map") {
        if (d.is_array()) {
            // A list of texts.
            ASSERT_TRUE(value.isArray()) << where;
            // A failed assertion here leaves only this helper, and the calling test goes on with
            // its next attribute. It also keeps the loop below from indexing past the end of the
            // table's array.
            ASSERT_EQ(value.asArray()->length(), static_cast<int>(d.size())) << where;
            for (int i = 0; i < value.asArray()->length(); ++i)
                EXPECT_EQ(value.asArray()->get(i).toString(), d[i].get<std::string>()) << where;
        } else if (d == "[]" || d == "{}") {
            // The kind, not the brackets, decides which empty container is required.
            EXPECT_TRUE(kind == "list" ? value.isArray() : value.isMap()) << where;
        } else {
            // A list or map whose default is neither an array nor a pair of brackets starts as
            // null, not as an empty container.
            EXPECT_TRUE(value.isNull()) << where;
        }
    } else if (d.is_null()) {
        // Kinds not handled above are checked only when the table gives a null default.
        EXPECT_TRUE(value.isNull()) << where;
    }
}

TEST(ScriptClassTable, EveryClassIsRegisteredAsTheTableSays) {
    const auto table = classTable();
    // Guards against a truncated table, with which the loop would check few classes or none and
    // still pass.
    ASSERT_GT(table["classes"].size(), 170u);
    for (const auto& row : table["classes"]) {
        const std::string name = row["name"];
        SCOPED_TRACE(name);
        const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass(name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->baseName, row["base"].get<std::string>());
        EXPECT_TRUE(cls->statics.empty());
        std::vector<std::string> statics;
        for (const auto& m : cls->staticMethods) statics.push_back(m.name);
        // A row may leave out "statics", which then stands for an empty list; the other keys are
        // read directly and have to be present.
        EXPECT_EQ(statics, row.value("statics", std::vector<std::string>{}));

        std::vector<std::string> members;
        for (const auto& a : row["attributes"]) members.push_back(a["field"]);
        // Copied before the methods are added: the class info holds fields and methods together,
        // while listFieldNames, checked further down, gives fields only.
        std::vector<std::string> fields = members;
        for (const auto& m : row["methods"]) members.push_back(m);
        EXPECT_EQ(memberNames(*cls), members);

        const bool actorScript = row["base"] == "com.tessary.behavior.ActorScript";
        // A row without a base is no script. It only has to be creatable without arguments, and
        // the checks below, which need a Script, are skipped.
        if (row["base"] == "") {
            EXPECT_NE(create(name, {}), nullptr);
            continue;
        }
        auto actor = someActor();
        // The second argument is the actor for actor scripts and null for the others.
        auto made = create(name, {0, actorScript ? rt::Dynamic(actor) : rt::Dynamic(), rt::Dynamic()});
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(cls->isA(name));
        EXPECT_EQ(made->toString(), cls->shortName);
        // The short name is what follows the last dot: "scripts.sample.WalkAndJump" gives
        // "WalkAndJump". A name without a dot is kept whole, since npos + 1 wraps to 0.
        EXPECT_EQ(cls->shortName, name.substr(name.rfind('.') + 1));
        auto script = std::dynamic_pointer_cast<Script>(made);
        ASSERT_NE(script, nullptr);
        EXPECT_FALSE(script->scriptInit);
        if (actorScript) {
            EXPECT_EQ(made->getFieldByName("actor").as<com::tessary::engine::SceneActor>(), actor);
        }

        auto listed = rt::Array::make();
        made->listFieldNames(*listed);
        // The expected order is the class's own attributes, then "actor" if it has one, then the
        // fields common to all scripts.
        std::vector<std::string> expected = fields;
        if (actorScript) expected.push_back("actor");
        expected.insert(expected.end(), scriptFields.begin(), scriptFields.end());
        EXPECT_EQ(names(*listed), expected);

        ASSERT_NE(script->nameMap, nullptr);
        // Equal sizes rule out extra entries, and also two attributes under one display name, as
        // the second would replace the first.
        EXPECT_EQ(static_cast<std::size_t>(script->nameMap->size()), row["attributes"].size());
        for (const auto& a : row["attributes"]) {
            const std::string display = a["display"], field = a["field"];
            EXPECT_EQ(script->nameMap->get(display).toString(), field);
            EXPECT_EQ(script->toInternalName(display), field);
            expectDefault(a, made->getFieldByName(field), field);
        }
        for (const auto& m : row["methods"]) EXPECT_TRUE(made->getFieldByName(m).isFunction()) << m;

        // An instance made empty has the right class, but neither the name map nor the actor that
        // a normally created one gets.
        auto empty = rt::ClassRegistry::instance().createEmptyInstance(name);
        ASSERT_NE(empty, nullptr);
        auto emptyScript = std::dynamic_pointer_cast<Script>(empty);
        ASSERT_NE(emptyScript, nullptr);
        EXPECT_EQ(emptyScript->nameMap, nullptr);
        if (actorScript) {
            EXPECT_EQ(std::dynamic_pointer_cast<ActorScript>(empty)->actor, nullptr);
        }
    }
}

TEST(ScriptClassTable, SceneScriptConvertsWritesAsGeneratedClassesDo) {
    auto script = create("scripts.SceneEvents_31", {0, rt::Dynamic()});
    ASSERT_NE(script, nullptr);
    auto listed = rt::Array::make();
    script->listFieldNames(*listed);
    std::vector<std::string> expected{"_Triggered"};
    expected.insert(expected.end(), scriptFields.begin(), scriptFields.end());
    EXPECT_EQ(names(*listed), expected);

    struct Case {
        rt::Dynamic written;
        bool stored;
    };
    // Numbers lose their fraction before the test for zero: 0.5 and -0.9 become 0 and store false,
    // -1.0 stays -1 and stores true. Text stores false even when it reads "true", as do null and a
    // list.
    const Case cases[] = {{2.5, true}, {0.5, false}, {-0.9, false}, {-1.0, true}, {"x", false}, {"true", false},
                          {true, true}, {false, false}, {3, true}, {0, false}, {rt::Dynamic(), false},
                          {rt::Dynamic(rt::Array::make()), false}};
    // One script takes all rows in turn, so a false row after a true one, such as 0.5 after 2.5,
    // shows that the write replaced the old value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toString());
        // The write returns what was passed in, not what was stored: writing 2.5 gives back 2.5
        // although the field then reads true.
        const rt::Dynamic back = script->setFieldByName("_Triggered", c.written);
        EXPECT_TRUE(back.kind() == c.written.kind() && back.toString() == c.written.toString());
        const rt::Dynamic read = script->getFieldByName("_Triggered");
        EXPECT_TRUE(read.isBool());
        EXPECT_EQ(read.toBool(), c.stored);
    }

    try {
        script->setFieldByName("_Nope", 1);
        ADD_FAILURE() << "no error";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), "Invalid field:_Nope");
    }
    // Reading an unknown name gives null where writing one throws.
    EXPECT_TRUE(script->getFieldByName("_Nope").isNull());
    EXPECT_TRUE(script->getFieldByName("Init").isNull());
    EXPECT_TRUE(script->getFieldByName("_customEvent_Win").isNull());
    EXPECT_EQ(script->toString(), "SceneEvents_31");
}

TEST(ScriptClassTable, NumberAndTextFieldsTakeOnlyTheirKind) {
    auto walker = create("scripts.sample.WalkAndJump", {0, rt::Dynamic(someActor()), rt::Dynamic()});
    ASSERT_NE(walker, nullptr);
    struct Case {
        rt::Dynamic written;
        double stored;
    };
    // Text is not parsed and a boolean is not counted as 1; both store 0.0. "12" follows 2.25, so
    // a refused value resets the field instead of leaving the old number in it.
    const Case cases[] = {{7, 7.0}, {2.25, 2.25}, {"12", 0.0}, {true, 0.0}, {rt::Dynamic(), 0.0}};
    for (const Case& c : cases) {
        walker->setFieldByName("_Speed", c.written);
        EXPECT_DOUBLE_EQ(walker->getFieldByName("_Speed").toFloat(), c.stored) << c.written.toString();
    }
    // Null written to a text field reads back as empty text.
    walker->setFieldByName("_JumpControl", rt::Dynamic());
    EXPECT_EQ(walker->getFieldByName("_JumpControl").toString(), "");
    walker->setFieldByName("_JumpControl", "Space");
    EXPECT_EQ(walker->getFieldByName("_JumpControl").toString(), "Space");
}

TEST(ScriptClassTable, ActorScriptsListTheirMembersAndReachTheirActor) {
    struct Case {
        const char* name;
        std::vector<std::string> members;
    };
    // The class info holds only what a class declares itself, attributes first; a custom event
    // such as "_customEvent_Move" stands among the methods. Inherited members like "actor" do not
    // appear.
    const Case cases[] = {{"scripts.ActorEvents_907", {"_Elec", "init", "forwardMessage"}},
                          {"scripts.ActorEvents_539", {"_CanHit", "_customEvent_Move", "init", "forwardMessage"}},
                          {"scripts.ActorEvents_995", {"init", "forwardMessage"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass(c.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(memberNames(*cls), c.members);
    }

    auto actor = someActor();
    auto script = create("scripts.ActorEvents_995", {0, rt::Dynamic(actor), rt::Dynamic()});
    EXPECT_EQ(script->toString(), "ActorEvents_995");
    EXPECT_EQ(script->getFieldByName("actor").as<com::tessary::engine::SceneActor>(), actor);
    // Neither name is among the members listed for ActorEvents_995 above, so the lookup by name
    // has to reach the base classes too.
    EXPECT_TRUE(script->getFieldByName("shout").isFunction());
    EXPECT_TRUE(script->getFieldByName("disableThisBehavior").isFunction());
    auto listed = rt::Array::make();
    script->listFieldNames(*listed);
    EXPECT_EQ(names(*listed), (std::vector<std::string>{"actor", "wrapper", "propertyChangeListeners", "equalityPairs",
                                                         "checkProperties", "nameMap", "scriptInit"}));
    try {
        script->setFieldByName("_AnimNumber", 1);
        ADD_FAILURE() << "no error";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), "Invalid field:_AnimNumber");
    }
    // Written by name, the actor field takes an actor and nothing else.
    auto other = someActor();
    script->setFieldByName("actor", rt::Dynamic(other));
    EXPECT_EQ(std::dynamic_pointer_cast<ActorScript>(script)->actor, other);

    // Missing arguments count as null; a scene script in the actor's place
    // gives no actor.
    std::vector<rt::Dynamic> none;
    // Called directly rather than through create, so that the filling up of the caller's own
    // vector to three arguments can be seen.
    auto bare = rt::ClassRegistry::instance().createInstance("scripts.ActorEvents_995", none);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(none.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<ActorScript>(bare)->actor, nullptr);
    auto notActor = create("scripts.ActorEvents_995", {0, rt::Dynamic(create("scripts.SceneEvents_5", {})), rt::Dynamic()});
    EXPECT_EQ(std::dynamic_pointer_cast<ActorScript>(notActor)->actor, nullptr);
}

// Every life of an actor makes its scripts again: they share their class's
// name map, which nobody may write, and nothing else.
TEST(ScriptClassTable, ScriptsOfOneClassShareOnlyTheirFrozenNameMap) {
    // The display name is the key in the name map and the field name its value. The written value
    // has to differ from the field's default, or a write that reached the other script would go
    // unseen.
    struct Case {
        const char* name;
        const char* display;
        const char* field;
        rt::Dynamic written;
    };
    const Case cases[] = {{"scripts.ActorEvents_539", "Hit?", "_CanHit", true},
                          {"scripts.SceneEvents_31", "Triggered", "_Triggered", true},
                          {"scripts.Design_225_225_FadeAfterTime", "Fade Time", "_FadeTime", 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&] { return std::dynamic_pointer_cast<Script>(create(c.name, {0, rt::Dynamic(someActor()), rt::Dynamic()})); };
        auto first = make(), second = make();
        ASSERT_TRUE(first && second);
        // Compares pointers: both scripts hold the very same map, not two equal ones.
        EXPECT_EQ(first->nameMap, second->nameMap);
        const std::string before = second->getFieldByName(c.field).toString();
        first->setFieldByName(c.field, c.written);
        EXPECT_EQ(first->getFieldByName(c.field).toString(), c.written.toString());
        EXPECT_EQ(second->getFieldByName(c.field).toString(), before) << "a write reached another script of the class";

        const int size = first->nameMap->size();
        EXPECT_THROW(first->nameMap->set("Other", "_Other"), rt::ScriptError);
        EXPECT_THROW(first->nameMap->remove(c.display), rt::ScriptError);
        EXPECT_THROW(first->nameMap->clear(), rt::ScriptError);
        // Checked after the three refused calls, so that one that changed the map before throwing
        // would be caught.
        EXPECT_EQ(first->nameMap->size(), size);
        EXPECT_EQ(make()->toInternalName(c.display), c.field);
        // A display name the map does not know comes back unchanged. The script is a new one, made
        // after the refused writes, so it also shows that "Other" never got in.
        EXPECT_EQ(make()->toInternalName("Other"), "Other");
    }
}

// A generated script makes its property lists when a listener first needs
// them; another script of the class hears nothing.
TEST(ScriptClassTable, PropertyListenersOfAGeneratedScriptAreItsOwn) {
    auto make = [] { return std::dynamic_pointer_cast<Script>(create("scripts.Design_225_225_FadeAfterTime", {0, rt::Dynamic(someActor()), rt::Dynamic()})); };
    auto script = make(), other = make();
    std::vector<double> heard;
    // The closure holds heard by reference, so heard has to outlive every call to it. The first
    // argument is the new value.
    auto listener = rt::makeClosure("heard", 2, [&](std::vector<rt::Dynamic>& a) {
        heard.push_back(a[0].toFloat());
        return rt::Dynamic();
    });
    // No listener has been added yet, so this change has to pass without a call; 1.0 must not turn
    // up in heard.
    other->propertyChanged("_FadeTime", 1.0);
    // Naming a second property ties the listener to both, so a change of either one calls it: 2.0
    // comes through "_FadeTime" and 3.0 through "_TimetoFadeAfter".
    script->addPropertyChangeListener("_FadeTime", std::string("_TimetoFadeAfter"), listener);
    script->propertyChanged("_FadeTime", 2.0);
    script->propertyChanged("_TimetoFadeAfter", 3.0);
    // The same closure now listens on the other script, but only to "_Fading"; the change of
    // "_FadeTime" to 4.0 therefore stays unheard.
    other->addPropertyChangeListener("_Fading", std::nullopt, listener);
    other->propertyChanged("_FadeTime", 4.0);
    EXPECT_EQ(heard, (std::vector<double>{2.0, 3.0}));
    ASSERT_NE(script->equalityPairs, nullptr);
    // The one entry comes from the listener added with two property names.
    EXPECT_EQ(script->equalityPairs->size(), 1);
    EXPECT_NE(script->propertyChangeListeners, other->propertyChangeListeners);
}

TEST(ScriptClassTable, CustomEventsAreCallableByNameAndOthersAreDropped) {
    auto script = create("scripts.ActorEvents_539", {0, rt::Dynamic(someActor()), rt::Dynamic()});
    rt::Dynamic move = script->getFieldByName("_customEvent_Move");
    ASSERT_TRUE(move.isFunction());
    EXPECT_TRUE(move.asFunction()->call({}).isNull());
    rt::Dynamic forward = script->getFieldByName("forwardMessage");
    ASSERT_TRUE(forward.isFunction());
    // This class has "_customEvent_Move" but no "_customEvent_Win"; forwarding the unknown event
    // gives null instead of throwing.
    EXPECT_TRUE(forward.asFunction()->call({"_customEvent_Win"}).isNull());
}

TEST(ScriptClassTable, ANonScriptClassHasOnlyTheObjectBase) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("scripts.SplashBox");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->shortName, "SplashBox");
    EXPECT_EQ(cls->baseName, "");
    EXPECT_TRUE(cls->fields.empty());
    EXPECT_TRUE(cls->methods.empty());
    auto made = create("scripts.SplashBox", {});
    ASSERT_NE(made, nullptr);
    // Creation by name works for classes outside the Script family too; the null cast shows that
    // this one does not belong to it, yet it still prints its short name.
    EXPECT_EQ(std::dynamic_pointer_cast<Script>(made), nullptr);
    EXPECT_EQ(made->toString(), "SplashBox");
}

}  // namespace

}  // namespace script_classes_test
