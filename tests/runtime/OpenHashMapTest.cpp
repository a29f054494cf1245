/*
 * Checks rt::OpenHashMap, which holds one value per key and answers find() with a pointer, null
 * when the key is absent. One test builds collisions by hand through a hash that fixes each key's
 * home slot, then removes keys from the middle of them. Another goes through the results of each
 * call on a small map, and the last runs a random mix of operations beside a std::map, with the
 * default hash and with the fixed one.
 */
#include "runtime/OpenHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace open_hash_map_test {

namespace {

// Puts each key's home where the test says: the top six bits are the slot
// of a 64-slot table, the map's first size for 32 keys.
struct HomeIsKeyOver100 {
    // Key 501 gets home 5 and key 6300 home 63, the last slot. A negative key's remainder wraps in
    // the cast and keeps its low six bits, so -100 also lands on 63.
    std::uint64_t operator()(int key) const { return static_cast<std::uint64_t>((key / 100) % 64) << 58; }
};

using Pinned = rt::OpenHashMap<int, int, HomeIsKeyOver100>;

// Removals in runs of keys that share or neighbour homes, the run wrapping
// over the table's end: every key left must still be found.
TEST(OpenHashMap, RemovalsInsideRunsThatWrapLeaveEveryKeyFound) {
    // If a colliding key takes the next free slot, 500, 501, 600, 601 fill slots 5 to 8. Removing
    // 500 must not leave a gap that cuts a lookup of 501 short.
    struct Case {
        const char* what;
        std::vector<int> keys;  // homes: key / 100
        std::vector<int> removed;
    } cases[] = {
        {"one home, the first goes", {500, 501, 502}, {500}},
        {"one home, the middle goes", {500, 501, 502}, {501}},
        {"a later home's key moves into the hole", {500, 501, 600, 601}, {500}},
        {"a key at its own home behind the hole stays", {500, 600, 501, 700}, {600}},
        {"a run over the end", {6200, 6300, 6301, 6302, 6303, 100}, {6300}},
        {"the wrapped part moves back over the end", {6300, 6301, 6302, 0, 1}, {6301, 6300}},
        {"a key homed after the wrap stays", {6300, 6301, 6302, 0}, {6301}},
        {"everything goes", {6300, 6301, 0, 1}, {6300, 1, 0, 6301}},
    };
    for (const Case& c : cases) {
        Pinned map(32);
        std::map<int, int> model;
        for (int k : c.keys) {
            EXPECT_TRUE(map.insert(k, k * 10).second) << c.what;
            model[k] = k * 10;
        }
        for (int k : c.removed) {
            // Every stored value here is zero or more, so -1 cannot pass for a taken one.
            int out = -1;
            EXPECT_TRUE(map.take(k, out)) << c.what << " " << k;
            EXPECT_EQ(out, k * 10) << c.what;
            // A second removal must fail, which shows up a copy of the key left behind.
            EXPECT_FALSE(map.remove(k)) << c.what << " twice " << k;
            model.erase(k);
        }
        EXPECT_EQ(map.size(), model.size()) << c.what;
        for (int k : c.keys) {
            const int* v = map.find(k);
            if (model.count(k)) {
                ASSERT_NE(v, nullptr) << c.what << " lost " << k;
                EXPECT_EQ(*v, k * 10) << c.what;
            } else {
                EXPECT_EQ(v, nullptr) << c.what << " kept " << k;
            }
        }
    }
}

TEST(OpenHashMap, InsertKeepsTheValueThereAndSetReplacesIt) {
    rt::OpenHashMap<std::int64_t, std::string> map;
    EXPECT_EQ(map.find(7), nullptr);
    EXPECT_FALSE(map.remove(7));
    auto [first, added] = map.insert(7, "a");
    EXPECT_TRUE(added);
    EXPECT_EQ(*first, "a");
    auto [again, addedAgain] = map.insert(7, "b");
    EXPECT_FALSE(addedAgain);
    EXPECT_EQ(*again, "a");
    map.set(7, "c");
    map.set(-7, "d");
    EXPECT_EQ(*map.find(7), "c");
    EXPECT_EQ(*map.find(-7), "d");
    EXPECT_EQ(map.size(), 2u);
    // A failed take() must leave the caller's variable as it was.
    std::string out = "untouched";
    EXPECT_FALSE(map.take(8, out));
    EXPECT_EQ(out, "untouched");
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(7), nullptr);
    EXPECT_TRUE(map.insert(7, "e").second) << "a key cleared away comes in new";
}

// Keys coming and going at random through growth and removals, against a
// plain map, with the real spread and with every key on few homes.
template <class Map>
void matchesAModel(Map& map, std::uint32_t seed, int span) {
    // The model starts empty, so the map has to come in empty too.
    std::map<int, int> model;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 20000; ++round) {
        // The lowest bits of this generator repeat after a few draws, so they are shifted out
        // before the remainder is taken. A span of 3000 gives keys from -1000 to 1999.
        const int key = static_cast<int>((next() >> 8) % static_cast<std::uint32_t>(span)) - span / 3;
        switch ((next() >> 8) % 4) {
            case 0: {
                int out = 0;
                const bool had = map.take(key, out);
                ASSERT_EQ(had, model.count(key) == 1) << round;
                if (had) {
                    // Read only when the key was there, since model[key] would otherwise add it.
                    ASSERT_EQ(out, model[key]) << round;
                }
                model.erase(key);
                break;
            }
            case 1:
                map.set(key, round);
                model[key] = round;
                break;
            default: {
                const bool added = map.insert(key, round).second;
                ASSERT_EQ(added, model.count(key) == 0) << round;
                model.emplace(key, round);
            }
        }
        // This finds lost or wrong entries; surplus ones show in the size compared every round.
        if (round % 997 == 0)
            for (const auto& [k, v] : model) {
                const int* found = map.find(k);
                ASSERT_NE(found, nullptr) << round << " " << k;
                ASSERT_EQ(*found, v) << round;
            }
        ASSERT_EQ(map.size(), model.size()) << round;
    }
}

TEST(OpenHashMap, ManyKeysComingAndGoingMatchAPlainMap) {
    rt::OpenHashMap<int, int> spread(0);
    matchesAModel(spread, 7, 3000);
    Pinned pinned(32);
    // The fixed hash has just 64 different results, so keys go on sharing homes however far the
    // table grows.
    matchesAModel(pinned, 9, 6400);
}

}  // namespace

}  // namespace open_hash_map_test
