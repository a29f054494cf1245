// One libFuzzer program per loader: LOADER_FUZZ_TARGET names the entry of
// LoaderFuzz it drives.

#include "loaderfuzz/LoaderFuzz.h"

#include <cstdlib>
#include <cstring>

namespace {
loaderfuzz::LoaderFuzz::Entry entry() {
    static const loaderfuzz::LoaderFuzz::Entry found = [] {
        for (const auto& t : loaderfuzz::LoaderFuzz::targets())
            if (std::strcmp(t.name, LOADER_FUZZ_TARGET) == 0) return t.entry;
        std::abort();
    }();
    return found;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return entry()(data, size); }
