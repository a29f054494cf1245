// A node's text split at its commas and its parts read as numbers.

#include "runtime/Array.h"
#include "scripts/motion/PathNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace path_node_test {

namespace {

using scripts::motion::PathNode;

// Dereferences the list without a check, so callers make sure first that split has filled it.
std::vector<std::string> texts(const rt::ArrayPtr& list) {
    std::vector<std::string> out;
    for (const auto& v : list->items()) out.push_back(v.stringValue());
    return out;
}

TEST(PathNode, SplitsAtEveryCommaAndReadsLeadingNumbers) {
    struct Case {
        const char* node;
        std::vector<std::string> parts;
        // May be longer or shorter than the parts. "100,50" also asks for part 2, which is past
        // the end and must give NaN, while the five-part node has only its first three checked.
        std::vector<double> numbers;  // NaN: no number
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"100,50", {"100", "50"}, {100, 50, nan}},
        {"400,100,25", {"400", "100", "25"}, {400, 100, 25}},
        {"1.5,-2,3,9,x", {"1.5", "-2", "3", "9", "x"}, {1.5, -2, 3}},
        {"abc", {"abc"}, {nan, nan}},
        {"", {""}, {nan}},
        {",7,", {"", "7", ""}, {nan, 7, nan}},
        {"12px, 5", {"12px", " 5"}, {12, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        rt::ArrayPtr parts;
        PathNode::split(parts, c.node);
        ASSERT_TRUE(parts);
        EXPECT_EQ(texts(parts), c.parts);
        for (size_t i = 0; i < c.numbers.size(); ++i) {
            const double got = PathNode::number(*parts, static_cast<int>(i));
            // NaN is unequal even to itself, so EXPECT_EQ could never pass for it.
            if (std::isnan(c.numbers[i]))
                EXPECT_TRUE(std::isnan(got)) << "part " << i << " gave " << got;
            else
                EXPECT_EQ(got, c.numbers[i]) << "part " << i;
        }
        EXPECT_TRUE(std::isnan(PathNode::number(*parts, -1)));
    }
}

// Splitting again into a list with a single holder must refill that same array. Once a second
// pointer shares it, split must make a new one.
TEST(PathNode, ReusesOnlyAListNoOneElseHolds) {
    rt::ArrayPtr parts;
    PathNode::split(parts, "1,2,3");
    // A raw pointer adds no holder, so the next split may still reuse the array.
    const rt::Array* first = parts.get();
    PathNode::split(parts, "4,5");
    EXPECT_EQ(parts.get(), first);
    EXPECT_EQ(texts(parts), (std::vector<std::string>{"4", "5"}));
    // Someone read the old list: it keeps its parts.
    const rt::ArrayPtr reader = parts;
    PathNode::split(parts, "6,7");
    // The comparison is sound because the reader keeps the old array alive, so its address can't
    // be given to the new one.
    EXPECT_NE(parts.get(), first);
    EXPECT_EQ(texts(reader), (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(texts(parts), (std::vector<std::string>{"6", "7"}));
}

}  // namespace

}  // namespace path_node_test
