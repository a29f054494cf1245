/*
 * Checks the timer on a hand-driven clock, the seeded random generator, and what System reports
 * about the running process. Clock and generator state are static, so the timer test ends on the
 * default clock and the random test seeds before each sequence.
 */
#include "framework/system/Random.h"
#include "framework/system/System.h"
#include "framework/system/Timer.h"
#include "support/framework/ManualClock.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace timer_test {

namespace {

TEST(TimerTest, CountsWholeMillisecondsFromTheClockSetAndRestoresSteadyTime) {
    auto clock = std::make_shared<fw::ManualClock>(5000.25);
    fw::Timer::setClock(clock);
    EXPECT_EQ(fw::Timer::getTimer(), 0);
    clock->advance(15.9);
    // Time counts from the moment the clock was set, with the fraction cut: 15.9 gives 15, and
    // 115.9 after the sleep gives 115.
    EXPECT_EQ(fw::Timer::getTimer(), 15);
    clock->sleepMs(100);
    EXPECT_EQ(fw::Timer::getTimer(), 115);
    fw::Timer::setClock(nullptr);
    int a = fw::Timer::getTimer();
    int b = fw::Timer::getTimer();
    EXPECT_GE(b, a);
    EXPECT_LT(a, 1000);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInTheUnitInterval) {
    fw::Random::seed(42);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) first.push_back(fw::Random::random());
    fw::Random::seed(42);
    for (int i = 0; i < 1000; ++i) {
        double r = fw::Random::random();
        // Exact equality is intended: the same seed must reproduce identical doubles.
        ASSERT_EQ(r, first[static_cast<std::size_t>(i)]);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(SystemTest, ProgramFolderIsTheTestProgramsAbsoluteFolder) {
    std::string folder = fw::System::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    char self[4096] = {};
    // readlink adds no terminator, so the string below is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string exe(self, static_cast<std::size_t>(n));
    EXPECT_EQ(folder, exe.substr(0, exe.rfind('/') + 1));
}

TEST(SystemTest, ResidentMemoryIsPlausible) {
    double mem = fw::System::totalMemory();
    // A loose range that still catches a wrong unit: 50 MB reported in kilobytes would fall below
    // it.
    EXPECT_GT(mem, 1024.0 * 1024.0);
    EXPECT_LT(mem, 64.0 * 1024 * 1024 * 1024);
}

}  // namespace

}  // namespace timer_test
