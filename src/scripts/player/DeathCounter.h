#pragma once
// The game attribute "Death Counter", raised by one for every death and
// never past 999. Every way of dying counts through here.

#include <string>

namespace scripts::player {

class DeathCounter {
public:
    DeathCounter() = delete;

    // A value above 998 stays; otherwise it becomes value + 1, stored as a
    // float. A missing value counts as 0; one that is no finite number (a
    // text from a damaged save, NaN, infinity) counts as 0 too, with one
    // trace naming `who`, so a bad save does not poison the counter for good.
    static void count(const std::string& who = "The death count");

    static constexpr double MOST = 999;
};

}  // namespace scripts::player
