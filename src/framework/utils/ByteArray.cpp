/*
 * Serves bytes in two ways: by index, which leaves the cursor alone, and through reads and writes
 * that share position_. The cursor reads ask need() for their byte count before they decode and
 * advance, so a throw leaves position_ where it was. Writing may lengthen the buffer; reading does
 * not.
 */
#include "framework/utils/ByteArray.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace fw {

int ByteArray::get(int index) const {
    if (index < 0 || index >= length()) return 0;
    return bytes_[static_cast<std::size_t>(index)];
}

// Keeps the low 8 bits of the value: 256 stores 0 and -1 stores 255.
void ByteArray::set(int index, int value) {
    if (index < 0 || index >= length()) return;
    bytes_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
}

std::string ByteArray::getString(int pos, int len) const {
    // The length is compared with what remains after pos, since pos + len could overflow an int.
    // With 10 bytes, pos 8 and len 3 throws as 3 > 2, while pos 10 and len 0 gives empty text.
    if (pos < 0 || len < 0 || pos > length() || len > length() - pos) {
        throw rt::ScriptError("Byte range outside buffer: " + std::to_string(pos) + "+" + std::to_string(len) + " of " +
                              std::to_string(length()));
    }
    auto first = bytes_.begin() + pos;
    return std::string(first, first + len);
}

void ByteArray::need(int count) const {
    if (bytesAvailable() < count) {
        throw rt::ScriptError("End of file reading " + (source_.empty() ? std::string("bytes") : source_));
    }
}

std::int32_t ByteArray::readInt() {
    need(4);
    auto p = static_cast<std::size_t>(position_);
    // Bytes are widened to unsigned before shifting, so a top byte of 128 or more does not shift
    // into an int's sign bit. 00 00 01 02 gives 258.
    std::uint32_t v = (std::uint32_t(bytes_[p]) << 24) | (std::uint32_t(bytes_[p + 1]) << 16) |
                      (std::uint32_t(bytes_[p + 2]) << 8) | std::uint32_t(bytes_[p + 3]);
    position_ += 4;
    return static_cast<std::int32_t>(v);
}

std::int16_t ByteArray::readShort() {
    need(2);
    auto p = static_cast<std::size_t>(position_);
    // Joined as unsigned and then reinterpreted, so FF FE becomes 65534 and returns -2.
    auto v = static_cast<std::uint16_t>((bytes_[p] << 8) | bytes_[p + 1]);
    position_ += 2;
    return static_cast<std::int16_t>(v);
}

int ByteArray::readByte() {
    need(1);
    // Sign-extends: byte FF gives -1 here and 255 from readUnsignedByte.
    return static_cast<std::int8_t>(bytes_[static_cast<std::size_t>(position_++)]);
}

int ByteArray::readUnsignedByte() {
    need(1);
    return bytes_[static_cast<std::size_t>(position_++)];
}

void ByteArray::writeByte(int value) {
    auto v = static_cast<std::uint8_t>(value);
    // A cursor set past the end fills the gap with zeros: position 6 in a 4-byte buffer resizes to
    // 7, leaving bytes 4 and 5 zero.
    if (position_ >= length()) {
        bytes_.resize(static_cast<std::size_t>(position_) + 1, 0);
    }
    bytes_[static_cast<std::size_t>(position_++)] = v;
}

static const bool registered = rt::ClassBuilder<ByteArray>("fw.utils.ByteArray")
                                   .method<&ByteArray::length>("get_length")
                                   .method<&ByteArray::get>("get")
                                   .method<&ByteArray::set>("set")
                                   .method<&ByteArray::getString>("getString")
                                   .method<&ByteArray::position>("get_position")
                                   .method<&ByteArray::setPosition>("set_position")
                                   .method<&ByteArray::readInt>("readInt")
                                   .method<&ByteArray::readShort>("readShort")
                                   .method<&ByteArray::readByte>("readByte")
                                   .method<&ByteArray::readUnsignedByte>("readUnsignedByte")
                                   .method<&ByteArray::writeByte>("writeByte")
                                   .done();

}  // namespace fw
