/*
 * Turns a draw list into vertex bytes, batch by batch, and records for each batch where its
 * vertices start, how many quads were kept and which layout they use. upload() builds the bytes in
 * bytes_, compares them with uploaded_, the bytes last sent, and only when they differ fills the
 * next buffer of a ring. All batches share one fixed index buffer. Every way out of upload()
 * leaves the chosen vertex buffer and the index buffer bound for drawing.
 */
#include "framework/gl/VertexStream.h"

#include <algorithm>
#include <cstring>

namespace fw {

namespace {

bool unit(float f) { return f >= 0.0f && f <= 1.0f; }  // false for NaN

// Rounds to nearest: 0.5 with max 255 gives 128. f must lie in [0, 1], which packable() checks,
// since a result T cannot hold makes the cast undefined.
template <typename T>
T scaled(float f, float max) {
    return static_cast<T>(f * max + 0.5f);
}

}  // namespace

VertexStream::~VertexStream() {
    for (int b : buffers_) {
        if (b) gl_.deleteBuffer(b);
    }
    if (indices_) gl_.deleteBuffer(indices_);
}

bool VertexStream::packable(const DrawVertex& v) {
    return unit(v.u) && unit(v.v) && unit(v.r) && unit(v.g) && unit(v.b) && unit(v.a);
}

PackedVertex VertexStream::pack(const DrawVertex& v) {
    return PackedVertex{v.x,
                        v.y,
                        scaled<std::uint16_t>(v.u, 65535.0f),
                        scaled<std::uint16_t>(v.v, 65535.0f),
                        scaled<std::uint8_t>(v.r, 255.0f),
                        scaled<std::uint8_t>(v.g, 255.0f),
                        scaled<std::uint8_t>(v.b, 255.0f),
                        scaled<std::uint8_t>(v.a, 255.0f)};
}

void VertexStream::makeIndices() {
    if (indices_) return;
    std::vector<std::uint16_t> idx(MAX_QUADS * 6);
    for (std::size_t q = 0; q < MAX_QUADS; ++q) {
        // Quad 2 gets 8, 9, 10 and 8, 10, 11.
        auto base = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base, std::uint16_t(base + 2), std::uint16_t(base + 3)};
        std::copy(quad, quad + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    indices_ = gl_.createBuffer();
    gl_.bindBuffer(RenderContext::ELEMENT_ARRAY_BUFFER, indices_);
    gl_.bufferDataBytes(RenderContext::ELEMENT_ARRAY_BUFFER, idx.data(), idx.size() * sizeof(std::uint16_t), RenderContext::STATIC_DRAW);
}

void VertexStream::upload(const DrawList& list, const std::vector<std::uint8_t>* leftOut) {
    segments_.assign(list.batches.size(), Segment{});
    // One flag per quad; a list too short for the vertices is ignored and every quad is kept.
    if (leftOut && leftOut->size() * 4 < list.vertices.size()) leftOut = nullptr;
    std::size_t size = 0;
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
        const DrawBatch& b = list.batches[i];
        Segment& seg = segments_[i];
        seg.offset = size;
        if (b.view || b.count == 0) continue;
        const DrawVertex* v = list.vertices.data() + b.first;
        const bool compact = std::all_of(v, v + b.count, packable);
        seg.compact = compact;
        const std::size_t stride = compact ? sizeof(PackedVertex) : sizeof(DrawVertex);
        // Room for the whole batch; size later grows by the kept quads alone, so the next batch
        // overwrites the slack.
        bytes_.resize(size + b.count * stride);
        std::uint8_t* out = bytes_.data() + size;
        for (std::size_t q = 0; q < b.count / 4; ++q) {
            if (leftOut && (*leftOut)[b.first / 4 + q]) continue;
            const DrawVertex* quad = v + q * 4;
            if (compact) {
                auto* packed = reinterpret_cast<PackedVertex*>(out);
                for (int k = 0; k < 4; ++k) packed[k] = pack(quad[k]);
            } else {
                std::memcpy(out, quad, 4 * sizeof(DrawVertex));
            }
            out += 4 * stride;
            ++seg.quads;
        }
        size += seg.quads * 4 * stride;
    }
    bytes_.resize(size);

    if (!buffers_[0]) {
        for (int& b : buffers_) b = gl_.createBuffer();
    }
    makeIndices();
    lastUpload_ = 0;
    // The same bytes as last time: the buffer holding them is drawn again.
    if (size == 0 || (size == uploaded_.size() && std::memcmp(bytes_.data(), uploaded_.data(), size) == 0)) {
        bind();
        return;
    }
    // Moves on from the buffer drawn last, which the GPU may still be reading.
    slot_ = (slot_ + 1) % RING;
    // Whole 64 KiB steps, so a slowly growing scene does not resize every frame.
    capacity_ = std::max(capacity_, (size + 0xFFFF) & ~std::size_t(0xFFFF));
    gl_.bindBuffer(RenderContext::ARRAY_BUFFER, buffers_[slot_]);
    // Storage only grows: 70000 bytes round up to 131072, and later uploads that fit reuse it.
    if (sizes_[slot_] < size) {
        gl_.bufferDataBytes(RenderContext::ARRAY_BUFFER, nullptr, capacity_, RenderContext::STREAM_DRAW);
        sizes_[slot_] = capacity_;
    }
    gl_.bufferSubDataBytes(RenderContext::ARRAY_BUFFER, 0, bytes_.data(), size);
    lastUpload_ = size;
    // uploaded_ now holds what was sent, for the next comparison, and bytes_ takes over the old
    // allocation.
    std::swap(bytes_, uploaded_);
    gl_.bindBuffer(RenderContext::ELEMENT_ARRAY_BUFFER, indices_);
}

void VertexStream::bind() {
    gl_.bindBuffer(RenderContext::ARRAY_BUFFER, buffers_[slot_]);
    gl_.bindBuffer(RenderContext::ELEMENT_ARRAY_BUFFER, indices_);
}

}  // namespace fw
