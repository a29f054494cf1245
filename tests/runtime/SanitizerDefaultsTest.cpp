// The leak checker survives a dlopen'd library's thread-local block that
// starts 16 bytes into a page (cmake/SanitizerDefaults.cpp): the runtime
// used to read the heap chunk header before such a block as its bounds and
// its tracer died scanning them.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
#include <vector>

namespace sanitizer_defaults_test {

namespace {

#if defined(__SANITIZE_ADDRESS__)
TEST(SanitizerDefaults, TheLeakCheckSurvivesADynamicTlsBlockAtAPagesSixteenthByte) {
    auto r = testsupport::ChildProcess::fork([] {
        void* lib = ::dlopen(BK_DYNAMIC_TLS_LIBRARY, RTLD_NOW);
        if (!lib) return 2;
        auto slot = reinterpret_cast<long* (*)()>(::dlsym(lib, "bkDynamicTlsSlot"));
        if (!slot) return 2;
        // glibc takes the thread's block with malloc(16): put the next
        // small chunk 16 bytes into a page. Without quarantine a freed chunk
        // comes back at once; with it, fresh chunks come in address order.
        const auto offset = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) & 4095; };
        std::vector<void*> held;
        held.reserve(200000);
        void* p = nullptr;
        do {
            p = std::malloc(16);
            held.push_back(p);
        } while (offset(p) != 16 && held.size() < 100000);
        held.pop_back();
        std::free(p);
        void* q = std::malloc(16);
        if (q == p) {
            std::free(q);
        } else {
            held.push_back(q);
            while (offset(q) != 4096 - 16 && held.size() < 200000) {
                q = std::malloc(16);
                held.push_back(q);
            }
        }
        const auto at = reinterpret_cast<std::uintptr_t>(slot()) & 4095;
        std::fprintf(stderr, "block at page offset %u\n", static_cast<unsigned>(at));
        __lsan_do_recoverable_leak_check();
        for (void* c : held) std::free(c);
        return at == 16 ? 0 : 3;
    });
    if (r.exitCode == 3) GTEST_SKIP() << "the block did not land at the page's sixteenth byte: " << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
}
#endif

}  // namespace

}  // namespace sanitizer_defaults_test
