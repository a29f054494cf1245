#pragma once
// The scripts' reads of game attributes whose value may come from a save
// slot, which is outside input: a flag is set only when it holds true or a
// number other than 0, a missing or unreadable number is 0, and the
// progress list is always a list.

#include "runtime/Dynamic.h"

#include <string>

namespace scripts::support {

class GameAttributes {
public:
    GameAttributes() = delete;

    static constexpr const char* LEVELS_COMPLETED = "Levels Completed List";

    static bool isSet(const std::string& name);
    static double number(const std::string& name);
    // The "Levels Completed List" object itself, so changes in place are
    // the attribute's. A missing value or one that is not a list is
    // replaced by a fresh empty list, with a trace naming the attribute.
    static rt::ArrayPtr levelsCompleted();
    static bool hasCompleted(int marker);
    // A number of the save slot that came back as something else (an older
    // build's or a damaged slot): a text that reads as a number becomes
    // that number, anything else 0, with a trace naming the attribute. A
    // missing value is left missing (it reads as 0).
    static void repairNumber(const std::string& name);
};

}  // namespace scripts::support
