/*
 * Fixes the rules of rt::IntHashTable, which keeps its entries in insertion order and lets a key
 * occur more than once. The walk tests change the table, or start another walk, in the middle of a
 * walk and compare the values seen with a list worked out by hand. The last test runs a repeatable
 * random mix of adds and removals beside a std::multimap, once per capacity hint.
 */
#include "runtime/IntHashTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace int_hash_table_test {

TEST(IntHashTable, KeepsDuplicatesAndAnswersWithTheFirst) {
    rt::IntHashTable<std::string> t(32);
    t.set(5, "a");
    t.set(5, "b");
    t.set(2, "c");
    // Size counts entries, not keys: two 5s and one 2 make 3. Each remove(5) takes just the oldest
    // 5, so the third call finds nothing and the 2 is left.
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(t.get(5), "a");
    EXPECT_TRUE(t.remove(5));
    EXPECT_EQ(t.get(5), "b");
    EXPECT_TRUE(t.remove(5));
    EXPECT_FALSE(t.has(5));
    EXPECT_FALSE(t.remove(5));
    EXPECT_EQ(t.get(9), "");
    EXPECT_EQ(t.size(), 1);
}

TEST(IntHashTable, WalksInInsertionOrderSeeingChangesMadeDuringTheWalk) {
    rt::IntHashTable<int> t;
    for (int k : {30, 10, 20, 40}) t.set(k, k);
    std::vector<int> seen;
    auto& it = t.iterator();
    while (it.hasNext()) {
        int v = it.next();
        seen.push_back(v);
        if (v == 10) {
            t.remove(20);  // not yet visited: skipped
            t.set(50, 50);  // added: visited
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{30, 10, 40, 50}));
}

TEST(IntHashTable, ANestedWalkOfTheSameTableEndsTheOuterWalk) {
    rt::IntHashTable<int> t;
    for (int k = 1; k <= 4; ++k) t.set(k, k);
    std::vector<int> outer, inner;
    auto& it = t.iterator();
    while (it.hasNext()) {
        int v = it.next();
        outer.push_back(v);
        // The inner walk starts again from the first entry and runs to the end. The outer loop
        // then asks hasNext() of a walk that is used up, so it stops after 2.
        if (v == 2) {
            auto& again = t.iterator();
            while (again.hasNext()) inner.push_back(again.next());
        }
    }
    EXPECT_EQ(outer, (std::vector<int>{1, 2}));
    EXPECT_EQ(inner, (std::vector<int>{1, 2, 3, 4}));
}

TEST(IntHashTable, CompactionDuringAWalkKeepsItsPlace) {
    rt::IntHashTable<int> t;
    for (int k = 0; k < 100; ++k) t.set(k, k);
    std::vector<int> seen;
    auto& it = t.iterator();
    while (it.hasNext()) {
        int v = it.next();
        seen.push_back(v);
        // Entries 0 to 60 have been visited here, and removing 0 to 59 leaves 40. A position kept
        // as plain entry number 61 would lie past those 40 once they are packed together, ending
        // the walk early, so it has to move with them.
        if (v == 60)
            for (int k = 0; k < 60; ++k) t.remove(k);  // enough dead entries to compact
    }
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen[61], 61);
    EXPECT_EQ(seen.back(), 99);
    EXPECT_EQ(t.size(), 40);
    EXPECT_EQ(t.get(70), 70);
}

TEST(IntHashTable, ReplaceKeepsThePlaceAndFindKeyWalksInOrder) {
    rt::IntHashTable<int> t;
    t.set(0, 10);
    t.set(1, 11);
    t.set(2, 12);
    t.replace(0, 20);
    // Key 5 is absent, so replace() adds it at the end.
    t.replace(5, 15);
    EXPECT_EQ(t.values(), (std::vector<int>{20, 11, 12, 15}));
    EXPECT_EQ(t.size(), 4);
    EXPECT_EQ(t.findKey([](int v) { return v > 11; }), 0);
    t.remove(0);
    // With 20 gone, 11 fails the condition and 12 is the first to pass, hence key 2.
    EXPECT_EQ(t.findKey([](int v) { return v > 11; }), 2);
    EXPECT_EQ(t.findKey([](int v) { return v > 99; }), -1);
    std::vector<int> keys;
    t.eachEntry([&](int key, int value) {
        keys.push_back(key);
        if (value == 11) t.set(7, 17);
    });
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 5, 7}));
}

