#pragma once
// Process facts the statistics overlay shows.

#include <cstdint>
#include <string>

namespace fw {

class System {
public:
    // Resident memory of the process in bytes (0 when it cannot be read).
    static double totalMemory();
    // A full collection: memory is freed as it goes, so there is nothing to do.
    static void gc() {}
    // The absolute folder of the program file, ending with "/" (the asset
    // root whatever the working folder); "./" when it cannot be found.
    static std::string programFolder();
};

}  // namespace fw
