#pragma once
// The stamps display objects take when they change (DisplayObject::version):
// one counter, so a changed object never takes a stamp handed out before.
// A run of writes between which nothing can read a stamp (a tween update's
// plain number writes, no handler in between) shares one new stamp: a
// parent its run has marked already had its own parents marked, so a write
// walks up only to the first one.

#include <cstdint>

namespace fw {

class ChangeStamps {
public:
    static std::uint64_t next() { return ++last_; }
    // The open run's stamp, 0 when none is open.
    static std::uint64_t run() { return run_; }
    // Opening an open run keeps its stamp.
    static void openRun() {
        if (run_ == 0) run_ = next();
    }
    static void closeRun() { run_ = 0; }

private:
    static inline std::uint64_t last_ = 0;
    static inline std::uint64_t run_ = 0;
};

}  // namespace fw
