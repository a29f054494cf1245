/*
 * Keeps records in the order they were added and searches them by linear scan. One test, matches,
 * decides for the searches, and the two assertion checks build on find, adding describe and text
 * only to word a failure.
 */
#include "support/bench/BenchLog.h"

namespace testsupport {

bool BenchLog::matches(const BenchRecord& r, const RecordMatch& m) {
    // Kind and action use an empty string as the wildcard, while the other fields are optionals,
    // so a match can ask for an empty name or for id -1.
    if (!m.kind.empty() && r.kind != m.kind) return false;
    if (!m.action.empty() && r.action != m.action) return false;
    if (m.name && r.name != *m.name) return false;
    if (m.id && r.id != *m.id) return false;
    if (m.channel && r.channel != *m.channel) return false;
    if (m.time && r.time != *m.time) return false;
    return true;
}

std::string BenchLog::describe(const RecordMatch& m) {
    std::string out = m.kind.empty() ? "any record" : m.kind;
    if (!m.action.empty()) out += " " + m.action;
    if (m.name) out += " name \"" + *m.name + "\"";
    if (m.id) out += " id " + std::to_string(*m.id);
    if (m.channel) out += " channel " + std::to_string(*m.channel);
    if (m.time) out += " at " + std::to_string(*m.time) + " ms";
    return out;
}

std::vector<BenchRecord> BenchLog::all(const RecordMatch& match) const {
    std::vector<BenchRecord> out;
    for (const BenchRecord& r : records_)
        if (matches(r, match)) out.push_back(r);
    return out;
}

const BenchRecord* BenchLog::find(const RecordMatch& match) const {
    // The pointer goes into the log's own vector: a later add or clear can leave it dangling, so
    // read it before the run goes on.
    for (const BenchRecord& r : records_)
        if (matches(r, match)) return &r;
    return nullptr;
}

std::string BenchLog::text(bool withTraces) const {
    std::string out;
    int shown = 0;
    for (const BenchRecord& r : records_) {
        if (r.kind == "trace" && !withTraces) continue;
        out += "  " + r.text() + "\n";
        ++shown;
    }
    // Counts the lines shown, so a log holding nothing but hidden traces still reads as "(none)".
    return shown ? out : "  (none)\n";
}

::testing::AssertionResult BenchLog::has(const RecordMatch& match) const {
    if (find(match)) return ::testing::AssertionSuccess();
    // Traces are listed only when the wanted kind is "trace".
    return ::testing::AssertionFailure() << "no " << describe(match) << " among the records:\n" << text(match.kind == "trace");
}

::testing::AssertionResult BenchLog::hasNone(const RecordMatch& match) const {
    const BenchRecord* r = find(match);
    if (!r) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "unwanted " << describe(match) << ": " << r->text() << "\namong the records:\n"
                                         << text(match.kind == "trace");
}

}  // namespace testsupport
