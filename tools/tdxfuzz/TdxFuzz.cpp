// Arbitrary bytes through the reader: the header check, every string and
// type table, and a walk of everything reachable from the root, in each of
// the reader's modes. Bad content may raise the reader's text errors;
// anything else (a crash, a sanitizer report, another exception, a hang)
// is a fault.

#include "runtime/ScriptError.h"
#include "tdx/core/TdxTypedefSet.h"
#include "tdx/io/ByteBuffer.h"
#include "tdx/io/TdxReader.h"
#include "tdxwriter/TdxWalker.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#if __has_include("com/tessary/io/tdx/Typedefs.h")
#include "com/tessary/io/tdx/Typedefs.h"
static const tdx::core::TdxTypedefSet& typeSet() { return com::tessary::io::tdx::Typedefs::get(); }
#else
static const tdx::core::TdxTypedefSet& typeSet() {
    static const tdx::core::TdxTypedefSet set;
    return set;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    // Let inputs that start with a wrong hash still reach the rest: the
    // first input byte picks whether to patch in the set's hash.
    if (size >= 8 && (data[0] & 0x80)) {
        auto h = static_cast<std::uint32_t>(typeSet().getHash());
        bytes[0] = 0;
        bytes[4] = static_cast<std::uint8_t>(h >> 24);
        bytes[5] = static_cast<std::uint8_t>(h >> 16);
        bytes[6] = static_cast<std::uint8_t>(h >> 8);
        bytes[7] = static_cast<std::uint8_t>(h);
    }
    auto buffer = tdx::io::ByteBuffer::make(std::move(bytes), "fuzz.tdx");
    for (int mode = 0; mode < 4; ++mode) {
        bool stored = mode & 1, eager = mode & 2;
        auto reader = std::make_shared<tdx::io::TdxReader>(typeSet(), stored, eager);
        try {
            (void)reader->canRead(buffer);
            reader->readData(buffer);
            tdxwriter::TdxWalker walker(20000);
            walker.walk(reader->getRoot());
        } catch (const rt::ScriptError&) {
        }
    }
    return 0;
}
