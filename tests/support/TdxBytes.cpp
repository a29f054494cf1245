/*
 * Builds a big-endian byte image by appending at the end or overwriting at an offset. Each writer
 * returns the object so calls chain, and numbers, string lengths and the header's fields share one
 * byte order through i32.
 */
#include "support/TdxBytes.h"

#include <bit>

namespace testsupport {

TdxBytes& TdxBytes::i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    // Top byte first: 0x01020304 is appended as 01 02 03 04.
    for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<std::uint8_t>(u >> (24 - 8 * k)));
    return *this;
}

// Keeps the float's bit pattern, not its rounded value: 1.0f becomes 3F 80 00 00.
TdxBytes& TdxBytes::f32(float v) { return i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }

TdxBytes& TdxBytes::u8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

TdxBytes& TdxBytes::str(const std::string& s) {
    i32(static_cast<std::int32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}

TdxBytes& TdxBytes::padTo(std::size_t offset) {
    // Only grows; an offset inside the bytes already laid changes nothing.
    if (bytes_.size() < offset) bytes_.resize(offset, 0);
    return *this;
}

TdxBytes& TdxBytes::setI32(std::size_t offset, std::int32_t v) {
    // Patching at 24 in an empty object first grows it to 28 zero bytes.
    padTo(offset + 4);
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) bytes_[offset + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(u >> (24 - 8 * k));
    return *this;
}

std::shared_ptr<const tdx::io::ByteBuffer> TdxBytes::buffer(const std::string& name) const {
    return tdx::io::ByteBuffer::make(bytes_, name);
}

TdxBytes TdxBytes::header(std::int32_t version, std::int32_t hash, std::int32_t typeTable, std::int32_t stringTable,
                          std::int32_t rootType, std::int32_t rootPayload) {
    TdxBytes b;
    b.i32(version).i32(hash).i32(typeTable).i32(stringTable).i32(rootType).i32(rootPayload);
    return b;
}

}  // namespace testsupport
