#pragma once
// Runs a program with its output thrown away and waits for it. No shell is
// involved, so arguments (paths above all) are never interpreted.

#include <string>
#include <vector>

namespace bkcontent {

class QuietProcess {
public:
    // True when the program ran and exited with status 0.
    static bool run(std::vector<std::string> args);
};

}  // namespace bkcontent
