/*
 * Holds a file's bytes and checks each indexed or text read against their length. Failures go
 * through one function, so the messages give the range, the buffer's name and its length.
 */
#include "tdx/io/ByteBuffer.h"

#include "framework/system/FileSystem.h"
#include "runtime/ScriptError.h"

namespace tdx::io {

ByteBuffer::ByteBuffer(std::vector<std::uint8_t> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

std::shared_ptr<const ByteBuffer> ByteBuffer::make(std::vector<std::uint8_t> bytes, std::string name) {
    return std::make_shared<const ByteBuffer>(std::move(bytes), std::move(name));
}

std::shared_ptr<const ByteBuffer> ByteBuffer::fromFile(const std::string& path) {
    // A file there but unreadable raises with the reason.
    auto bytes = fw::FileSystem::readBytes(path);
    // An empty result means the file could not be opened; an empty file still makes a buffer of
    // length 0.
    if (!bytes) throw rt::ScriptError("Can't open file: " + path);
    return make(std::move(*bytes), path);
}

std::uint8_t ByteBuffer::get(std::int64_t index) const {
    if (index < 0 || index >= length()) outOfBounds(index, 1);
    return bytes_[static_cast<std::size_t>(index)];
}

std::string ByteBuffer::getString(std::int64_t pos, std::int64_t len) const {
    // Comparing len with what is left avoids an overflow in pos + len. In a buffer of 10 bytes, 3
    // bytes at 8 raise because 3 > 2, while 0 bytes at 10 give an empty text.
    if (len < 0 || pos < 0 || pos > length() || len > length() - pos) outOfBounds(pos, len);
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + pos, static_cast<std::size_t>(len));
}

void ByteBuffer::outOfBounds(std::int64_t pos, std::int64_t len) const {
    throw rt::ScriptError("Out of bounds: " + std::to_string(len) + " bytes at " + std::to_string(pos) + " in " +
                          (name_.empty() ? std::string("a buffer") : name_) + " of " + std::to_string(length()) +
                          " bytes");
}

}  // namespace tdx::io
