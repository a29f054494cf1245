#pragma once
// The interface through which record views and list views read (and, on a
// writer, write) their records. Addresses are byte offsets from the start
// of the file.

#include "runtime/Object.h"

#include <bit>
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

// An object of the run-time, so a reader can be handed to views by name.
class TdxIO : public rt::Object {
public:
    ~TdxIO() override = default;

    std::shared_ptr<TdxIO> shared_from_this() { return std::static_pointer_cast<TdxIO>(rt::Object::shared_from_this()); }
    std::weak_ptr<TdxIO> weak_from_this() { return std::static_pointer_cast<TdxIO>(rt::Object::weak_from_this().lock()); }

    // Reads inside the bytes a reader has published take no virtual call:
    // they are what every field getter and list cursor costs.
    bool readBool(std::int32_t address) {
        std::int64_t p = address;
        if (p >= 0 && p < fastLength_) return fastBytes_[p] != 0;
        return readBoolSlow(address);
    }
    // A single-precision float, widened.
    double readFloat(std::int32_t address) {
        return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(readInt(address))));
    }
    std::int32_t readInt(std::int32_t address) {
        std::int64_t p = address;
        if (p >= 0 && p + 4 <= fastLength_) {
            const std::uint8_t* b = fastBytes_ + p;
            return static_cast<std::int32_t>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                                             (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]));
        }
        return readIntSlow(address);
    }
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

protected:
    // Reads the published bytes do not cover.
    virtual bool readBoolSlow(std::int32_t address) = 0;
    virtual std::int32_t readIntSlow(std::int32_t address) = 0;
    // Bytes that stay put until the next call; none by default.
    void publishBytes(const std::uint8_t* bytes, std::int64_t length) {
        fastBytes_ = bytes;
        fastLength_ = bytes ? length : 0;
    }

private:
    const std::uint8_t* fastBytes_ = nullptr;
    std::int64_t fastLength_ = 0;
};

using TdxIOPtr = std::shared_ptr<TdxIO>;

}  // namespace tdx::io
