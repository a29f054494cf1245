#pragma once
// The ordered record of what the engine asked of its doubles, shared by all
// the doubles of one engine so a test can read the order of a step.

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class EventLog {
public:
    void add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries_) n += e == entry;
        return n;
    }

private:
    std::vector<std::string> entries_;
};

using EventLogPtr = std::shared_ptr<EventLog>;

}  // namespace testsupport
