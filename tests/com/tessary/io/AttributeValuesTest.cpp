// Attribute values by type name, nested maps, attachments and behaviour
// definitions read from written records.

#include "com/tessary/behavior/BehaviorInstance.h"
#include "com/tessary/io/AttributeValues.h"
#include "com/tessary/io/BehaviorReader.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/snippet/TdxAttribute.h"
#include "com/tessary/io/tdx/snippet/TdxAttributeDef.h"
#include "com/tessary/io/tdx/snippet/TdxMapElement.h"
#include "com/tessary/io/tdx/snippet/TdxSnippet.h"
#include "com/tessary/io/tdx/snippet/TdxSnippetDef.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"
#include "tdx/io/TdxReader.h"
#include "tdxwriter/TdxWriter.h"

#include <gtest/gtest.h>

namespace attribute_values_test {

namespace {

using namespace com::tessary;
using namespace com::tessary::io::tdx::snippet;
using com::tessary::io::tdx::Typedefs;
using tdx::io::TdxDynamicList;
using tdx::io::TdxList;

rt::Dynamic obj(const std::shared_ptr<rt::Object>& o) { return rt::Dynamic(o); }

// Each test builds its record on the writer w, makes it the root of a finished buffer, and hands
// the decoded list to the code under test. The reader is a member, so it still exists while a test
// walks the list that readRootList returned.
class AttributeValuesTest : public ::testing::Test {
protected:
    void SetUp() override { w = tdxwriter::TdxWriter::create(Typedefs::get()); }

    // The length is fixed by allocateNew before the values are written in order. An empty vector
    // therefore gives a list of length 0, which is not the same as a null value.
    std::shared_ptr<TdxDynamicList> dynList(std::vector<rt::Dynamic> values) {
        auto l = std::make_shared<TdxDynamicList>(w);
        l->allocateNew(static_cast<int>(values.size()));
        for (auto& v : values) l->writeObject(v);
        return l;
    }
    // Entries are written in the order given and repeated keys are kept, so a test can write one
    // key twice and see which value the decoder picks.
    std::shared_ptr<TdxList> mapList(std::vector<std::pair<std::string, rt::Dynamic>> entries) {
        auto l = TdxMapElement::new_TdxMapElement_list(w);
        l->allocateNew(static_cast<int>(entries.size()));
        for (auto& [k, v] : entries) {
            auto& e = l->next<TdxMapElement>();
            e.setKey(k);
            e.setValue(v);
        }
        return l;
    }
    // A list of attributes (type, value), ids 1, 2, ...
    std::shared_ptr<TdxList> attributes(std::vector<std::pair<std::string, rt::Dynamic>> values) {
        auto l = TdxAttribute::new_TdxAttribute_list(w);
        l->allocateNew(static_cast<int>(values.size()));
        // The id turns into the string key of the decoded map, so the first pair is looked up as
        // "1" and the eighth as "8".
        int id = 1;
        for (auto& [type, v] : values) {
            auto& a = l->next<TdxAttribute>();
            a.setId(id++);
            a.setType(type);
            a.setValue(v);
        }
        return l;
    }
    // Each call replaces the reader with a new one. The null check is an EXPECT because the ASSERT
    // macros only compile in functions that return void.
    std::shared_ptr<TdxList> readRootList(const std::shared_ptr<TdxList>& written) {
        w->setRoot(obj(written));
        reader = std::make_shared<tdx::io::TdxReader>(Typedefs::get(), false, false);
        reader->readData(w->finishBuffer("fixture.tdx"));
        auto l = reader->getRoot().as<TdxList>();
        EXPECT_TRUE(l);
        return l;
    }

    std::shared_ptr<tdxwriter::TdxWriter> w;
    std::shared_ptr<tdx::io::TdxReader> reader;
};

TEST_F(AttributeValuesTest, ValuesAreDecodedByTheirTypeName) {
    auto ints = std::make_shared<tdx::io::TdxIntList>(w);
    ints->allocateNew(2);
    ints->writeInt(1);
    ints->writeInt(2);
    auto written = attributes({
        {"number", 3},
        {"list", obj(dynList({1, "two", 3.5}))},
        {"list", obj(dynList({}))},
        {"list", obj(ints)},                // not a list of dynamic values
        {"list", 5},
        {"map", obj(mapList({}))},
        {"List", obj(dynList({1}))},        // type names are exact
        {"text", "hello"},
    });
    auto props = io::AttributeValues::readBehaviorProperties(*readRootList(written));
    // All eight keys must exist. A value that cannot be decoded as its type becomes a null entry
    // and is not dropped, as keys 4 and 5 show.
    ASSERT_EQ(props->size(), 8);
    EXPECT_EQ(props->get("1"), rt::Dynamic(3));
    auto list = props->get("2").asArray();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 3);
    EXPECT_EQ(list->get(1), rt::Dynamic("two"));
    // The empty list decodes to an array of length 0, so callers can tell it from the null of a
    // failed decoding.
    ASSERT_TRUE(props->get("3").asArray());
    EXPECT_EQ(props->get("3").asArray()->length(), 0);
    EXPECT_TRUE(props->get("4").isNull());
    EXPECT_TRUE(props->get("5").isNull());
    ASSERT_TRUE(props->get("6").asMap());
    EXPECT_EQ(props->get("6").asMap()->size(), 0);
    // With its capital letter the type name does not match "list", so the value passes through
    // undecoded and is still the record's own list.
    EXPECT_TRUE(props->get("7").as<TdxDynamicList>());
    EXPECT_EQ(props->get("8"), rt::Dynamic("hello"));
}

TEST_F(AttributeValuesTest, MapsNestMapsAndHoldListsAndLaterKeysWin) {
    auto inner = mapList({{"hp", 10}, {"speed", 2.5}});
    auto outer = mapList({{"stats", obj(inner)}, {"path", obj(dynList({1, 2}))}, {"name", "a"}, {"name", "b"}});
    auto map = io::AttributeValues::readMap(readRootList(outer));
    ASSERT_TRUE(map);
    // The repeated "name" appears once, and the keys come back in the order in which they were
    // first written, not sorted.
    EXPECT_EQ(map->keys(), (std::vector<rt::Dynamic>{"stats", "path", "name"}));
    auto stats = map->get("stats").asMap();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->get("hp"), rt::Dynamic(10));
    EXPECT_EQ(stats->get("speed"), rt::Dynamic(2.5));
    ASSERT_TRUE(map->get("path").asArray());
    EXPECT_EQ(map->get("path").asArray()->length(), 2);
    EXPECT_EQ(map->get("name"), rt::Dynamic("b"));
    // A null list gives a null result, not an empty container.
    EXPECT_FALSE(io::AttributeValues::readMap(nullptr));
    EXPECT_FALSE(io::AttributeValues::readList(nullptr));
}

