#pragma once
// Writes a scene's tile-layer file: the byte length of every layer block,
// then the blocks (layer id, z order, runs of equal cells in row-major
// order), all big-endian.

#include <cstdint>
#include <vector>

namespace bkcontent {

class TileLayerFile {
public:
    struct Cell {
        int tileset = -1;  // -1: empty
        int tile = 0;
        int autotileIndex = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Layer {
        int id = 0;
        int zOrder = 0;
        int cols = 0, rows = 0;
        std::vector<Cell> cells;  // rows * cols, row-major
    };

    // Trailing empty cells are left out; they read as empty.
    static std::vector<std::uint8_t> encode(const std::vector<Layer>& layers);
};

}  // namespace bkcontent
