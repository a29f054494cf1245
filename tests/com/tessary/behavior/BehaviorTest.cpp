// Behaviours made from class names on a scene and an actor: the script's
// attributes through its name map, private lists and maps, attribute access
// by display and field name, the stand-in script and its traces, init and
// enable, and the shape of a generated script's by-name members.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Attribute.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

namespace behavior_test {

namespace {

using namespace com::tessary::behavior;
using com::tessary::Engine;
using rt::Dynamic;
using testsupport::EngineHarness;
using testsupport::FakeActor;

// A generated actor behaviour in miniature: "Fade Time" lives in _FadeTime,
// "Targets" and "Settings" are a list and a map.
class FadeProbe : public ActorScript {
public:
    // The first and last arguments are ignored; they are there so that the signature matches the
    // constructor registered below. The body stands after the attribute table because it uses it.
    FadeProbe(int, com::tessary::engine::SceneActorPtr a, const Dynamic&);
    void init() override {
        // Counted before the throw, so inits also includes the runs that failed.
        ++inits;
        if (_FailInit) throw rt::ScriptError("no fade");
    }
    double _FadeTime = 0;
    rt::ArrayPtr _Targets;
    rt::MapPtr _Settings;
    bool _FailInit = false;
    com::tessary::engine::SceneActorPtr _Other;
    int inits = 0;
};

// Each row gives the display name, the field name and the default. The list and the map here are
// single objects held by the table, so a script must get its own copy of them.
const ScriptAttributes fadeAttributes{{"Fade Time", "_FadeTime", 1.5},
                                      {"Targets", "_Targets", rt::Array::make()},
                                      {"Settings", "_Settings", rt::Map::make()},
                                      {"Fail Init", "_FailInit", false},
                                      {"Other", "_Other", Dynamic()}};

FadeProbe::FadeProbe(int, com::tessary::engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) {
    fadeAttributes.applyTo(*this);
}

// The same as a scene behaviour.
class SceneProbe : public SceneScript {
public:
    // Takes no actor, unlike the actor probe, so its registered constructor has two arguments
    // instead of three.
    SceneProbe(int, const Dynamic&) { sceneAttributes.applyTo(*this); }
    static const ScriptAttributes sceneAttributes;
    double _FadeTime = 0;
    rt::ArrayPtr _Targets;
    rt::MapPtr _Settings;
};

const ScriptAttributes SceneProbe::sceneAttributes{
    {"Fade Time", "_FadeTime", 1.5}, {"Targets", "_Targets", rt::Array::make()}, {"Settings", "_Settings", rt::Map::make()}};

// Initialised at start-up for its side effect: it makes both classes known by name, so that a
// Behavior can build them from a string. Because of the &&, the second class is registered only if
// the first call to done() gives true. A field left out here cannot be reached by its name.
const bool registered = rt::ClassBuilder<FadeProbe>("test.behavior.FadeProbe", "com.tessary.behavior.ActorScript")
                            .constructor<int, com::tessary::engine::SceneActorPtr, Dynamic>()
                            .field<&FadeProbe::_FadeTime>("_FadeTime")
                            .field<&FadeProbe::_Targets>("_Targets")
                            .field<&FadeProbe::_Settings>("_Settings")
                            .field<&FadeProbe::_FailInit>("_FailInit")
                            .field<&FadeProbe::_Other>("_Other")
                            .done() &&
                        rt::ClassBuilder<SceneProbe>("test.behavior.SceneProbe", "com.tessary.behavior.SceneScript")
                            .constructor<int, Dynamic>()
                            .field<&SceneProbe::_FadeTime>("_FadeTime")
                            .field<&SceneProbe::_Targets>("_Targets")
                            .field<&SceneProbe::_Settings>("_Settings")
                            .done();

// As a generated script: its display names frozen and shared by the class,
// so a behaviour keeps its plan of what it writes from one life to the next.
class FrozenProbe : public ActorScript {
public:
    // Hands the shared name map to the base and applies no table, so its defaults come from the
    // member initialisers instead.
    FrozenProbe(int, com::tessary::engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a), names()) {}
    static const rt::MapPtr& names() {
        // A function-local static is built once, on first use, and the same pointer is returned to
        // every instance.
        static const rt::MapPtr map = Script::classNames({{"Fade Time", "_FadeTime"}, {"Targets", "_Targets"}, {"Other", "_Other"}});
        return map;
    }
    double _FadeTime = 1.5;
    rt::ArrayPtr _Targets = rt::Array::make();
    com::tessary::engine::SceneActorPtr _Other;
};

const bool registeredFrozen = rt::ClassBuilder<FrozenProbe>("test.behavior.FrozenProbe", "com.tessary.behavior.ActorScript")
                                  .constructor<int, com::tessary::engine::SceneActorPtr, Dynamic>()
                                  .field<&FrozenProbe::_FadeTime>("_FadeTime")
                                  .field<&FrozenProbe::_Targets>("_Targets")
                                  .field<&FrozenProbe::_Other>("_Other")
                                  .done();

// Uses one text for both names of the attribute. Given "Fade Time", the value reaches _FadeTime
// only through the script's own name map.
AttributePtr attribute(int id, const std::string& field, Dynamic value, const std::string& type) {
    return std::make_shared<Attribute>(id, field, field, std::move(value), type, Dynamic(), false);
}

// Keyed by the ID as text, so the attribute with ID 1 is found under "1"; the later tests use that
// key to change or remove it. A repeated ID would replace the earlier entry.
rt::MapPtr attributeMap(const std::vector<AttributePtr>& list) {
    auto m = rt::Map::make();
    for (const auto& a : list) m->set(std::to_string(a->ID), a);
    return m;
}

class BehaviorTest : public ::testing::Test {
public:
    // The parent is passed as a plain pointer, so it must outlive the behaviour; the tests pass
    // the fixture's actor or engine. Attributes may be null, and the script is then made with its
    // defaults.
    BehaviorPtr make(rt::Object* parent, const std::string& name, const std::string& cls, const std::string& type,
                     rt::MapPtr attributes = nullptr, bool enabled = true) {
        return std::make_shared<Behavior>(parent, h.engine.get(), 7, name, cls, enabled, false, std::move(attributes), type, false);
    }
    // GoogleTest builds a new fixture for each test, so the engine, actor and traces are not
    // shared between tests. Cases looped over inside one test do share them.
    EngineHarness h;
    std::shared_ptr<FakeActor> actor = std::make_shared<FakeActor>(3, nullptr);
    rt::TraceCapture traces;
};

TEST_F(BehaviorTest, AttributesReachTheirFieldsAndListsAndMapsArePrivate) {
    auto definitionList = rt::Array::of({1, 2});
    auto definitionMap = rt::Map::make();
    definitionMap->set("speed", 4);
    struct Case {
        const char* what;
        std::function<rt::Object*(BehaviorTest&)> parent;
        const char* cls;
        const char* type;
    };
    for (const Case& c : {Case{"actor", [](BehaviorTest& t) -> rt::Object* { return t.actor.get(); }, "test.behavior.FadeProbe", "actor"},
                          Case{"scene", [](BehaviorTest& t) -> rt::Object* { return t.h.engine.get(); }, "test.behavior.SceneProbe", "scene"}}) {
        SCOPED_TRACE(c.what);
        // Every call makes new Attribute objects around the same definition list and map. Both
        // behaviours thus start from shared content, and only a copy made on the way to the script
        // can keep them apart.
        auto attrs = [&] {
            return attributeMap({attribute(1, "Fade Time", 2.5, "float"), attribute(2, "Targets", definitionList, "list"),
                                 attribute(3, "Settings", definitionMap, "map")});
        };
        auto one = make(c.parent(*this), "Fade", c.cls, c.type, attrs());
        auto two = make(c.parent(*this), "Fade", c.cls, c.type, attrs());
        ScriptPtr s1 = one->initScript();
        ScriptPtr s2 = two->initScript();
        EXPECT_EQ(s1->getFieldByName("_FadeTime").toFloat(), 2.5);
        EXPECT_EQ(s1->wrapper.lock(), one);
        EXPECT_TRUE(s1->scriptInit);

        auto list1 = s1->getFieldByName("_Targets").asArray();
        auto list2 = s2->getFieldByName("_Targets").asArray();
        ASSERT_TRUE(list1 && list2);
        // Changes the first script's list alone: it reads [1,2,3], while the second script's and
        // the definition stay at [1,2]. The map is checked the same way, with speed 9 in one and 4
        // in the others.
        list1->push(3);
        EXPECT_EQ(list1->toString(), "[1,2,3]");
        EXPECT_EQ(list2->toString(), "[1,2]");
        EXPECT_EQ(definitionList->toString(), "[1,2]");

        auto map1 = s1->getFieldByName("_Settings").asMap();
        ASSERT_TRUE(map1);
        map1->set("speed", 9);
        EXPECT_EQ(s2->getFieldByName("_Settings").asMap()->get("speed").toInt(), 4);
        EXPECT_EQ(definitionMap->get("speed").toInt(), 4);
    }
    EXPECT_TRUE(traces.texts().empty());
}

TEST_F(BehaviorTest, DefaultsFromTheClassTableAreOwnedByEachScript) {
    // Made directly, without a Behavior, so the values seen come from the class's table alone.
    auto a = std::make_shared<SceneProbe>(0, Dynamic());
    auto b = std::make_shared<SceneProbe>(0, Dynamic());
    EXPECT_EQ(a->_FadeTime, 1.5);
    EXPECT_EQ(a->toInternalName("Fade Time"), "_FadeTime");
    EXPECT_EQ(a->toInternalName("_FadeTime"), "_FadeTime");
    EXPECT_EQ(a->toInternalName("Unmapped"), "Unmapped");
    // The copy-free form answers the name map's own text or the text given.
    const std::string unmapped = "Unmapped", display = "Fade Time";
    // Compares addresses, not texts: internalName must return a reference to the argument or to
    // the map's stored string, never to a temporary.
    EXPECT_EQ(&a->internalName(unmapped), &unmapped);
    EXPECT_EQ(&a->internalName(display), &a->nameMap->lookup(display).stringValue());
    ASSERT_TRUE(a->_Targets && b->_Targets);
    // The table holds one list and one map as defaults, so differing pointers show that each
    // script received its own.
    EXPECT_NE(a->_Targets, b->_Targets);
    EXPECT_NE(a->_Settings, b->_Settings);
}

TEST_F(BehaviorTest, AnActorAttributeOfTheTableNamesTheBuiltInField) {
    FadeProbe probe(0, actor, Dynamic());
    // Applied on top of the constructor's table, so Speed replaces the 1.5 set there with 2.0. The
    // null default of "Actor" must not clear the actor given to the constructor, yet its name must
    // still enter the name map.
    const ScriptAttributes table{{"Actor", "actor", Dynamic()}, {"Speed", "_FadeTime", 2.0}};
    table.applyTo(probe);
    EXPECT_EQ(probe.actor, actor);
    EXPECT_EQ(probe.toInternalName("Actor"), "actor");
    EXPECT_EQ(probe._FadeTime, 2.0);
}

TEST_F(BehaviorTest, AttributeAccessByDisplayAndFieldName) {
    BehaviorManager m;
    auto b = make(actor.get(), "Fade", "test.behavior.FadeProbe", "actor", attributeMap({attribute(1, "Fade Time", 2.5, "float")}));
    m.add(b);
    m.initScripts();
    // Reading accepts the display name as well as the field name; writing, further down, accepts
    // only the field name.
    EXPECT_EQ(m.getAttribute("Fade", "Fade Time").toFloat(), 2.5);
    EXPECT_EQ(m.getAttribute("Fade", "_FadeTime").toFloat(), 2.5);

    std::vector<Dynamic> seen;
    // Property listeners are tested with this flag on. They are filed under the field name and
    // receive the new value as their first argument.
    b->script->checkProperties = true;
    auto list = rt::Array::make();
    list->push(rt::makeClosure("changed", 2, [&](std::vector<Dynamic>& a) {
        seen.push_back(a[0]);
        return Dynamic();
    }));
    b->script->propertyChangeListeners->set("_FadeTime", list);

    try {
        m.setAttribute("Fade", "Fade Time", 4.0);
        FAIL() << "a display name is no field";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), "Invalid field:Fade Time");
    }
    m.setAttribute("Fade", "_FadeTime", 4.0);
    EXPECT_EQ(m.getAttribute("Fade", "Fade Time").toFloat(), 4.0);
    // One call only: the write refused for its display name must not have notified anyone.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].toFloat(), 4.0);

    traces.clear();
    // A missing behaviour is no error for the caller: reading gives null, writing does nothing,
    // and each leaves one warning.
    EXPECT_TRUE(m.getAttribute("Gone", "_FadeTime").isNull());
    m.setAttribute("Gone", "_FadeTime", 1);
    EXPECT_EQ(traces.texts(),
              (std::vector<std::string>{"Warning: Behavior does not exist - Gone", "Warning: Behavior does not exist - Gone"}));
}

