#include "framework/gl/VertexStream.h"

#include <algorithm>
#include <cstring>

namespace fw {

namespace {

bool unit(float f) { return f >= 0.0f && f <= 1.0f; }  // false for NaN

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
        auto base = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base, std::uint16_t(base + 2), std::uint16_t(base + 3)};
        std::copy(quad, quad + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    indices_ = gl_.createBuffer();
    gl_.bindBuffer(RenderContext::ELEMENT_ARRAY_BUFFER, indices_);
    gl_.bufferDataBytes(RenderContext::ELEMENT_ARRAY_BUFFER, idx.data(), idx.size() * sizeof(std::uint16_t), RenderContext::STATIC_DRAW);
}

void VertexStream::upload(const DrawList& list) {
    segments_.assign(list.batches.size(), Segment{});
    std::size_t size = 0;
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
        const DrawBatch& b = list.batches[i];
        segments_[i].offset = size;
        if (b.view || b.count == 0) continue;
        const DrawVertex* v = list.vertices.data() + b.first;
        bool compact = std::all_of(v, v + b.count, packable);
        segments_[i].compact = compact;
        std::size_t n = b.count * (compact ? sizeof(PackedVertex) : sizeof(DrawVertex));
        bytes_.resize(size + n);
        if (compact) {
            auto* out = reinterpret_cast<PackedVertex*>(bytes_.data() + size);
            for (std::size_t k = 0; k < b.count; ++k) out[k] = pack(v[k]);
        } else {
            std::memcpy(bytes_.data() + size, v, n);
        }
        size += n;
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
    slot_ = (slot_ + 1) % RING;
    // Whole 64 KiB steps, so a slowly growing scene does not resize every frame.
    capacity_ = std::max(capacity_, (size + 0xFFFF) & ~std::size_t(0xFFFF));
    gl_.bindBuffer(RenderContext::ARRAY_BUFFER, buffers_[slot_]);
    if (sizes_[slot_] < size) {
        gl_.bufferDataBytes(RenderContext::ARRAY_BUFFER, nullptr, capacity_, RenderContext::STREAM_DRAW);
        sizes_[slot_] = capacity_;
    }
    gl_.bufferSubDataBytes(RenderContext::ARRAY_BUFFER, 0, bytes_.data(), size);
    lastUpload_ = size;
    std::swap(bytes_, uploaded_);
    gl_.bindBuffer(RenderContext::ELEMENT_ARRAY_BUFFER, indices_);
}

void VertexStream::bind() {
    gl_.bindBuffer(RenderContext::ARRAY_BUFFER, buffers_[slot_]);
    gl_.bindBuffer(RenderContext::ELEMENT_ARRAY_BUFFER, indices_);
}

}  // namespace fw
