// AddressSanitizer's defaults for the sanitized programs and tests; the
// ASAN_OPTIONS of the environment still come after these.
//
// intercept_tls_get_addr=0: this GCC's runtime sizes a dlopen'd library's
// thread-local block (Mesa's, LLVM's) with a guess for glibc 2.19: when the
// block starts 16 bytes into a page it takes the heap chunk header before it
// for {size, start}, and the leak checker's tracer then scans that made-up
// range and dies of SIGSEGV at exit ("Tracer caught signal 11"). Where the
// block falls hangs on the heap's history, so the crash came and went with
// load and quarantine. Our own thread-locals are in the static TLS, which is
// scanned either way.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
