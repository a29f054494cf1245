#pragma once
// What a bench run recorded, in order, and the checks a test makes on it.
// A check that finds nothing fails with the whole list in its message.

#include "support/bench/BenchRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// What a wanted record must have; unset fields match anything.
struct RecordMatch {
    std::string kind{};
    std::string action{};
    std::optional<std::string> name{};
    std::optional<int> id{};
    std::optional<int> channel{};
    std::optional<int> time{};
};

class BenchLog {
public:
    void add(BenchRecord record) { records_.push_back(std::move(record)); }
    const std::vector<BenchRecord>& records() const { return records_; }
    void clear() { records_.clear(); }

    // Every record of the match, in order.
    std::vector<BenchRecord> all(const RecordMatch& match) const;
    // The first record of the match; null when there is none.
    const BenchRecord* find(const RecordMatch& match) const;
    // Success when a record matches; otherwise a failure naming the match
    // and listing every record (traces left out unless the match wants one).
    ::testing::AssertionResult has(const RecordMatch& match) const;
    ::testing::AssertionResult hasNone(const RecordMatch& match) const;
    // The records one per line, traces among them when `withTraces`.
    std::string text(bool withTraces = false) const;

    static bool matches(const BenchRecord& record, const RecordMatch& match);
    static std::string describe(const RecordMatch& match);

private:
    std::vector<BenchRecord> records_;
};

}  // namespace testsupport
