#pragma once
// The interface through which record views and list views read (and, on a
// writer, write) their records. Addresses are byte offsets from the start
// of the file.

#include <cstdint>
#include <memory>
#include <string>

namespace tdx::core {
class TdxType;
}

namespace tdx::io {

// Address arithmetic wraps like the 32-bit integers of the format instead
// of overflowing: a file may hold any address.
inline std::int32_t addressAt(std::int32_t base, std::int32_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(offset));
}

class TdxIO : public std::enable_shared_from_this<TdxIO> {
public:
    virtual ~TdxIO() = default;

    virtual bool readBool(std::int32_t address) = 0;
    virtual double readFloat(std::int32_t address) = 0;
    virtual std::int32_t readInt(std::int32_t address) = 0;
    virtual const std::string& readString(std::int32_t address) = 0;
    virtual void writeInt(std::int32_t address, std::int32_t value) = 0;
    virtual void writeBool(std::int32_t address, bool value) = 0;
    virtual void writeFloat(std::int32_t address, double value) = 0;
    virtual void writeString(std::int32_t address, const std::string& value) = 0;
    virtual bool isReader() const = 0;
    virtual bool isWriter() const = 0;
    virtual std::int32_t allocate(std::int32_t size) = 0;
    virtual void writeTypecode(std::int32_t address, const core::TdxType* type) = 0;
    virtual core::TdxType* readTypecode(std::int32_t address) = 0;

    // The number of bytes behind the addresses, and a name for messages
    // about bad content (the file's path when known).
    virtual std::int64_t byteLength() const = 0;
    virtual std::string sourceName() const = 0;
};

using TdxIOPtr = std::shared_ptr<TdxIO>;

}  // namespace tdx::io
