/*
 * Encodes each layer into its own block first, because the lengths at the front are known only
 * once the blocks exist.
 */
#include "bkcontent/TileLayerFile.h"

#include <stdexcept>

namespace bkcontent {

namespace {

void put32(std::vector<std::uint8_t>& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

// Throws rather than truncating, so a value too large cannot turn into another tile.
void put16(std::vector<std::uint8_t>& out, int v) {
    if (v < -32768 || v > 32767) throw std::out_of_range("tile value out of 16-bit range: " + std::to_string(v));
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
}

std::vector<std::uint8_t> block(const TileLayerFile::Layer& layer) {
    std::vector<std::uint8_t> out;
    put32(out, layer.id);
    put32(out, layer.zOrder);
    std::size_t end = layer.cells.size();
    while (end > 0 && layer.cells[end - 1].tileset == -1) --end;
    std::size_t i = 0;
    while (i < end) {
        const auto& c = layer.cells[i];
        // A run ends at 32767 cells, the largest count put16 takes; 40000 equal cells become runs
        // of 32767 and 7233.
        std::size_t j = i + 1;
        while (j < end && layer.cells[j] == c && j - i < 32767) ++j;
        // Only tileset marks a cell empty, so whatever its other fields hold is written as 0. A
        // run takes 8 bytes: index, tileset, tile, count.
        put16(out, c.tileset == -1 ? 0 : c.autotileIndex);
        put16(out, c.tileset);
        put16(out, c.tileset == -1 ? 0 : c.tile);
        put16(out, static_cast<int>(j - i));
        i = j;
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> TileLayerFile::encode(const std::vector<Layer>& layers) {
    std::vector<std::vector<std::uint8_t>> blocks;
    for (const auto& l : layers) blocks.push_back(block(l));
    std::vector<std::uint8_t> out;
    for (const auto& b : blocks) put32(out, static_cast<std::int32_t>(b.size()));
    for (const auto& b : blocks) out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace bkcontent
