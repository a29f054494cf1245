// Recycled storage: a block let go serves the next object of its size, the
// object made anew on it; what is kept stays within its bounds however long
// objects come and go; kept blocks are poisoned under AddressSanitizer.

#include "runtime/RecycledStorage.h"
#include "runtime/RecyclingAllocator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace recycled_storage_test {

namespace {

using rt::RecycledStorage;
using rt::RecyclingAllocator;

// Each test starts with nothing kept: other tests of the program may have
// let scripts go.
class Recycled : public ::testing::Test {
protected:
    void SetUp() override { RecycledStorage::release(); }
    void TearDown() override { RecycledStorage::release(); }
};

TEST_F(Recycled, ABlockLetGoServesTheNextOfItsSizeOnly) {
    // Each row pairs the size a block goes back under with the size asked for next. 40 rounds up
    // to 48, so 33 to 48 find the same block, while 32 and 49 belong to the neighbouring classes;
    // 0 shares the smallest class with 1.
    struct Case {
        std::size_t given, asked;
        bool same;
    };
    // Sizes go by sixteen bytes.
    const Case cases[] = {{40, 40, true}, {40, 33, true}, {40, 48, true}, {40, 32, false}, {40, 49, false}, {0, 1, true}, {4096, 4096, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.given) + " then " + std::to_string(c.asked));
        void* block = RecycledStorage::take(c.given);
        RecycledStorage::give(block, c.given);
        EXPECT_EQ(RecycledStorage::keptBlocks(), 1u);
        void* next = RecycledStorage::take(c.asked);
        EXPECT_EQ(next == block, c.same);
        // On a miss the kept block stays where it is, so the count is still 1; a hit takes it out
        // and leaves 0.
        EXPECT_EQ(RecycledStorage::keptBlocks(), c.same ? 0u : 1u);
        // The second block goes back under the size it was asked for, not c.given. After a miss
        // two blocks are kept here, and release must drop both.
        RecycledStorage::give(next, c.asked);
        RecycledStorage::release();
        EXPECT_EQ(RecycledStorage::keptBlocks(), 0u);
        EXPECT_EQ(RecycledStorage::keptBytes(), 0u);
    }
}

TEST_F(Recycled, WhatIsKeptStaysWithinItsBounds) {
    // The first two rows go 50 blocks past a limit, the third one byte past the largest size. The
    // counts are exact only while 32-byte blocks reach MOST_OF_A_SIZE before MOST_BYTES and
    // 4096-byte blocks do the reverse, so changing either constant can upset a row.
    struct Case {
        const char* name;
        std::size_t size, given, keptAtMost;
    };
    const Case cases[] = {
        {"so many blocks of a size", 32, RecycledStorage::MOST_OF_A_SIZE + 50, RecycledStorage::MOST_OF_A_SIZE},
        {"so many bytes in all", 4096, RecycledStorage::MOST_BYTES / 4096 + 50, RecycledStorage::MOST_BYTES / 4096},
        {"larger blocks are never kept", RecycledStorage::LARGEST + 1, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<void*> blocks;
        // All blocks are taken before any goes back; taking and giving in turn would pass one
        // block round and never reach a limit.
        for (std::size_t i = 0; i < c.given; ++i) blocks.push_back(RecycledStorage::take(c.size));
        for (void* b : blocks) RecycledStorage::give(b, c.size);
        EXPECT_EQ(RecycledStorage::keptBlocks(), c.keptAtMost);
        EXPECT_LE(RecycledStorage::keptBytes(), RecycledStorage::MOST_BYTES);
        RecycledStorage::release();
    }
}

struct Shot {
    int hits = 0;
    std::string name = "fresh";
    std::vector<int> trail;
};

struct alignas(64) Wide {
    int value = 1;
};

TEST_F(Recycled, AnObjectMadeAgainTakesTheMemoryOfOneLetGoAndStartsFromItsDefaults) {
    auto first = RecyclingAllocator<Shot>::makeShared();
    first->hits = 7;
    first->name = "a name long enough to live outside the text itself";
    first->trail = {1, 2, 3};
    const void* where = first.get();
    // The object and its reference counts share one block, so first.reset() destroys the Shot but
    // its memory comes back only after watch.reset().
    std::weak_ptr<Shot> watch = first;
    first.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(RecycledStorage::keptBlocks(), 0u) << "a weak hold keeps the block";
    watch.reset();
    EXPECT_EQ(RecycledStorage::keptBlocks(), 1u);

    auto second = RecyclingAllocator<Shot>::makeShared();
    EXPECT_EQ(static_cast<const void*>(second.get()), where);
    EXPECT_EQ(second->hits, 0);
    EXPECT_EQ(second->name, "fresh");
    EXPECT_TRUE(second->trail.empty());
    EXPECT_EQ(RecycledStorage::keptBlocks(), 0u);

    // An over-aligned type goes to the heap as it would anyway.
    auto wide = RecyclingAllocator<Wide>::makeShared();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
    wide.reset();
    EXPECT_EQ(RecycledStorage::keptBlocks(), 0u);
}

TEST_F(Recycled, ALongRunOfObjectsComingAndGoingKeepsNoMoreThanItsBusiestMoment) {
    // Up to 40 alive at once, in waves, as pooled actors' scripts come and go.
    std::vector<std::shared_ptr<Shot>> alive;
    std::set<const void*> places;
    std::size_t keptAfterWarmUp = 0;
    for (int round = 0; round < 2000; ++round) {
        // Waves grow from 10 to 40 and start over every 31 rounds. The loop below tops alive up to
        // the wave, so it never holds more than 40. After the wave of 40 the oldest 20 go; the
        // next wave, 10, makes none and drops 5 more.
        const int wave = 10 + round % 31;
        while (static_cast<int>(alive.size()) < wave) {
            alive.push_back(RecyclingAllocator<Shot>::makeShared());
            places.insert(alive.back().get());
        }
        alive.erase(alive.begin(), alive.begin() + wave / 2);
        // By round 100 the peak of 40 has come three times, at rounds 30, 61 and 92.
        if (round == 100) keptAfterWarmUp = RecycledStorage::keptBlocks();
    }
    alive.clear();
    EXPECT_LE(places.size(), 40u) << "objects took new memory after warming up";
    EXPECT_LE(keptAfterWarmUp, 40u);
    EXPECT_LE(RecycledStorage::keptBlocks(), 40u);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(Recycled, AKeptBlockIsPoisonedUntilTakenAgain) {
    void* block = RecycledStorage::take(64);
    EXPECT_FALSE(__asan_address_is_poisoned(block));
    RecycledStorage::give(block, 64);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(block) + 63));
    void* again = RecycledStorage::take(64);
    ASSERT_EQ(again, block);
    // Null means that none of the 64 bytes is poisoned, so taking the block again has to clear all
    // of it.
    EXPECT_EQ(__asan_region_is_poisoned(again, 64), nullptr);
    RecycledStorage::give(again, 64);
}
#endif

}  // namespace

}  // namespace recycled_storage_test
