/*
 * Walks a big-endian buffer of block lengths followed by the blocks, passing each block's two
 * leading integers and then its runs to the visitor. Success returns nullopt, failure a message;
 * blocks before the bad one have by then already reached the visitor.
 */
#include "com/tessary/io/TileLayerFile.h"

#include <vector>

namespace com::tessary::io {

namespace {
// Bytes are widened to unsigned before shifting, so a high top byte cannot overflow a signed int.
// FF FF FF FE reads as -2.
std::int32_t int32At(const std::uint8_t* b, std::int64_t pos) {
    return static_cast<std::int32_t>(std::uint32_t(b[pos]) << 24 | std::uint32_t(b[pos + 1]) << 16 | std::uint32_t(b[pos + 2]) << 8 |
                                     std::uint32_t(b[pos + 3]));
}
int int16At(const std::uint8_t* b, std::int64_t pos) { return static_cast<std::int16_t>(std::uint16_t(b[pos] << 8 | b[pos + 1])); }
}  // namespace

std::optional<std::string> TileLayerFile::read(const std::uint8_t* bytes, std::int64_t length, int count, Visitor& visitor) {
    if (count <= 0) return std::nullopt;
    // In 64 bits, as four times a large count would overflow an int.
    const std::int64_t headerSize = 4 * static_cast<std::int64_t>(count);
    if (!bytes || headerSize > length)
        return "its header of " + std::to_string(count) + " block lengths runs past the end of the file (" + std::to_string(length) +
               " bytes)";
    std::vector<std::int32_t> lengths(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) lengths[static_cast<std::size_t>(i)] = int32At(bytes, 4 * static_cast<std::int64_t>(i));
    std::int64_t pos = headerSize;
    for (int i = 0; i < count; ++i) {
        const std::int64_t blockLength = lengths[static_cast<std::size_t>(i)];
        // Under 8 there is no room for the two integers; this also refuses negative lengths.
        if (blockLength < 8 || pos + blockLength > length)
            return "block " + std::to_string(i) + " of length " + std::to_string(blockLength) + " at byte " + std::to_string(pos) +
                   " does not fit in the file (" + std::to_string(length) + " bytes)";
        visitor.block(int32At(bytes, pos), int32At(bytes, pos + 4));
        pos += 8;
        // The file is read in sequence: a block takes 8 + 8 x runs bytes,
        // whatever remainder its length declares.
        const std::int64_t runs = (blockLength - 8) / 8;
        // A length of 30 gives 2 runs and moves pos by 24 in all.
        for (std::int64_t k = 0; k < runs; ++k, pos += 8)
            visitor.run(Run{int16At(bytes, pos), int16At(bytes, pos + 2), int16At(bytes, pos + 4), int16At(bytes, pos + 6)});
    }
    return std::nullopt;
}

}  // namespace com::tessary::io
