/*
 * Checks deep copying of script values: containers and registered objects are rebuilt, while
 * scalars and enum values come through unchanged. The cloner must remember what it has already
 * copied, so that a value met twice maps to one copy and a cycle ends. Functions and objects of
 * unregistered classes turn into null.
 */
#include "framework/utils/Cloner.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/EnumValue.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"

#include <gtest/gtest.h>

namespace cloner_test {

namespace {

// A class whose constructor leaves a mark, so a copy made through it shows.
class CloneProbe final : public rt::Object {
public:
    static inline int constructed = 0;
    // Leaves the counter alone, so a copy made this way can be told from one made through the int
    // constructor.
    explicit CloneProbe(rt::EmptyInstance) {}
    explicit CloneProbe(int n) : count(n) { ++constructed; }
    int count = 0;
    std::string label;
    rt::Dynamic extra;
};

const bool registered = rt::ClassBuilder<CloneProbe>("test.fw.CloneProbe")
                            .constructor<int>()
                            .field<&CloneProbe::count>("count")
                            .field<&CloneProbe::label>("label")
                            .field<&CloneProbe::extra>("extra")
                            .done();

class Unregistered final : public rt::Object {};

TEST(ClonerTest, ContainersAreCopiedDeeplyAndSharedValuesStayShared) {
    // The array is reachable both from the record's field "a" and as the map's value under 7,
    // which gives the cloner two paths to one object.
    auto shared = rt::Array::of({1, 2});
    auto imap = rt::Map::make(rt::Map::KeyKind::Int);
    imap->set(7, shared);
    auto rec = std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{
        {"a", shared}, {"b", imap}, {"f", rt::makeClosure("f", 0, [](auto&) { return rt::Dynamic(); })}, {"n", 3.0}});
    fw::Cloner cloner;
    auto copy = cloner.clone(rec).as<rt::Record>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, rec);
    EXPECT_EQ(copy->fields(), (std::vector<std::string>{"a", "b", "f", "n"}));
    auto a = copy->field("a").asArray();
    auto b = copy->field("b").asMap();
    ASSERT_NE(a, shared);
    EXPECT_EQ(b->keyKind(), rt::Map::KeyKind::Int);
    EXPECT_EQ(b->get(7).asArray(), a) << "met twice, copied once";
    EXPECT_TRUE(copy->field("f").isNull());
    EXPECT_TRUE(copy->field("n").isFloat());
    // Growing the source after the copy proves the storage is separate: the copy stays at length
    // 2.
    shared->push(3);
    EXPECT_EQ(a->length(), 2);
}

TEST(ClonerTest, InstancesAreRebuiltWithoutTheirConstructor) {
    auto probe = std::make_shared<CloneProbe>(5);
    probe->label = "x";
    probe->extra = probe;  // a cycle through a field
    // Taken after the probe itself was built, so a rise from here on could come only from cloning.
    int before = CloneProbe::constructed;
    fw::Cloner cloner;
    auto copy = cloner.clone(probe).as<CloneProbe>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, probe);
    EXPECT_EQ(CloneProbe::constructed, before);
    EXPECT_EQ(copy->count, 5);
    EXPECT_EQ(copy->label, "x");
    // The copied cycle must close on the copy; pointing back at the source would leave the two
    // objects entangled.
    EXPECT_EQ(copy->extra.as<CloneProbe>(), copy);
    probe->extra = rt::Dynamic();  // break the cycles for the leak checker
    copy->extra = rt::Dynamic();
}

TEST(ClonerTest, ScalarsAndEnumsPassUnchangedOthersBecomeNull) {
    const auto& info = rt::registerEnum("test.fw.CloneKind", {"A", "B"});
    auto e = info.create("B");
    fw::Cloner cloner;
    // The very same enum object is expected back, not an equal one.
    EXPECT_EQ(cloner.clone(rt::Dynamic(e)).as<rt::EnumValue>(), e);
    for (const rt::Dynamic& v : {rt::Dynamic(true), rt::Dynamic(3), rt::Dynamic(2.5), rt::Dynamic("t")}) {
        auto c = cloner.clone(v);
        // Equality alone would miss a change of kind, because an int and a float of the same value
        // compare equal.
        EXPECT_EQ(c.kind(), v.kind());
        EXPECT_TRUE(c == v);
    }
    EXPECT_TRUE(cloner.clone(rt::Dynamic(std::make_shared<Unregistered>())).isNull());
    EXPECT_TRUE(cloner.clone(rt::Dynamic()).isNull());
}

}  // namespace

}  // namespace cloner_test
