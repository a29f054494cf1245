#pragma once
// The game attribute "Death Counter", raised by one for every death and
// never past 999.

namespace scripts::player {

class DeathCounter {
public:
    DeathCounter() = delete;

    // A value above 998 stays; otherwise it becomes value + 1. A missing
    // value, and one that is no number (a text from an old save, NaN),
    // counts as 0, so a bad save does not poison the counter for good.
    static void count();

    static constexpr double MOST = 999;
};

}  // namespace scripts::player
