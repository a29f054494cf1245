#pragma once
// Damaged files that once broke a loader, kept in tests/data/reproducers:
// each must load or fail with a clear error, and each is replayed through
// the fuzz targets' entry points.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class Reproducers {
public:
    // The folder of the files.
    static std::string folder();
    // folder() + "/" + name
    static std::string path(const std::string& name);
    static std::string text(const std::string& name);
    static std::vector<std::uint8_t> bytes(const std::string& name);
    // Every file of the folder, sorted, as full paths.
    static std::vector<std::string> all();
};

}  // namespace testsupport
