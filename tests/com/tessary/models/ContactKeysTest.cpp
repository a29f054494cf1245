#include "com/tessary/models/ContactKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace contact_keys_test {

namespace {

using com::tessary::models::ContactKeys;

// Contacts are only compared, never read: addresses in one array stand in,
// spaced as Box2D's pool spaces them.
const b2Contact* contactAt(std::vector<char>& pool, int i) { return reinterpret_cast<const b2Contact*>(pool.data() + i * 256); }

TEST(ContactKeys, SetReplaceTakeAndMisses) {
    std::vector<char> pool(256 * 4);
    ContactKeys keys;
    EXPECT_EQ(keys.get(contactAt(pool, 0)), -1);
    int key = 7;
    EXPECT_FALSE(keys.take(contactAt(pool, 0), key));
    EXPECT_EQ(key, 7);
    keys.set(contactAt(pool, 0), 3);
    keys.set(contactAt(pool, 1), 0);
    keys.set(contactAt(pool, 0), 5);  // Box2D reuses a contact's memory
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.get(contactAt(pool, 0)), 5);
    EXPECT_TRUE(keys.take(contactAt(pool, 1), key));
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(keys.take(contactAt(pool, 1), key)) << "ending twice";
    EXPECT_EQ(keys.get(nullptr), -1);
    keys.set(nullptr, 1);
    EXPECT_EQ(keys.size(), 1u);
}

// Contacts beginning and ending in any order, against a plain map: every
// key is found after the table grew and after removals moved its slots.
TEST(ContactKeys, ManyContactsComingAndGoingMatchAMap) {
    std::vector<char> pool(256 * 900);
    ContactKeys keys;
    std::unordered_map<const b2Contact*, int> model;
    std::uint32_t seed = 11;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 30000; ++round) {
        // More ends than begins late on, so the table fills, then drains.
        const int span = round < 15000 ? 900 : 300;
        const b2Contact* c = contactAt(pool, static_cast<int>((next() >> 8) % static_cast<std::uint32_t>(span)));
        if ((next() >> 8) % (round < 15000 ? 3 : 2) == 0) {
            int key = -5;
            const bool had = keys.take(c, key);
            const auto it = model.find(c);
            ASSERT_EQ(had, it != model.end()) << round;
            if (had) {
                ASSERT_EQ(key, it->second) << round;
                model.erase(it);
            }
        } else {
            keys.set(c, round);
            model[c] = round;
        }
        if (round % 1000 == 0)
            for (int i = 0; i < 900; ++i) {
                const auto it = model.find(contactAt(pool, i));
                ASSERT_EQ(keys.get(contactAt(pool, i)), it == model.end() ? -1 : it->second) << round << " " << i;
            }
    }
    EXPECT_EQ(keys.size(), model.size());
}

}  // namespace

}  // namespace contact_keys_test