TEST_F(BehaviorTest, MisfitsGetAPlainSceneScriptAndTheirTrace) {
    struct Case {
        const char* what;
        bool onActor;
        const char* cls;
        const char* type;
        std::string trace;
    };
    for (const Case& c :
         {Case{"unknown class", false, "scripts.Missing", "scene", "Could not init Behavior: B with scripts.Missing"},
          Case{"actor behaviour on the scene", false, "test.behavior.FadeProbe", "actor",
               "Actor behavior B failed to init because parent is scene.  Open and save the scene to resolve this error."},
          Case{"scene behaviour on an actor", true, "test.behavior.SceneProbe", "scene",
               "Scene behavior B failed to init because parent is actor.  Open and save the actor to resolve this error."}}) {
        SCOPED_TRACE(c.what);
        traces.clear();
        rt::Object* parent = c.onActor ? static_cast<rt::Object*>(actor.get()) : h.engine.get();
        auto b = make(parent, "B", c.cls, c.type, attributeMap({attribute(1, "Fade Time", 2.5, "float")}));
        ScriptPtr s = b->initScript();
        ASSERT_TRUE(s);
        EXPECT_EQ(typeid(*s), typeid(SceneScript));
        EXPECT_EQ(b->script, s);
        EXPECT_FALSE(s->wrapper.lock());
        EXPECT_FALSE(s->scriptInit);
        EXPECT_EQ(traces.texts(), std::vector<std::string>{c.trace});
    }
}

