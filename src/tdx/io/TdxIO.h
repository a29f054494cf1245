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
//
// The scalar reads are inline and make no call: every field getter and list
// cursor costs one of them, and a loop over a list keeps its cursor in a
// register only while nothing in it calls out. They read the bytes the
// implementation publishes, each byte outside them counting as 0. Strings
// and typecodes are looked up in published tables the same way; what the
// tables do not answer goes to the implementation.
class TdxIO : public rt::Object {
public:
    ~TdxIO() override = default;

    std::shared_ptr<TdxIO> shared_from_this() { return std::static_pointer_cast<TdxIO>(rt::Object::shared_from_this()); }
    std::weak_ptr<TdxIO> weak_from_this() { return std::static_pointer_cast<TdxIO>(rt::Object::weak_from_this().lock()); }

    // A negative address turns into an unsigned one of 2^31 or more, which
    // no limit reaches: one comparison. The bytes are loaded before it so
    // a loop loads them once.
    bool readBool(std::int32_t address) const {
        const std::uint8_t* b = bytes_;
        auto u = static_cast<std::uint32_t>(address);
        return u < byteEnd_ && b[u] != 0;
    }
    // A single-precision float, widened.
    double readFloat(std::int32_t address) const {
        return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(readInt(address))));
    }
    std::int32_t readInt(std::int32_t address) const {
        const std::uint8_t* b = bytes_;
        auto u = static_cast<std::uint32_t>(address);
        if (u < intEnd_) [[likely]] {
            b += u;
            return static_cast<std::int32_t>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                                             (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]));
        }
        // Straddles an end of the bytes (or lies outside them).
        std::int64_t p = address;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            std::int64_t q = p + k;
            v = (v << 8) | ((q >= 0 && q < length_) ? bytes_[q] : 0u);
        }
        return static_cast<std::int32_t>(v);
    }
    const std::string& readString(std::int32_t address) {
        std::int32_t i = readInt(address);
        if (static_cast<std::uint32_t>(i) < stringCount_ && strings_[i]) [[likely]]
            return *strings_[i];
        return readStringSlow(address, i);
    }
    core::TdxType* readTypecode(std::int32_t address) {
        std::int32_t code = readInt(address);
        if (core::TdxType* t = publishedType(code)) [[likely]]
            return t;
        return readTypecodeSlow(address, code);
    }
    // The type of a typecode in the published table, else null; no call.
    core::TdxType* publishedType(std::int32_t code) const {
        return static_cast<std::uint32_t>(code) < typeCount_ ? types_[code] : nullptr;
    }

    virtual void writeInt(std::int32_t address, std::int32_t value) = 0;
    virtual void writeBool(std::int32_t address, bool value) = 0;
    virtual void writeFloat(std::int32_t address, double value) = 0;
    virtual void writeString(std::int32_t address, const std::string& value) = 0;
    bool isReader() const { return reader_; }
    virtual bool isWriter() const = 0;
    virtual std::int32_t allocate(std::int32_t size) = 0;
    virtual void writeTypecode(std::int32_t address, const core::TdxType* type) = 0;

    // The number of bytes behind the addresses, and a name for messages
    // about bad content (the file's path when known).
    std::int64_t byteLength() const { return length_; }
    virtual std::string sourceName() const = 0;

protected:
    explicit TdxIO(bool reader) : reader_(reader) {}

    // The string at index i (read at address) when the published table has
    // no text for it; raises for an index the file does not hold.
    virtual const std::string& readStringSlow(std::int32_t address, std::int32_t i) = 0;
    // The type of a typecode the published table does not answer.
    virtual core::TdxType* readTypecodeSlow(std::int32_t address, std::int32_t code) = 0;

    // Each stays put until it is published again. A string entry may be
    // null (not yet decoded), and may be filled in later in place.
    void publishBytes(const std::uint8_t* bytes, std::int64_t length) {
        bytes_ = bytes;
        length_ = bytes ? length : 0;
        constexpr std::int64_t addresses = std::int64_t(1) << 31;
        byteEnd_ = static_cast<std::uint32_t>(length_ < addresses ? length_ : addresses);
        intEnd_ = length_ < 4 ? 0 : static_cast<std::uint32_t>(length_ - 3 < addresses ? length_ - 3 : addresses);
    }
    void publishStrings(const std::string* const* strings, std::size_t count) {
        strings_ = strings;
        stringCount_ = strings ? static_cast<std::uint32_t>(count) : 0;
    }
    void publishTypes(core::TdxType* const* types, std::size_t count) {
        types_ = types;
        typeCount_ = types ? static_cast<std::uint32_t>(count) : 0;
    }

private:
    const std::uint8_t* bytes_ = nullptr;
    std::int64_t length_ = 0;
    // The addresses below them hold a byte, and all four bytes of an integer.
    std::uint32_t byteEnd_ = 0;
    std::uint32_t intEnd_ = 0;
    const std::string* const* strings_ = nullptr;
    std::uint32_t stringCount_ = 0;
    core::TdxType* const* types_ = nullptr;
    std::uint32_t typeCount_ = 0;
    bool reader_;
};

using TdxIOPtr = std::shared_ptr<TdxIO>;

}  // namespace tdx::io
