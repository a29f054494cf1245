#include "com/tessary/CollisionPairs.h"

#include <gtest/gtest.h>

namespace collision_pairs_test {

using com::tessary::CollisionPairs;

TEST(CollisionPairs, APairCountsInEitherOrderUntilTheStepEnds) {
    CollisionPairs pairs;
    EXPECT_FALSE(pairs.dispatched(3, 5));
    EXPECT_EQ(pairs.size(), 2) << "both IDs have a set once asked about";
    pairs.mark(3, 5);
    EXPECT_TRUE(pairs.dispatched(3, 5));
    EXPECT_TRUE(pairs.dispatched(5, 3));
    EXPECT_FALSE(pairs.dispatched(3, 7)) << "a partner of one is no partner of all";
    EXPECT_EQ(pairs.size(), 3);

    EXPECT_TRUE(pairs.claim(7, 5)) << "asking about a pair does not mark it";
    EXPECT_FALSE(pairs.claim(5, 7)) << "claimed once per step";
    EXPECT_TRUE(pairs.dispatched(7, 5));

    pairs.clear();
    EXPECT_TRUE(pairs.isEmpty());
    EXPECT_FALSE(pairs.dispatched(3, 5));
    EXPECT_TRUE(pairs.claim(5, 3));
}

TEST(CollisionPairs, AnActorWithItselfAndManyActorsInOneStep) {
    CollisionPairs pairs;
    EXPECT_TRUE(pairs.claim(4, 4));
    EXPECT_EQ(pairs.size(), 1);
    EXPECT_TRUE(pairs.dispatched(4, 4));

    // Enough IDs to make the table grow several times, negative ones too.
    for (int id = -300; id < 700; ++id) pairs.mark(id, id + 1);
    for (int id = -300; id < 700; ++id) {
        ASSERT_TRUE(pairs.dispatched(id + 1, id)) << id;
        ASSERT_FALSE(pairs.dispatched(id, id + 2)) << id;
    }
    EXPECT_EQ(pairs.size(), 1002) << "-300 to 700, and 4";

    // Emptied many times over, no pair of an earlier step comes back.
    for (int step = 0; step < 5000; ++step) {
        pairs.clear();
        ASSERT_FALSE(pairs.dispatched(10, 11)) << step;
        pairs.mark(10, 11);
    }
}

// Noted pairs are claimed, in order, once anything asks; a step's end drops
// those nobody asked about.
TEST(CollisionPairs, NotedPairsCountOnceAskedAndGoWithTheStep) {
    CollisionPairs pairs;
    pairs.note(3, 5);
    pairs.note(5, 3);
    pairs.note(6, 6);
    EXPECT_FALSE(pairs.isEmpty());
    EXPECT_EQ(pairs.size(), 3);
    EXPECT_TRUE(pairs.dispatched(5, 3));
    EXPECT_TRUE(pairs.dispatched(6, 6));
    EXPECT_FALSE(pairs.claim(3, 5)) << "claimed by the note";
    pairs.note(7, 8);
    EXPECT_FALSE(pairs.claim(8, 7));
    pairs.note(9, 10);
    pairs.mark(9, 11);
    EXPECT_TRUE(pairs.dispatched(10, 9));

    pairs.clear();
    pairs.note(1, 2);
    pairs.clear();
    EXPECT_TRUE(pairs.isEmpty());
    EXPECT_FALSE(pairs.dispatched(1, 2));
    EXPECT_EQ(pairs.size(), 2) << "1 and 2, asked about after the step";
}

// Pairs noted step after step with no end of step in between (a world
// stepped without the engine's loop) are claimed as they pile up: each
// pair stays claimed once, and the notes do not grow without end.
TEST(CollisionPairs, NotesWithoutAnEndOfStepStayClaimedOnce) {
    CollisionPairs pairs;
    for (int round = 0; round < 3000; ++round)
        for (int id = 0; id < 10; ++id) pairs.note(id, id + 1);
    EXPECT_EQ(pairs.size(), 11);
    for (int id = 0; id < 10; ++id) EXPECT_FALSE(pairs.claim(id + 1, id)) << id;
    EXPECT_TRUE(pairs.claim(0, 2));
}

}  // namespace collision_pairs_test