TEST_F(BehaviorTest, InitAndAttributeFailuresAreTracedAndEnableRerunsOnlyAFailedInit) {
    BehaviorManager m;
    // Two failures in one behaviour: a field that does not exist, and an init that throws because
    // "Fail Init" is true. The first is traced and must not stop the other attribute from being
    // written or init from running.
    auto b = make(actor.get(), "Fade", "test.behavior.FadeProbe", "actor",
                  attributeMap({attribute(1, "Fail Init", true, "bool"), attribute(2, "Nowhere", 1, "int")}));
    m.add(b);
    m.initScripts();
    auto& probe = static_cast<FadeProbe&>(*b->script);
    EXPECT_EQ(probe.inits, 1);
    EXPECT_FALSE(probe.scriptInit);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Could not init attribute: Nowhere - Invalid field:Nowhere",
                                                       "Error in when created for behavior: Fade\nno fade"}));

    traces.clear();
    // The failed init left scriptInit false, so enabling runs it again. This path traces the
    // heading and the message as two entries, where the first run gave one entry with a line
    // break. The behaviour counts as enabled although init failed.
    m.enableBehavior("Fade");
    EXPECT_EQ(probe.inits, 2);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Error in when created for behavior: Fade", "no fade"}));
    EXPECT_TRUE(m.isBehaviorEnabled("Fade"));

    // With the cause removed, the third run succeeds and sets scriptInit. Enabling once more then
    // leaves the count at 3.
    probe._FailInit = false;
    m.enableBehavior("Fade");
    EXPECT_EQ(probe.inits, 3);
    EXPECT_TRUE(probe.scriptInit);
    m.enableBehavior("Fade");
    EXPECT_EQ(probe.inits, 3);
}

