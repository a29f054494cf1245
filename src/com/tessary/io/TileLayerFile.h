#pragma once
// The run-length coded tile-layer file of a scene (".scn"): big-endian, no
// magic and no count of its own. `count` 32-bit block lengths, then the
// blocks back to back; a block is the layer ID, its z order and runs of four
// 16-bit integers (autotile index, tileset ID, tile ID, cell count).
//
// The file is outside input: the decoder never reads outside the bytes and
// stops at the first header or block that does not fit, keeping what it
// handed out before.

#include <cstdint>
#include <optional>
#include <string>

namespace com::tessary::io {

class TileLayerFile {
public:
    struct Run {
        // As stored: a negative v stands for -(v + 1).
        int index = 0;
        // -1: the cells stay empty.
        int tilesetID = 0;
        int tileID = 0;
        // 0 or less covers no cell.
        int count = 0;
    };

    class Visitor {
    public:
        virtual ~Visitor() = default;
        virtual void block(int layerID, int zOrder) = 0;
        // The runs of the last block, in order.
        virtual void run(const Run& run) = 0;
    };

    // Hands `count` blocks to the visitor. Null when all were read, else why
    // the reading stopped (the blocks before it were handed out).
    static std::optional<std::string> read(const std::uint8_t* bytes, std::int64_t length, int count, Visitor& visitor);
};

}  // namespace com::tessary::io
