#pragma once
// The bytes of one whole file, fixed in length once made. A data file is
// read through one buffer; the name (usually the file's path) goes into
// error messages about its content.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tdx::io {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::vector<std::uint8_t> bytes, std::string name = {});

    static std::shared_ptr<const ByteBuffer> make(std::vector<std::uint8_t> bytes, std::string name = {});
    // The whole file; raises when it cannot be opened or read.
    static std::shared_ptr<const ByteBuffer> fromFile(const std::string& path);

    std::int64_t length() const { return static_cast<std::int64_t>(bytes_.size()); }
    const std::uint8_t* bytes() const { return bytes_.data(); }
    const std::string& name() const { return name_; }

    // The byte at the index; raises the out-of-bounds error outside the buffer.
    std::uint8_t get(std::int64_t index) const;
    // The UTF-8 text of length bytes at pos; raises the out-of-bounds error
    // when the range leaves the buffer or the length is negative.
    std::string getString(std::int64_t pos, std::int64_t length) const;

private:
    [[noreturn]] void outOfBounds(std::int64_t pos, std::int64_t length) const;

    std::vector<std::uint8_t> bytes_;
    std::string name_;
};

}  // namespace tdx::io