TEST_F(BehaviorTest, ADisabledBehaviourWaitsForEnableToInit) {
    BehaviorManager m;
    // A disabled behaviour still gets its script object from initScripts; only the call to init is
    // held back until it is enabled.
    auto b = make(actor.get(), "Fade", "test.behavior.FadeProbe", "actor", nullptr, false);
    m.add(b);
    m.initScripts();
    auto& probe = static_cast<FadeProbe&>(*b->script);
    EXPECT_EQ(probe.inits, 0);
    EXPECT_FALSE(m.isBehaviorEnabled("Fade"));
    m.enableBehavior("Fade");
    EXPECT_EQ(probe.inits, 1);
    EXPECT_TRUE(m.isBehaviorEnabled("Fade"));
    m.disableBehavior("Fade");
    EXPECT_FALSE(m.isBehaviorEnabled("Fade"));
    // Disabling keeps the script marked as initialised, and the manager still has the behaviour.
    // An unknown name is reported as neither present nor enabled, without an error.
    EXPECT_TRUE(probe.scriptInit);
    EXPECT_TRUE(m.hasBehavior("Fade"));
    EXPECT_FALSE(m.hasBehavior("Walk"));
    EXPECT_FALSE(m.isBehaviorEnabled("Walk"));
}

TEST_F(BehaviorTest, ActorAttributesResolveToActors) {
    auto other = h.addActor(12);
    // An actor with ID 0 exists so that "abc" would find it if unreadable text were taken as 0.
    // The expected result is null.
    h.addActor(0);
    struct Case {
        Dynamic value;
        rt::Object* expected;
    };
    for (const Case& c : {Case{"thisactor", actor.get()}, Case{"12", other.get()}, Case{"abc", nullptr}, Case{Dynamic(), nullptr}}) {
        SCOPED_TRACE(c.value.toString());
        auto b = make(actor.get(), "Fade", "test.behavior.FadeProbe", "actor",
                      attributeMap({attribute(1, "actor", c.value, "actor"), attribute(2, "Other", c.value, "actor")}));
        // The returned pointer is a temporary; the reference stays valid because the behaviour
        // keeps the script in its own script field.
        auto& probe = static_cast<FadeProbe&>(*b->initScript());
        // The built-in field keeps the owner.
        EXPECT_EQ(probe.actor.get(), actor.get());
        // Cast to the common base so that the actor can be compared with the expected object by
        // address.
        EXPECT_EQ(dynamic_cast<rt::Object*>(probe._Other.get()), c.expected);
    }
    EXPECT_TRUE(traces.texts().empty());
}

