/*
 * Checks the script value type and the containers built on it: equality, text forms, number
 * conversion, functions, arrays, maps and records. Equality and conversion come first because the
 * rest leans on them: an array removes by Dynamic equality, and a map converts a key to its own
 * kind before searching. Many expectations compare Dynamics, so a change to equality can shift
 * results throughout these tests.
 */
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/Std.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace dynamic_test {

using rt::Array;
using rt::Dynamic;

namespace {

// An object whose text form is chosen by the test, used to compare objects with texts and numbers.
class Named : public rt::Object {
public:
    explicit Named(std::string text) : text_(std::move(text)) {}
    std::string toString() const override { return text_; }

private:
    std::string text_;
};

// noop and other do the same thing, so only the identity of the function can tell them apart.
Dynamic noop(std::vector<Dynamic>&) { return Dynamic(); }
Dynamic other(std::vector<Dynamic>&) { return Dynamic(); }
// Reads two arguments without checking, so it may be called only through a closure of arity 2,
// which fills the list up. The arity 0 closures in the equality test are never called.
Dynamic textOf(rt::Object& self, std::vector<Dynamic>& args) { return self.toString() + ":" + args[0].toString() + ":" + args[1].toString(); }

}  // namespace

TEST(DynamicEquality, FollowsTheScriptingRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto list = Array::of({1, 2});
    // Its text "7" is used both ways: matched as text against "7" and as a number against 7.
    auto sameText = std::make_shared<Named>("7");
    auto f = rt::makeClosure("f", 0, [](std::vector<Dynamic>&) { return Dynamic(); });
    struct Case {
        const char* what;
        Dynamic a, b;
        bool equal;
    } cases[] = {
        {"null == null", Dynamic(), Dynamic(), true},
        {"null != 0", Dynamic(), Dynamic(0), false},
        {"null != false", Dynamic(), Dynamic(false), false},
        {"null != empty text", Dynamic(), Dynamic(""), false},
        {"int == float of same value", Dynamic(1), Dynamic(1.0), true},
        {"true == 1", Dynamic(true), Dynamic(1), true},
        {"false == 0.0", Dynamic(false), Dynamic(0.0), true},
        {"true != 2", Dynamic(true), Dynamic(2), false},
        {"NaN never equals itself", Dynamic(nan), Dynamic(nan), false},
        {"texts by content", Dynamic(std::string("ab")), Dynamic("ab"), true},
        {"text never equals a number", Dynamic("1"), Dynamic(1), false},
        {"number never equals a text", Dynamic(1.0), Dynamic("1"), false},
        {"text vs object compares the text form", Dynamic("7"), Dynamic(sameText), true},
        {"object vs number compares numerically", Dynamic(sameText), Dynamic(7), true},
        {"list by identity", Dynamic(list), Dynamic(list), true},
        {"equal lists made apart differ", Dynamic(list), Dynamic(Array::of({1, 2})), false},
        {"closure equals itself", Dynamic(f), Dynamic(f), true},
        {"free functions made apart are equal", Dynamic(rt::makeFunction("a", 0, &noop)), Dynamic(rt::makeFunction("b", 0, &noop)),
         true},
        {"object closures made apart differ, even of one body and object",
         Dynamic(rt::makeObjectClosure("a", 0, *sameText, &textOf)), Dynamic(rt::makeObjectClosure("a", 0, *sameText, &textOf)),
         false},
        {"different free functions differ", Dynamic(rt::makeFunction("a", 0, &noop)), Dynamic(rt::makeFunction("a", 0, &other)),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        // Each pair is tried both ways round, because the two sides often differ in kind and
        // equality must not depend on their order.
        EXPECT_EQ(c.b == c.a, c.equal) << c.what << " (swapped)";
    }
}

TEST(DynamicFunction, ObjectClosureCallsItsBodyWithItsObject) {
    auto named = std::make_shared<Named>("n");
    // The closure only refers to the object, so whoever makes it must keep the object alive for as
    // long as it may be called.
    auto f = rt::makeObjectClosure("f", 2, *named, &textOf);
    EXPECT_EQ(f->call({Dynamic(1)}).toString(), "n:1:null") << "arguments padded to the arity";
    EXPECT_EQ(f->name(), "f");
    EXPECT_EQ(named.use_count(), 1) << "the closure does not keep its object";
}

// Handlers made for every actor's life share a fixed name rather than copy
// it; a name given as a text is owned, by copies too.
TEST(DynamicFunction, FixedNamesAreSharedAndOwnedNamesOutliveTheirSource) {
    struct Fixed final : rt::Function {
        using rt::Function::Function;
        Dynamic invoke(std::vector<Dynamic>&) override { return Dynamic(); }
    };
    // Static because the name is used in place: its characters must outlive every function that
    // carries it.
    static const char fixed[] = "Handler.named well past the inline limit";
    auto byLiteral = std::make_shared<Fixed>(rt::FixedName{fixed}, 1);
    EXPECT_EQ(byLiteral->name().data(), fixed) << "the literal is used as it is";
    EXPECT_EQ(byLiteral->toString(), std::string("<function ") + fixed + ">");

    std::string text = "a closure named well past the inline limit";
    auto owned = std::make_shared<rt::Closure>(text, 0, [](std::vector<Dynamic>&) { return Dynamic(1); });
    // Overwrites the source at the same length, so a name still pointing into it would now read as
    // a row of x.
    text.assign(text.size(), 'x');
    EXPECT_EQ(owned->name(), "a closure named well past the inline limit");
    rt::Closure copy(*owned);
    // With the original gone, a copy that merely borrowed its name would be left pointing at freed
    // memory.
    owned.reset();
    EXPECT_EQ(copy.name(), "a closure named well past the inline limit") << "a copy owns its name";
}

TEST(DynamicText, GivesTheScriptTextForms) {
    struct Case {
        Dynamic value;
        const char* text;
    } cases[] = {
        {Dynamic(), "null"},
        {Dynamic(true), "true"},
        {Dynamic(-42), "-42"},
        {Dynamic(100.0), "100"},
        {Dynamic(12.5), "12.5"},
        {Dynamic(0.0), "0"},
        {Dynamic(0.1 + 0.2), "0.3"},
        {Dynamic(1.0 / 3.0), "0.333333333333333"},
        {Dynamic(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Dynamic(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {Dynamic(Array::of({1, "a", Dynamic()})), "[1,a,null]"},
    };
    // Floats are written with up to 15 significant digits, which turns 0.1 + 0.2 into 0.3, and
    // whole ones lose their fraction, so 100.0 reads "100".
    for (const Case& c : cases) EXPECT_EQ(c.value.toString(), c.text);
}

TEST(DynamicConversion, TruncatesParsesAndClamps) {
    EXPECT_EQ(Dynamic(2.9).toInt(), 2);
    // Conversion cuts toward zero, so -2.9 gives -2, not -3. NaN becomes 0, and values beyond the
    // 32-bit range stop at its ends.
    EXPECT_EQ(Dynamic(-2.9).toInt(), -2);
    EXPECT_EQ(Dynamic(std::numeric_limits<double>::quiet_NaN()).toInt(), 0);
    EXPECT_EQ(Dynamic(1e12).toInt(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Dynamic(-1e12).toInt(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Dynamic().toFloat(), 0.0);
    EXPECT_EQ(Dynamic(true).toFloat(), 1.0);
    // Parsing takes the longest number at the start and ignores the rest; with no number there the
    // result is NaN.
    EXPECT_EQ(Dynamic("12.5px").toFloat(), 12.5);
    EXPECT_TRUE(std::isnan(Dynamic("px").toFloat()));
    // The C library's own parser would accept "inf" as infinity; here it counts as no number.
    EXPECT_TRUE(std::isnan(rt::Std::parseFloat("inf")));
    EXPECT_EQ(rt::Std::parseFloat(" -3e2x"), -300.0);
    EXPECT_EQ(rt::Std::parseInt("42abc"), Dynamic(42));
    EXPECT_EQ(rt::Std::parseInt("0x1F"), Dynamic(31));
    EXPECT_EQ(rt::Std::parseInt("-7"), Dynamic(-7));
    // An int has no NaN, so failure to parse is reported as null.
    EXPECT_TRUE(rt::Std::parseInt("abc").isNull());
    EXPECT_TRUE(rt::Std::parseInt("").isNull());
}

TEST(DynamicArray, ReadsPastTheEndAsNullAndGrowsOnWrite) {
    Array a;
    EXPECT_TRUE(a.get(3).isNull());
    EXPECT_TRUE(a.get(-1).isNull());
    // Writing at index 2 of an empty array makes its length 3 and fills the gap with null. A write
    // at a negative index, below, is ignored.
    a.set(2, 5);
    ASSERT_EQ(a.length(), 3);
    EXPECT_TRUE(a.get(0).isNull());
    EXPECT_EQ(a.get(2), Dynamic(5));
    a.set(-1, 9);
    EXPECT_EQ(a.length(), 3);
}

TEST(DynamicArray, RemovesByDynamicEquality) {
    auto a = Array::of({1.0, "1", 2});
    EXPECT_TRUE(a->remove(1));  // the float 1.0, not the text
    EXPECT_EQ(a->toString(), "[1,2]");
    // The printed form shows text and number alike, so the element is checked by value to prove
    // that the text "1" is what remained.
    EXPECT_EQ(a->get(0), Dynamic("1"));
    EXPECT_FALSE(a->remove(5));
}

TEST(DynamicMap, KeepsInsertionOrderAndPlaceOnReset) {
    rt::Map m;
    m.set("Enter", 1);
    m.set("Esc", 2);
    m.set("Alpha", 3);
    // Setting an existing key changes its value but not its place. "Esc", removed and set again
    // later, counts as new and goes to the end.
    m.set("Enter", 4);
    std::vector<std::string> keys;
    for (const Dynamic& k : m.keys()) keys.push_back(k.toString());
    EXPECT_EQ(keys, (std::vector<std::string>{"Enter", "Esc", "Alpha"}));
    EXPECT_EQ(m.get("Enter"), Dynamic(4));
    EXPECT_TRUE(m.remove("Esc"));
    EXPECT_FALSE(m.exists("Esc"));
    EXPECT_TRUE(m.get("Esc").isNull());
    m.set("Esc", 5);
    EXPECT_EQ(m.keys().back(), Dynamic("Esc"));
}

TEST(DynamicMap, SurvivesManyRemovalsWhileKeysStayFindable) {
    rt::Map m(rt::Map::KeyKind::Int);
    for (int i = 0; i < 200; ++i) m.set(i, i * 2);
    // Leaves keys 190 to 199 out of 200. However the map tidies up after so many removals, the
    // survivors must keep their values and their order.
    for (int i = 0; i < 190; ++i) m.remove(i);
    EXPECT_EQ(m.size(), 10);
    for (int i = 190; i < 200; ++i) EXPECT_EQ(m.get(i), Dynamic(i * 2));
    EXPECT_EQ(m.keys().front(), Dynamic(190));
}

TEST(DynamicMap, WalksItsLiveEntriesInPlaceInInsertionOrder) {
    rt::Map m;
    m.set("Enter", 1);
    m.set("Esc", 2);
    m.set("Alpha", 3);
    m.remove("Esc");
    m.set("Enter", 4);
    m.set("Esc", 5);
    std::vector<std::string> seen;
    m.forEach([&](const Dynamic& key, const Dynamic& value) { seen.push_back(key.toString() + "=" + value.toString()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"Enter=4", "Alpha=3", "Esc=5"})) << "removed entries skipped, re-set keys keep their place";
}

// A text lookup reads the stored value itself, for every kind of map; a
// refilled snapshot reuses the caller's storage and holds only live keys.
TEST(DynamicMap, LooksUpTextsInPlaceAndRefillsAKeySnapshot) {
    rt::Map texts;
    texts.set("A name longer than a short text", "field");
    texts.set(Dynamic(std::string("Short")), 2);
    rt::Map numbers(rt::Map::KeyKind::Int);
    numbers.set(7, "seven");
    rt::Map objects(rt::Map::KeyKind::Object);
    objects.set("A name longer than a short text", 3);
    struct Case {
        // Held by reference, since the test compares addresses inside the map itself; the maps
        // must outlive the cases.
        const rt::Map& map;
        std::string_view key;
        Dynamic expected;
    };
    const Case cases[] = {
        {texts, "A name longer than a short text", Dynamic("field")},
        {texts, "Short", Dynamic(2)},
        {texts, "A name longer than a short tex", Dynamic()},
        {numbers, "7", Dynamic("seven")},
        {numbers, "8", Dynamic()},
        {objects, "A name longer than a short text", Dynamic(3)},
    };
    for (const Case& c : cases) {
        // The key is a view, and maps of other kinds must still find it: "7" is turned into the
        // int key 7. A text one letter short of a stored key must not match.
        const Dynamic& found = c.map.lookup(c.key);
        EXPECT_EQ(found, c.expected) << c.key;
        if (!c.expected.isNull()) {
            EXPECT_EQ(&found, &c.map.lookup(c.key)) << c.key << ": the stored value, not a copy";
        }
    }

    // Three old entries give the storage room enough for the two live keys, so refilling has no
    // need to allocate.
    std::vector<Dynamic> snapshot{Dynamic("stale"), Dynamic(1), Dynamic(2)};
    const Dynamic* storage = snapshot.data();
    texts.set("Third", 3);
    texts.remove("Short");
    texts.keysInto(snapshot);
    EXPECT_EQ(snapshot, (std::vector<Dynamic>{Dynamic("A name longer than a short text"), Dynamic("Third")}));
    EXPECT_EQ(snapshot.data(), storage) << "refilled in the same storage";
    rt::Map().keysInto(snapshot);
    EXPECT_TRUE(snapshot.empty());
}

// A key of the map's own kind is looked up as it is, one of another kind
// through its conversion: both must find the same entry.
TEST(DynamicMap, KeysOfAnotherKindAreConvertedForEveryAccess) {
    rt::Map texts;
    // The int key is stored as the text "12", so 12 and "12" name the same entry from here on.
    texts.set(12, "twelve");
    texts.set("A name longer than a short text", 1);
    EXPECT_EQ(texts.get("12"), Dynamic("twelve"));
    EXPECT_EQ(texts.get(12), Dynamic("twelve"));
    texts.set("A name longer than a short text", 2);
    EXPECT_EQ(texts.get(std::string("A name longer than a short text")), Dynamic(2));
    EXPECT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.exists(12));
    EXPECT_TRUE(texts.remove(12));
    EXPECT_FALSE(texts.exists("12"));

    rt::Map numbers(rt::Map::KeyKind::Int);
    numbers.set("7", "seven");
    // 7.9 is cut to 7 and replaces the entry that the text "7" made, which is why the size stays
    // 1.
    numbers.set(7.9, "again");
    EXPECT_EQ(numbers.size(), 1);
    EXPECT_EQ(numbers.get(7), Dynamic("again"));
    EXPECT_TRUE(numbers.exists("7"));
    EXPECT_TRUE(numbers.remove(7.2));
    EXPECT_EQ(numbers.size(), 0);
}

TEST(DynamicMap, ObjectKeysByIdentityAndFunctionKeysByCallableEquality) {
    rt::Map m(rt::Map::KeyKind::Object);
    // Both arrays are empty, so a map that compared keys by content would merge them.
    auto a = Array::make();
    auto b = Array::make();
    m.set(a, 1);
    m.set(b, 2);
    EXPECT_EQ(m.get(a), Dynamic(1));
    EXPECT_EQ(m.get(b), Dynamic(2));
    m.set(rt::makeFunction("f", 0, &noop), 3);
    // Two separate function objects with different names match because both wrap noop.
    EXPECT_EQ(m.get(rt::makeFunction("g", 0, &noop)), Dynamic(3));
}

// Entries a clear or remove let go of serve the next new keys, holding
// nothing of the old ones meanwhile; how many are kept is bounded.
TEST(DynamicMap, EntriesLetGoOfServeNewKeysAndHoldNoOldKey) {
    rt::Map m(rt::Map::KeyKind::Object);
    // Weak pointers watch the keys without keeping them alive. After each round of the loop the
    // map is the key's only owner, so expiry shows the map let go.
    std::vector<std::weak_ptr<Array>> oldKeys;
    for (int i = 0; i < 3; ++i) {
        auto key = Array::make();
        oldKeys.push_back(key);
        m.set(key, i);
    }
    m.clear();
    EXPECT_EQ(m.size(), 0);
    EXPECT_EQ(m.keptEntries(), 3u);
    for (const auto& key : oldKeys) EXPECT_TRUE(key.expired()) << "a kept entry still holds its old key";

    std::vector<std::shared_ptr<Array>> keys{Array::make(), Array::make(), Array::make(), Array::make()};
    // Three of the four new keys take the kept entries and the fourth needs a fresh one, leaving
    // none in reserve.
    for (int i = 0; i < 4; ++i) m.set(keys[static_cast<std::size_t>(i)], i * 10);
    EXPECT_EQ(m.keptEntries(), 0u);
    EXPECT_TRUE(m.remove(keys[1]));
    EXPECT_EQ(m.keptEntries(), 1u);
    // The key comes back as a new one, so its value 5 is walked last: 0, 20, 30, 5.
    m.set(keys[1], 5);
    EXPECT_EQ(m.keptEntries(), 0u);
    std::vector<Dynamic> seen;
    m.forEach([&](const Dynamic&, const Dynamic& value) { seen.push_back(value); });
    EXPECT_EQ(seen, (std::vector<Dynamic>{Dynamic(0), Dynamic(20), Dynamic(30), Dynamic(5)}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.get(keys[static_cast<std::size_t>(i)]), Dynamic(i == 1 ? 5 : i * 10));

    rt::Map big(rt::Map::KeyKind::Int);
    for (int round = 0; round < 3; ++round) {
        // Ten entries more than may be kept, so clearing has to drop the surplus. Keys shift by
        // one each round, and key round + 3 holds the value 3.
        for (int i = 0; i < static_cast<int>(rt::Map::MOST_KEPT) + 10; ++i) big.set(i + round, i);
        EXPECT_EQ(big.get(round + 3), Dynamic(3));
        big.clear();
        EXPECT_EQ(big.keptEntries(), rt::Map::MOST_KEPT);
        EXPECT_FALSE(big.exists(round + 3));
    }
}

TEST(DynamicRecord, KeepsFieldOrderAndAnswersByName) {
    rt::Record r{{"id", 1}, {"value", 2.5}};
    // Setting an existing field keeps its place, while a new name such as "extra" is added at the
    // end.
    r.setField("id", 7);
    r.setField("extra", "x");
    EXPECT_EQ(r.fields(), (std::vector<std::string>{"id", "value", "extra"}));
    EXPECT_EQ(r.getFieldByName("id"), Dynamic(7));
    EXPECT_TRUE(r.getFieldByName("missing").isNull());
    EXPECT_TRUE(r.hasField("extra"));
}

}  // namespace dynamic_test
