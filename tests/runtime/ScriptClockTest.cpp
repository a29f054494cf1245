// A benchmark's counter summed over the scripts' scopes: once for nested
// scopes, nothing outside them or while the clock is off.

#include "runtime/ScriptClock.h"

#include <gtest/gtest.h>

namespace script_clock_test {

namespace {

std::uint64_t ticks = 0;
std::uint64_t readTicks() { return ticks; }

struct Counting : ::testing::Test {
    Counting() {
        ticks = 0;
        rt::ScriptClock::reset();
        rt::ScriptClock::countWith(&readTicks);
    }
    ~Counting() override {
        rt::ScriptClock::countWith(nullptr);
        rt::ScriptClock::enable(false);
        rt::ScriptClock::reset();
    }
};

TEST_F(Counting, NestedScopesCountOnceAndOnlyWhileOn) {
    rt::ScriptClock::enable(true);
    ticks += 5;  // outside any script
    {
        const rt::ScriptClock::Scope outer;
        ticks += 2;
        {
            const rt::ScriptClock::Scope inner;
            ticks += 3;
        }
        ticks += 1;
    }
    EXPECT_EQ(rt::ScriptClock::counted(), 6u);
    {
        const rt::ScriptClock::Scope again;
        ticks += 4;
    }
    EXPECT_EQ(rt::ScriptClock::counted(), 10u);

    rt::ScriptClock::reset();
    EXPECT_EQ(rt::ScriptClock::counted(), 0u);
    rt::ScriptClock::enable(false);
    {
        const rt::ScriptClock::Scope off;
        ticks += 7;
    }
    EXPECT_EQ(rt::ScriptClock::counted(), 0u);

    // Turned on inside a running script, the rest of that script is not
    // taken for a whole one.
    {
        const rt::ScriptClock::Scope running;
        rt::ScriptClock::enable(true);
        {
            const rt::ScriptClock::Scope inner;
            ticks += 2;
        }
    }
    EXPECT_EQ(rt::ScriptClock::counted(), 0u);
}

}  // namespace

}  // namespace script_clock_test
