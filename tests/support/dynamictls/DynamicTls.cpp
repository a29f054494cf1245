// A library with a thread-local of its own, opened with dlopen by the tests,
// so that its block is dynamic TLS as Mesa's and LLVM's are in the program.
namespace {
thread_local long slot[2];
}

extern "C" __attribute__((visibility("default"))) long* bkDynamicTlsSlot() { return slot; }
