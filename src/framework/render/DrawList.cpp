/*
 * Gathers one frame's quads into batches and holds the frame before, so unchanged subtrees can be
 * copied instead of drawn anew. setState only notes a wanted state; openBatch turns it into a
 * batch when a vertex is about to be added, so a state that draws nothing leaves no batch.
 * nextFrame hands the finished frame over as the source for copies, previous looks an object up in
 * it, and copyPrevious takes that entry. The target size must be set before previous is called,
 * because a changed size rules out a copy.
 */
#include "framework/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace fw {

void DrawList::clear() {
    vertices.clear();
    batches.clear();
    kept.clear();
    copiedVertices = 0;
    hasPending_ = false;
    previousVertices_.clear();
    previousBatches_.clear();
    previousSizes_.clear();
    previousKept_.clear();
    previousIndex_.clear();
    previousWidth_ = previousHeight_ = -1;
}

namespace {
// A disposed image gets its own pair, so disposal shows up as a size change against the size noted
// earlier.
std::pair<int, int> sizeOf(const BitmapDataPtr& image) {
    if (!image) return {0, 0};
    if (image->isDisposed()) return {-1, -1};
    return {image->get_width(), image->get_height()};
}
}  // namespace

void DrawList::nextFrame() {
    previousVertices_.swap(vertices);
    vertices.clear();
    previousBatches_.swap(batches);
    batches.clear();
    previousSizes_.clear();
    // Noted now because an image may be resized or disposed before the next build copies from it.
    for (const DrawBatch& b : previousBatches_) previousSizes_.push_back(sizeOf(b.texture));
    previousKept_.swap(kept);
    kept.clear();
    previousIndex_.clear();
    for (std::size_t i = 0; i < previousKept_.size(); ++i) {
        // Entries without an object are not indexed but keep their place, since `descendants`
        // counts positions in this vector.
        if (previousKept_[i].object) previousIndex_[previousKept_[i].object] = i;
    }
    previousWidth_ = width;
    previousHeight_ = height;
    copiedVertices = 0;
    hasPending_ = false;
}

const KeptSubtree* DrawList::previous(const void* object) const {
    if (width != previousWidth_ || height != previousHeight_) return nullptr;
    auto it = previousIndex_.find(object);
    return it == previousIndex_.end() ? nullptr : &previousKept_[it->second];
}

// `k` must be the entry previous returned, as its index is taken from its address. The first loop
// only checks, so a refusal leaves the list untouched.
bool DrawList::copyPrevious(const KeptSubtree& k) {
    // The batches the range runs through, in order.
    auto after = std::upper_bound(previousBatches_.begin(), previousBatches_.end(), k.begin,
                                  [](std::size_t v, const DrawBatch& b) { return v < b.first; });
    // The batch before the first one starting past k.begin holds that vertex: with batches at 0, 8
    // and 20 and a range from 12, it is the one at 8.
    std::size_t from = after == previousBatches_.begin() ? 0 : static_cast<std::size_t>(after - previousBatches_.begin()) - 1;
    std::size_t to = from;
    for (; to < previousBatches_.size() && previousBatches_[to].first < k.end; ++to) {
        const DrawBatch& b = previousBatches_[to];
        if (b.view || sizeOf(b.texture) != previousSizes_[to]) return false;
    }
    const std::size_t at = vertices.size();
    for (std::size_t i = from; i < to; ++i) {
        const DrawBatch& b = previousBatches_[i];
        // Neighbours with equal state share a batch, so only the overlap is copied: batch 8 to 20
        // and range 12 to 16 give 4 vertices.
        std::size_t begin = std::max(k.begin, b.first), end = std::min(k.end, b.first + b.count);
        if (begin >= end) continue;
        setState(b.texture, b.smooth, b.repeat, b.blendMode, b.clipped ? &b.clip : nullptr, b.shader);
        openBatch();
        vertices.insert(vertices.end(), previousVertices_.begin() + static_cast<std::ptrdiff_t>(begin),
                        previousVertices_.begin() + static_cast<std::ptrdiff_t>(end));
        batches.back().count += end - begin;
    }
    copiedVertices += vertices.size() - at;
    // The entry and those inside it, moved to where the copy landed.
    const std::size_t first = static_cast<std::size_t>(&k - previousKept_.data());
    for (std::size_t i = first; i <= first + k.descendants && i < previousKept_.size(); ++i) {
        KeptSubtree e = previousKept_[i];
        // If the range began at 12 and landed at 40, an inner entry at 16 moves to 44.
        e.begin = e.begin - k.begin + at;
        e.end = e.end - k.begin + at;
        kept.push_back(e);
    }
    return true;
}

void DrawList::setState(const BitmapDataPtr& texture, bool smooth, bool repeat, int blendMode, const ClipRect* clip,
                        const DisplayObjectShaderPtr& shader) {
    DrawBatch b;
    b.shader = shader;
    b.texture = texture;
    // Sampling does not matter without a texture.
    b.smooth = texture ? smooth : false;
    b.repeat = texture ? repeat : false;
    b.blendMode = blendMode;
    b.clipped = clip != nullptr;
    if (clip) b.clip = *clip;
    b.first = vertices.size();
    if (!batches.empty()) {
        const DrawBatch& last = batches.back();
        if (!last.view && last.shader == b.shader && last.texture == b.texture && last.smooth == b.smooth && last.repeat == b.repeat && last.blendMode == b.blendMode &&
            last.clipped == b.clipped && (!b.clipped || last.clip == b.clip)) {
            // The last real batch already has this state, so a noted change that drew nothing is
            // dropped and that batch goes on.
            hasPending_ = false;
            return;
        }
    }
    pending_ = b;
    hasPending_ = true;
}

void DrawList::addView(const OpenGLViewPtr& view) {
    if (!view) return;
    DrawBatch b;
    b.view = view;
    b.first = vertices.size();
    // The batch state before the view resumes after it.
    if (!hasPending_ && !batches.empty()) {
        pending_ = batches.back();
        pending_.view.reset();
        pending_.count = 0;
        hasPending_ = true;
    }
    batches.push_back(std::move(b));
}

void DrawList::openBatch() {
    if (hasPending_) {
        // Set here, not in setState, because the start is only certain once a vertex follows.
        pending_.first = vertices.size();
        batches.push_back(pending_);
        hasPending_ = false;
    }
    if (batches.empty() || batches.back().view) batches.push_back(DrawBatch{});
}

namespace {
bool same(const DrawVertex& a, const DrawVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

bool DrawList::isTriangle(std::size_t q) const {
    const std::size_t i = q * 4;
    return i + 3 < vertices.size() && same(vertices[i + 2], vertices[i + 3]);
}

void DrawList::addTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    openBatch();
    DrawBatch& batch = batches.back();
    // A batch opened just now has count 0, so a triangle is not joined to one from another batch.
    if (batch.count >= 4 && isTriangle(vertices.size() / 4 - 1)) {
        DrawVertex* last = &vertices[vertices.size() - 4];
        // A stored a b c c followed by the triangle a c d becomes the quad a b c d.
        if (same(last[0], a) && same(last[2], b)) {
            last[3] = c;
            return;
        }
    }
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(c);
    batch.count += 4;
}

void DrawList::addQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    openBatch();
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    batches.back().count += 4;
}

}  // namespace fw