// A walk of keys that finds each through a cursor gets what find() gets,
// whether the keys come in the table's order or not, with dead entries and
// duplicate keys (the key's first entry answers) among them.
TEST(IntHashTable, FindingFromACursorAnswersAsFind) {
    struct Case {
        const char* what;
        std::vector<int> set, removed, asked;
    } cases[] = {
        {"in order", {1, 2, 3, 4}, {}, {1, 2, 3, 4}},
        {"in order past dead entries", {1, 2, 3, 4, 5}, {2, 4}, {1, 3, 5}},
        {"a key missing in between", {1, 3, 4}, {}, {1, 2, 3, 4}},
        {"out of order", {1, 2, 3, 4}, {}, {3, 1, 4, 2, 9}},
        {"a duplicate at the cursor is not its key's first", {5, 6, 5, 7}, {}, {6, 5, 5, 7}},
        {"a duplicate whose first went", {5, 6, 5, 7}, {5}, {6, 5, 7}},
    };
    for (const Case& c : cases) {
        rt::IntHashTable<int> t;
        // The value is the entry's position, so duplicates differ: in 5, 6, 5, 7 the key 5 holds 0
        // and 2.
        for (std::size_t i = 0; i < c.set.size(); ++i) t.set(c.set[i], static_cast<int>(i));
        for (int k : c.removed) t.remove(k);
        std::size_t cursor = 0;
        for (int k : c.asked) {
            int* fromCursor = t.findFrom(cursor, k);
            int* found = t.find(k);
            // Comparing pointers demands the same entry, not just an equal value.
            EXPECT_EQ(fromCursor, found) << c.what << ", key " << k;
        }
    }
}

// Many keys coming and going, duplicates among them, against a plain model:
// the index must find every live key after it grew and after its tombstones
// were swept.
class IntHashTableHints : public ::testing::TestWithParam<int> {};

TEST_P(IntHashTableHints, ManyKeysComingAndGoingMatchAModel) {
    rt::IntHashTable<int> t(GetParam());
    std::multimap<int, int> model;  // key -> value, oldest first per key
    const auto oldest = [&model](int key) {
        auto it = model.lower_bound(key);
        // lower_bound() may stop at a larger key, so the key itself is checked too.
        return it != model.end() && it->first == key ? it : model.end();
    };
    std::uint32_t seed = 7;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 20000; ++round) {
        // Keys run from -300 to 299, the same range the full check below goes through.
        const int key = static_cast<int>(next() % 600) - 300;
        if (next() % 3 == 0) {
            const bool removed = t.remove(key);
            auto it = oldest(key);
            ASSERT_EQ(removed, it != model.end()) << round;
            // Erasing by iterator drops one entry; erasing by key would drop all its duplicates.
            if (it != model.end()) model.erase(it);
        } else {
            t.set(key, round);
            model.emplace(key, round);
        }
        if (round % 500 == 0) {
            for (int k = -300; k < 300; ++k) {
                auto it = oldest(k);
                ASSERT_EQ(t.has(k), it != model.end()) << k;
                if (it != model.end()) {
                    ASSERT_EQ(t.get(k), it->second) << k;
                }
            }
        }
    }
    EXPECT_EQ(t.size(), static_cast<int>(model.size()));
    t.clear();
    EXPECT_FALSE(t.has(model.empty() ? 0 : model.begin()->first));
    t.set(1, 1);
    EXPECT_EQ(t.get(1), 1);
}

// Capacity hints of any size, powers of two or not.
INSTANTIATE_TEST_SUITE_P(AnyHint, IntHashTableHints, ::testing::Values(0, 3, 4, 100, 1000));

}  // namespace int_hash_table_test
