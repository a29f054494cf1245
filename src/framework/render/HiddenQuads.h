#pragma once
// The quads of a draw list that nothing of shows: those whose whole box
// later opaque quads cover, or that fall outside the target or their clip.
// An opaque texel drawn with the normal blend replaces what lay under it,
// so walking the list from the front with a mask of the pixels such writes
// reach, a quad under the mask can be left out with the same picture.
// Only plain quads add to the mask: no object shader, the normal blend, no
// colour offsets, alpha 1, an axis-aligned rectangle whose texture runs
// along its axes, and only the pixels that sample the part of the image
// known to be opaque. Quads of an object shader are never left out (its
// vertex stage may move them). A GL view empties the mask, since it may
// read what lies under it.

#include "framework/render/DrawList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fw {

class HiddenQuads {
public:
    // Smaller lists, and targets larger than this (the mask would take over
    // a megabyte), are not examined: nothing is hidden.
    static constexpr std::size_t MIN_QUADS = 64;
    static constexpr std::size_t MAX_TARGET_PIXELS = 8u << 20;

    // One flag a quad of `list` (by its first vertex / 4), set where the
    // quad can be left out; valid until the next call.
    const std::vector<std::uint8_t>& find(const DrawList& list);
    std::size_t lastHidden() const { return hiddenCount_; }

    // Rectangles of fully opaque texels of `image`, in texels (x0, y0, x1,
    // y1, ends excluded): the largest, the widest and the tallest (the
    // widest and tallest of the largest area), so that together they reach
    // most of a sprite with transparent corners. None where its pixels are
    // not on the CPU or it is larger than MAX_SCANNED pixels.
    struct Texels {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const Texels&) const = default;
    };
    struct Opaque {
        Texels rects[3];
        int count = 0;
    };
    static constexpr std::size_t MAX_SCANNED = 4u << 20;
    static Opaque opaqueTexels(const BitmapData& image);
    // Texels a search scans for these rectangles at most (a row past it),
    // so a first frame of large images does not pay for them all: an image
    // covers nothing until its scan, resumed frame by frame, is done.
    static constexpr std::size_t SCAN_BUDGET = 1u << 14;

private:
    // The rectangles' search over an image, row by row.
    struct Scan {
        int row = 0;
        std::vector<int> run, stack;  // opaque texels above each column
        Texels largest, widest, tallest;
        // False when there is nothing to scan (the result is known).
        bool start(const BitmapData& image);
        // Scans rows until done (true) or `budget` texels are spent.
        bool step(const BitmapData& image, std::size_t& budget);
        Opaque result() const;
    };
    struct Known {
        std::weak_ptr<BitmapData> image;
        std::uint64_t version = 0;
        Opaque opaque;
        Scan scan;
        bool scanning = false;
    };
    // Remembered by image and version; null texture is the opaque white.
    const Opaque* opaqueOf(const DrawBatch& b);
    bool covered(int x0, int y0, int x1, int y1) const;
    void cover(int x0, int y0, int x1, int y1);
    void forgetGoneImages();

    std::vector<std::uint8_t> hidden_;
    std::size_t hiddenCount_ = 0;
    std::vector<std::uint64_t> mask_;  // a bit a pixel, rows of `words_`
    int words_ = 0;
    std::unordered_map<std::uint64_t, Known> known_;
    std::size_t knownAfterSweep_ = 0;
    std::size_t scanBudget_ = 0;
};

}  // namespace fw