TEST_F(BehaviorTest, FieldListingOfAnActorScriptEndsWithTheBases) {
    auto b = make(actor.get(), "Fade", "test.behavior.FadeProbe", "actor");
    ScriptPtr s = b->initScript();
    auto names = rt::Array::make();
    s->listFieldNames(*names);
    // The class's own fields come first, in the order they were registered, then the actor of the
    // actor script, then the fields shared by all scripts. Reordering a registration changes this
    // text.
    EXPECT_EQ(names->toString(),
              "[_FadeTime,_Targets,_Settings,_FailInit,_Other,actor,wrapper,propertyChangeListeners,equalityPairs,checkProperties,nameMap,"
              "scriptInit]");
    // Actor members by name on an actor script, not on a scene script.
    for (const char* name : {"shout", "getValue", "setValue", "actor"}) EXPECT_FALSE(s->getFieldByName(name).isNull()) << name;
    auto scene = std::make_shared<SceneScript>();
    for (const char* name : {"shout", "getValue", "setValue", "actor"}) EXPECT_TRUE(scene->getFieldByName(name).isNull()) << name;
    try {
        // Writing an actor to a scene script is refused as an unknown field, even when the value
        // is null.
        scene->setFieldByName("actor", Dynamic());
        FAIL();
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), "Invalid field:actor");
    }
}

