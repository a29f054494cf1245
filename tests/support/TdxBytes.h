#pragma once
// Hand-laid bytes for data-file fixtures: big-endian numbers appended or
// patched at given offsets, so a test states a layout byte by byte.

#include "tdx/io/ByteBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class TdxBytes {
public:
    TdxBytes& i32(std::int32_t v);
    TdxBytes& f32(float v);
    TdxBytes& u8(std::uint8_t v);
    // A string record: length, then the bytes.
    TdxBytes& str(const std::string& s);
    // Zero bytes up to the offset.
    TdxBytes& padTo(std::size_t offset);
    TdxBytes& setI32(std::size_t offset, std::int32_t v);

    std::int32_t size() const { return static_cast<std::int32_t>(bytes_.size()); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::shared_ptr<const tdx::io::ByteBuffer> buffer(const std::string& name = "fixture.tdx") const;

    // A 24-byte header: version, hash, type table, string table, root typecode and payload.
    static TdxBytes header(std::int32_t version, std::int32_t hash, std::int32_t typeTable = 0,
                           std::int32_t stringTable = 0, std::int32_t rootType = 0, std::int32_t rootPayload = 0);

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace testsupport
