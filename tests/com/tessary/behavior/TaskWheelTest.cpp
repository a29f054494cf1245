#include "com/tessary/behavior/TaskWheel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace task_wheel_test {

using com::tessary::behavior::TaskWheel;

// Entries come out in the walk they are due in, by listing within it,
// whether due within the buckets, beyond them, or already past.
TEST(TaskWheel, EntriesComeOutInTheirWalkByListing) {
    struct Entry {
        std::uint64_t due, listing;
    };
    struct Case {
        const char* name;
        std::uint64_t start;
        std::vector<Entry> entries;
        // "walk: listings" for every walk with any, up to the last due.
        std::vector<std::string> out;
    };
    constexpr std::uint64_t SPAN = TaskWheel::SPAN;
    const Case cases[] = {
        {"one walk, listed out of order", 5, {{7, 9}, {7, 2}, {7, 5}}, {"7: 2 5 9"}},
        {"past walks go to the first", 5, {{1, 4}, {5, 3}}, {"5: 3 4"}},
        {"beyond the buckets, and at their wrap", 0,
         {{SPAN, 1}, {SPAN * 3 + 1, 2}, {SPAN - 1, 3}, {SPAN * 3 + 1, 1}},
         {std::to_string(SPAN - 1) + ": 3", std::to_string(SPAN) + ": 1", std::to_string(SPAN * 3 + 1) + ": 1 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskWheel wheel;
        wheel.reset(c.start);
        std::uint64_t last = c.start;
        for (const Entry& e : c.entries) {
            wheel.add(e.due, e.listing);
            last = std::max(last, e.due);
        }
        EXPECT_EQ(wheel.size(), c.entries.size());
        std::vector<std::string> out;
        std::vector<std::uint64_t> taken;
        for (std::uint64_t walk = c.start; walk <= last; ++walk) {
            ASSERT_EQ(wheel.base(), walk);
            std::string line;
            while (wheel.take(taken))
                for (std::uint64_t listing : taken) line += " " + std::to_string(listing);
            if (!line.empty()) out.push_back(std::to_string(walk) + ":" + line);
            wheel.advance();
        }
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(wheel.size(), 0u);
    }
}

// An entry added for the walk being taken out comes in its next take; one
// a whole span ahead waits for its own turn of the buckets.
TEST(TaskWheel, AddedWhileItsWalkIsTakenOut) {
    TaskWheel wheel;
    wheel.reset(10);
    wheel.add(10, 1);
    std::vector<std::uint64_t> taken;
    ASSERT_TRUE(wheel.take(taken));
    EXPECT_EQ(taken, (std::vector<std::uint64_t>{1}));
    wheel.add(10, 7);
    wheel.add(10 + TaskWheel::SPAN, 8);
    ASSERT_TRUE(wheel.take(taken));
    EXPECT_EQ(taken, (std::vector<std::uint64_t>{7}));
    EXPECT_FALSE(wheel.take(taken));
    for (std::uint64_t walk = 11; walk < 10 + TaskWheel::SPAN; ++walk) {
        wheel.advance();
        EXPECT_FALSE(wheel.take(taken)) << walk;
    }
    wheel.advance();
    ASSERT_TRUE(wheel.take(taken));
    EXPECT_EQ(taken, (std::vector<std::uint64_t>{8}));
}

}  // namespace task_wheel_test
