#pragma once
// The time game scripts take (listener walks and timed tasks), counted only
// while a benchmark turns it on, so a frame's cost can be split into its
// scripts and the rest. A call made inside a counted one counts once, in
// the outer. Off, a scope costs one test of a flag. A benchmark may also
// give a counter (its heap allocation count) to split by the same scopes.

#include <chrono>
#include <cstdint>

namespace rt {

class ScriptClock {
public:
    static void enable(bool on) { on_ = on; }
    static std::uint64_t nanoseconds() { return ns_; }
    static void reset() {
        ns_ = 0;
        counted_ = 0;
    }
    static void countWith(std::uint64_t (*counter)()) { counter_ = counter; }
    // What the counter advanced by inside the scripts since the reset.
    static std::uint64_t counted() { return counted_; }

    class Scope {
    public:
        Scope() : timing_(on_ && depth_ == 0) {
            ++depth_;
            if (!timing_) return;
            if (counter_) count_ = counter_();
            start_ = std::chrono::steady_clock::now();
        }
        ~Scope() {
            --depth_;
            if (!timing_) return;
            ns_ += static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count());
            if (counter_) counted_ += counter_() - count_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool timing_;
        std::uint64_t count_ = 0;
        std::chrono::steady_clock::time_point start_{};
    };

private:
    static inline bool on_ = false;
    static inline int depth_ = 0;
    static inline std::uint64_t ns_ = 0;
    static inline std::uint64_t (*counter_)() = nullptr;
    static inline std::uint64_t counted_ = 0;
};

}  // namespace rt
