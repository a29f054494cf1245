#pragma once
// A draw list's vertices as the GPU reads them, streamed without fresh
// buffer memory each frame. A batch whose texture coordinates and colours
// all lie in [0, 1] is packed into 16 bytes a vertex (float position,
// 16-bit coordinates, 8-bit colour); any other batch keeps the 32-byte float
// vertex. The bytes go into the next buffer of a small ring, each sized to
// the largest frame seen, so the driver neither waits for a buffer the GPU
// still reads nor faults in new pages; a frame whose bytes equal the last
// upload is drawn from that buffer again with nothing sent. Quads are drawn
// through one shared index buffer.

#include "framework/gl/RenderContext.h"
#include "framework/render/DrawList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

struct PackedVertex {
    float x, y;
    std::uint16_t u, v;  // 0-65535 for 0-1
    std::uint8_t r, g, b, a;  // premultiplied, 0-255 for 0-1
};

class VertexStream {
public:
    // Quads one draw call reaches through 16-bit indices.
    static constexpr std::size_t MAX_QUADS = 16384;
    static constexpr std::size_t RING = 3;

    struct Segment {
        std::size_t offset = 0;  // bytes into the buffer
        std::size_t quads = 0;  // drawn, those left out not counted
        bool compact = true;
    };

    explicit VertexStream(RenderContext& gl) : gl_(gl) {}
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    // Packs `list`, uploads it unless the buffer holds these bytes already,
    // and leaves the vertex and index buffers bound. Quads flagged in
    // `leftOut` (one flag a quad) are not packed.
    void upload(const DrawList& list, const std::vector<std::uint8_t>* leftOut = nullptr);
    // Binds the buffers of the last upload again.
    void bind();
    // Where each batch of the last list lies, by batch index.
    const std::vector<Segment>& segments() const { return segments_; }
    std::size_t lastUploadBytes() const { return lastUpload_; }
    std::size_t capacity() const { return capacity_; }

    static bool packable(const DrawVertex& v);
    static PackedVertex pack(const DrawVertex& v);

private:
    void makeIndices();

    RenderContext& gl_;
    std::array<int, RING> buffers_{};
    std::array<std::size_t, RING> sizes_{};  // storage of each buffer, bytes
    std::size_t slot_ = 0;
    std::size_t capacity_ = 0;  // the largest frame seen, bytes
    int indices_ = 0;
    std::vector<std::uint8_t> bytes_, uploaded_;
    std::vector<Segment> segments_;
    std::size_t lastUpload_ = 0;
};

}  // namespace fw