TEST_F(AttributeValuesTest, OnlyEnabledSnippetsAreAttachedAndTheLaterOneWins) {
    auto l = TdxSnippet::new_TdxSnippet_list(w);
    l->allocateNew(4);
    struct S {
        int id;
        bool enabled;
        int value;
    };
    for (auto s : {S{7, true, 1}, S{8, false, 2}, S{7, true, 3}, S{12, true, 4}}) {
        auto& sn = l->next<TdxSnippet>();
        sn.setId(s.id);
        sn.setEnabled(s.enabled);
        auto& props = sn.createProperties(1);
        auto& a = props.next<TdxAttribute>();
        // This attribute id equals the id of the last snippet on purpose. Snippets and attributes
        // are keyed in separate maps, so the two must not get mixed up.
        a.setId(12);
        a.setType("number");
        a.setValue(s.value);
    }
    auto map = io::AttributeValues::readBehaviors(*readRootList(l));
    // Four snippets leave two entries: 8 is disabled and dropped, and the second 7 takes over the
    // key of the first.
    EXPECT_EQ(map->keys(), (std::vector<rt::Dynamic>{"7", "12"}));
    auto seven = map->get("7").as<behavior::BehaviorInstance>();
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->behaviorID, 7);
    EXPECT_TRUE(seven->enabled);
    // The 3 comes from the third snippet. The first one, also with id 7, had written 1.
    EXPECT_EQ(seven->values->get("12"), rt::Dynamic(3));
}

TEST_F(AttributeValuesTest, BehaviourDefinitionsHideEveryAttributeOfAnEventScript) {
    auto l = TdxSnippetDef::new_TdxSnippetDef_list(w);
    l->allocateNew(2);
    // Both definitions get the same attributes and differ in the event flag, so a difference in
    // what is hidden can only come from that flag.
    for (bool event : {false, true}) {
        auto& d = l->next<TdxSnippetDef>();
        d.setId(event ? 20 : 10);
        d.setName(event ? "ActorEvents_20" : "Walk");
        d.setClassname("scripts.Walk");
        d.setType("actor");
        d.setAttachedEvent(event);
        auto& attrs = d.createAttributes(2);
        auto& a = attrs.next<TdxAttributeDef>();
        a.setId(7);
        a.setName("speed");
        a.setFullname("Speed");
        a.setType("number");
        a.setHidden(false);
        a.setDefaultValue(4);
        auto& b = attrs.next<TdxAttributeDef>();
        b.setId(12);
        b.setName("stops");
        b.setType("list");
        b.setHidden(true);
        b.setDefaultValue(obj(dynList({})));
    }
    auto list = readRootList(l);
    // Each next call moves the list on by one record, so this loop must visit the definitions in
    // the order in which they were written.
    for (bool event : {false, true}) {
        auto def = io::BehaviorReader::readBehavior(list->next<TdxSnippetDef>());
        EXPECT_EQ(def->ID, event ? 20 : 10);
        EXPECT_EQ(def->isEvent, event);
        EXPECT_EQ(def->classname, "scripts.Walk");
        EXPECT_EQ(def->type, "actor");
        // The record sets no such flag; a definition comes out enabled by itself.
        EXPECT_TRUE(def->enabled);
        // Reading keeps the class only as a name, and the class itself is still unset afterwards.
        EXPECT_FALSE(def->cls);
        EXPECT_EQ(def->attributes->keys(), (std::vector<rt::Dynamic>{"7", "12"}));
        auto speed = def->attributes->get("7").as<behavior::Attribute>();
        ASSERT_TRUE(speed);
        EXPECT_EQ(speed->fieldName, "speed");
        EXPECT_EQ(speed->fullName, "Speed");
        EXPECT_EQ(speed->value, rt::Dynamic(4));
        // The default from the record goes into value, while realValue stays null after reading.
        EXPECT_TRUE(speed->realValue.isNull());
        // This attribute was written as visible, so it is hidden only in the event script.
        EXPECT_EQ(speed->hidden, event);
        auto stops = def->attributes->get("12").as<behavior::Attribute>();
        EXPECT_TRUE(stops->hidden);
        // Defaults are decoded by type name like other attribute values: the written list arrives
        // as an array.
        ASSERT_TRUE(stops->value.asArray());
    }
}

}  // namespace

}  // namespace attribute_values_test