// A behaviour writes its attributes into the new script of every life (a
// reused actor's): what the next life gets follows the attributes and the
// engine as they are then, whatever changed between the lives.
TEST_F(BehaviorTest, EveryLifeWritesTheAttributesAsTheyAreThen) {
    // Each case builds a script, applies one change and builds a second script from the same
    // behaviour. The last two members say what that second script must hold.
    struct Case {
        const char* what;
        std::function<void(BehaviorTest&, Behavior&, rt::Map&)> between;
        double fade;  // the next life's _FadeTime (1.5 is the class's own)
        bool otherIsNew;
    };
    // The expected fade tells which source won. Writing realValue gives 4.0, but writing value to
    // 9.0 still gives 2.5, since the value converted in the first life is kept. A hidden or
    // removed attribute, or one whose type now converts to null, is not written at all, which
    // leaves the class's 1.5.
    const Case cases[] = {
        {"nothing changed", [](BehaviorTest&, Behavior&, rt::Map&) {}, 2.5, false},
        {"the real value written by name", [](BehaviorTest&, Behavior&, rt::Map& m) { m.get("1").as<Attribute>()->setFieldByName("realValue", 4.0); },
         4.0, false},
        {"the value written by name, its real value kept",
         [](BehaviorTest&, Behavior&, rt::Map& m) { m.get("1").as<Attribute>()->setFieldByName("value", 9.0); }, 2.5, false},
        {"hidden by name", [](BehaviorTest&, Behavior&, rt::Map& m) { m.get("1").as<Attribute>()->setFieldByName("hidden", true); }, 1.5, false},
        {"its type written by name", [](BehaviorTest&, Behavior&, rt::Map& m) { m.get("1").as<Attribute>()->setFieldByName("type", "joint"); }, 1.5,
         false},
        {"taken out of the table", [](BehaviorTest&, Behavior&, rt::Map& m) { m.remove("1"); }, 1.5, false},
        {"the table replaced by name",
         [](BehaviorTest&, Behavior& b, rt::Map&) { b.setFieldByName("attributes", attributeMap({attribute(1, "Fade Time", 7.0, "float")})); }, 7.0,
         false},
        {"the actor named is another one",
         [](BehaviorTest& t, Behavior&, rt::Map&) {
             // The new actor has the same ID as the old one, so the attribute's text "12" is
             // unchanged. The script must look the actor up again instead of reusing the one found
             // in its earlier life.
             t.h.engine->allActors->remove(12);
             t.h.addActor(12);
         },
         2.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto attributes = attributeMap({attribute(1, "Fade Time", 2.5, "float"), attribute(2, "Targets", rt::Array::of({1, 2}), "list"),
                                        attribute(5, "Other", "12", "actor")});
        // Gives every case a fresh actor 12, as the engine is shared by the whole loop. On the
        // first pass there is none to remove.
        h.engine->allActors->remove(12);
        h.addActor(12);
        const Dynamic named = h.engine->allActors->get(12);
        auto b = make(actor.get(), "Fade", "test.behavior.FrozenProbe", "actor", attributes);
        auto& one = static_cast<FrozenProbe&>(*b->initScript());
        ASSERT_EQ(one._FadeTime, 2.5);
        ASSERT_TRUE(one._Targets);
        // Alters the first script's list before the second is built. If the two shared it, or the
        // definition had been changed, the second would read [1,2,3] instead of [1,2].
        one._Targets->push(3);
        c.between(*this, *b, *attributes);
        const ScriptPtr earlier = b->script;  // held, so the next one is another object
        auto& two = static_cast<FrozenProbe&>(*b->initScript());
        EXPECT_NE(&two, &one);
        EXPECT_EQ(two._FadeTime, c.fade);
        // The replacement table holds only "Fade Time", so the checks on the list and the other
        // actor do not apply to this case.
        if (std::string(c.what) == "the table replaced by name") continue;
        ASSERT_TRUE(two._Targets);
        EXPECT_EQ(two._Targets->toString(), "[1,2]") << "a list of its own";
        const Dynamic now = h.engine->allActors->get(12);
        EXPECT_EQ(Dynamic(two._Other), now);
        // The script must hold the actor now registered under 12, and it differs from the first
        // one only in the case that swapped the actor.
        EXPECT_EQ(Dynamic(two._Other) != named, c.otherIsNew);
    }
}

}  // namespace

}  // namespace behavior_test
