#pragma once
// A fixed run of bytes holding one whole file, with a big-endian read cursor.
// Reads past the end raise a text error naming the source, so a truncated
// content file reports which file it was.

#include "runtime/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class ByteArray final : public rt::Object {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<std::uint8_t> bytes, std::string source = {})
        : bytes_(std::move(bytes)), source_(std::move(source)) {}

    int length() const { return static_cast<int>(bytes_.size()); }
    // Index access; outside the buffer reads 0 and writes are ignored.
    int get(int index) const;
    void set(int index, int value);

    // The bytes [pos, pos + len) as UTF-8 text; a range leaving the buffer
    // raises "Byte range outside buffer".
    std::string getString(int pos, int len) const;
    std::string toText() const { return std::string(bytes_.begin(), bytes_.end()); }

    int position() const { return position_; }
    void setPosition(int position) { position_ = position < 0 ? 0 : position; }
    int bytesAvailable() const { return position_ < length() ? length() - position_ : 0; }

    // Big-endian reads at the cursor: "End of file reading <source>" when fewer
    // bytes remain than the read needs (the cursor does not move then).
    std::int32_t readInt();
    std::int16_t readShort();
    int readByte();
    int readUnsignedByte();
    // Writes at the cursor, lengthening the buffer when the cursor is at its end.
    void writeByte(int value);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    const std::string& source() const { return source_; }

private:
    void need(int count) const;

    std::vector<std::uint8_t> bytes_;
    std::string source_;
    int position_ = 0;
};

using ByteArrayPtr = std::shared_ptr<ByteArray>;

}  // namespace fw
