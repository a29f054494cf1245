#pragma once
// Reads every value reachable from a root through the type descriptors:
// each field of each record, each element of each list, each dynamic value.
// Used to check that no content of a file, however malformed, makes the
// reader misbehave. Records and lists met again are not walked again, and
// a budget bounds the walk.

#include "runtime/Dynamic.h"
#include "tdx/core/ComposedType.h"
#include "tdx/io/TdxIO.h"

#include <cstdint>
#include <set>
#include <utility>

namespace tdxwriter {

class TdxWalker {
public:
    explicit TdxWalker(std::int64_t budget = 1'000'000) : budget(budget) {}

    // Raises what the reader raises on bad content.
    void walk(const rt::Dynamic& root);
    // The number of scalar values read so far.
    std::int64_t values() const { return count; }

private:
    void walkValue(const rt::Dynamic& v, int depth);
    void walkRecord(const tdx::io::TdxIOPtr& io, const tdx::core::ComposedType& type, std::int32_t address, int depth);
    void walkListAt(const tdx::io::TdxIOPtr& io, std::int32_t address, int depth);
    bool spend();

    std::int64_t budget;
    std::int64_t count = 0;
    std::set<std::pair<const void*, std::int32_t>> seen;
};

}  // namespace tdxwriter
