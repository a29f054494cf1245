/*
 * Pins the exact results of rounding and clamping, unusual inputs included, by calling the static
 * functions directly. The last test fetches round through the runtime's class registry and calls
 * it with a dynamic value, so it also needs the class to be registered under its full name.
 */
#include "com/tessary/utils/Mathematics.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mathematics_test {

using com::tessary::utils::Mathematics;

TEST(MathematicsTest, RoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2}, {0.0, 0}, {-0.0, 0},
        // Adding 0.5 to the largest double below 0.5 rounds up to 1.0.
        {0.49999999999999994, 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e20, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathematics::round(c.value), c.expected) << c.value;
}

TEST(MathematicsTest, ClampTestsTheLowerBoundFirst) {
    EXPECT_EQ(Mathematics::clamp(5, 0, 10), 5);
    EXPECT_EQ(Mathematics::clamp(-1, 0, 10), 0);
    EXPECT_EQ(Mathematics::clamp(11, 0, 10), 10);
    // Reversed bounds: min for values below min, max for everything else.
    EXPECT_EQ(Mathematics::clamp(5, 10, 0), 10);
    // 20 is not below the min of 10, so the max decides next: 20 exceeds 0 and the result is 0.
    EXPECT_EQ(Mathematics::clamp(20, 10, 0), 0);
    EXPECT_EQ(Mathematics::fclamp(5.5, 10, 0), 10.0);
    EXPECT_EQ(Mathematics::fclamp(0.25, 0, 1), 0.25);
}

TEST(MathematicsTest, ReachableByName) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.utils.Mathematics");
    ASSERT_NE(cls, nullptr);
    rt::FunctionPtr round = cls->getStaticFunction("round");
    ASSERT_NE(round, nullptr);
    // 2.5 goes in as a float and must come back tagged as an int, not as 3.0.
    rt::Dynamic r = round->call({2.5});
    ASSERT_TRUE(r.isInt());
    EXPECT_EQ(r.intValue(), 3);
}

}  // namespace mathematics_test
