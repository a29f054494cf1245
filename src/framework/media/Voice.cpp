/*
 * Plays one sample source into a stereo buffer, resampling by linear interpolation and repeating
 * as asked. A fractional cursor walks the source in steps set by the two rates, while frameAt()
 * slides a small window forward over it. At the end nextPass() rewinds for a repeat, or mixInto()
 * returns false and the caller marks the end. The class does no locking, so callers must keep
 * mixing and other access apart.
 */
#include "framework/media/Voice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw {

namespace {
constexpr int kWindowFrames = 2048;
}

Voice::Voice(std::unique_ptr<SampleSource> source, double startMs, int loops)
    : source_(std::move(source)),
      channels_(source_->channels()),
      rate_(std::max(1, source_->rate())),
      total_(source_->lengthFrames()),
      startMs_(std::isfinite(startMs) && startMs > 0 ? startMs : 0.0),
      loopsLeft_(std::max(0, loops)),
      window_(static_cast<std::size_t>(kWindowFrames) * std::max(1, channels_)) {
    // Far beyond any sound, yet inside the integer range.
    windowStart_ = static_cast<std::int64_t>(std::llround(std::min(startMs_ * rate_ / 1000.0, 4.0e18)));
    cursor_ = static_cast<double>(windowStart_);
    startCursor_ = cursor_;
    // With an unknown length, the end is found when a read returns nothing.
    if (total_ < 0) total_ = std::numeric_limits<std::int64_t>::max();
    if (windowStart_ >= total_ || !source_->seek(windowStart_)) {
        // A start at or beyond the end ends the voice as a natural end would.
        total_ = std::min(windowStart_, total_);
        cursor_ = static_cast<double>(total_);
        firstPass_ = false;
        ended_ = true;
    }
}

// A 22050 Hz sound on a 44100 Hz output steps by 0.5, so each source frame spans two output
// frames.
void Voice::setOutputRate(int outputRate) { step_ = static_cast<double>(rate_) / std::max(1, outputRate); }

void Voice::setGains(double volume, double pan) {
    // Pan 0.5 at volume 1 gives 0.5 on the left and 1 on the right.
    const double p = std::clamp(pan, -1.0, 1.0);
    // Balance: the side away from the pan fades linearly, the near side
    // keeps full volume, so pan 0 leaves the sound untouched.
    gainL_ = static_cast<float>(volume * (p > 0 ? 1.0 - p : 1.0));
    gainR_ = static_cast<float>(volume * (p < 0 ? 1.0 + p : 1.0));
}

double Voice::positionMs() const {
    // The cursor can step past the end, so it is capped to the length.
    const double frame = std::min(cursor_, static_cast<double>(total_));
    if (firstPass_ && !ended_) return startMs_ + (frame - startCursor_) * 1000.0 / rate_;
    return frame * 1000.0 / rate_;
}

void Voice::markEnded(std::uint64_t sequence) {
    ended_ = true;
    endSequence_ = sequence;
}

// Returns the frame at `index`, or null when the source has run out. The pointer holds until the
// next call that refills the window.
const float* Voice::frameAt(std::int64_t index) {
    if (index < windowStart_) return nullptr;
    if (index >= windowStart_ + windowFrames_) {
        std::int64_t next = windowStart_ + windowFrames_;
        // The frame before `index` stays readable: upsampling reads it again.
        const bool keepLast = windowFrames_ > 0 && next == index;
        int offset = 0;
        if (keepLast) {
            // With frames 0 to 2047 loaded, asking for 2048 moves frame 2047 to the front and
            // reads up to 2047 more behind it.
            std::copy_n(window_.begin() + static_cast<std::ptrdiff_t>(windowFrames_ - 1) * channels_, channels_, window_.begin());
            windowStart_ = index - 1;
            offset = 1;
        } else {
            // Reads only go forward; frames skipped by a large step are dropped.
            while (next < index) {
                const int skip = static_cast<int>(std::min<std::int64_t>(index - next, kWindowFrames));
                const int got = source_->read(window_.data(), skip);
                if (got <= 0) {
                    windowFrames_ = 0;
                    windowStart_ = next;
                    return nullptr;
                }
                next += got;
            }
            windowStart_ = index;
        }
        const int got = source_->read(window_.data() + static_cast<std::ptrdiff_t>(offset) * channels_, kWindowFrames - offset);
        windowFrames_ = offset + std::max(0, got);
        if (got <= 0) return nullptr;
    }
    return window_.data() + (index - windowStart_) * channels_;
}

bool Voice::nextPass() {
    // An empty sound must not repeat, or mixInto() would loop without producing a frame.
    if (loopsLeft_ <= 0 || total_ <= 0) return false;
    if (!source_->seek(0)) return false;
    --loopsLeft_;
    firstPass_ = false;
    // Keeps the overshoot so repeats stay in time: cursor 100.5 in a 100-frame sound resumes at
    // 0.5.
    cursor_ -= static_cast<double>(total_);
    if (cursor_ < 0) cursor_ = 0;
    windowStart_ = 0;
    windowFrames_ = 0;
    return true;
}

bool Voice::mixInto(float* out, int frames) {
    if (ended_) return false;
    int n = 0;
    while (n < frames) {
        const auto i = static_cast<std::int64_t>(cursor_);
        if (i >= total_) {
            if (!nextPass()) return false;
            continue;
        }
        const float* a = frameAt(i);
        if (!a) {
            // The source ended before the length it announced.
            total_ = i;
            // The next round takes the end branch above, and later passes use the shortened length
            // too.
            continue;
        }
        // Copied out now, because fetching the next frame may overwrite the window that `a` points
        // into.
        const float al = a[0];
        const float ar = channels_ > 1 ? a[1] : a[0];
        float bl = al;
        float br = ar;
        // The last frame has no successor and is held at its own value.
        if (i + 1 < total_) {
            if (const float* b = frameAt(i + 1)) {
                bl = b[0];
                br = channels_ > 1 ? b[1] : b[0];
            } else {
                total_ = i + 1;
            }
        }
        const auto frac = static_cast<float>(cursor_ - static_cast<double>(i));
        out[2 * n] += (al + (bl - al) * frac) * gainL_;
        out[2 * n + 1] += (ar + (br - ar) * frac) * gainR_;
        cursor_ += step_;
        ++n;
    }
    return true;
}

}  // namespace fw
