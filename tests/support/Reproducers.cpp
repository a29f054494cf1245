/*
 * Finds and reads the reproducer files in the source tree. Both readers take a bare file name,
 * whereas all() returns full paths, which must not be passed back to them.
 */
#include "support/Reproducers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

std::string Reproducers::folder() { return std::string(BK_SOURCE_DIR) + "/tests/data/reproducers"; }

std::string Reproducers::path(const std::string& name) { return folder() + "/" + name; }

// Binary mode keeps damaged content byte for byte. A file that cannot be opened throws instead of
// passing as empty input.
std::string Reproducers::text(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    if (!in) throw std::runtime_error("no reproducer " + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> Reproducers::bytes(const std::string& name) {
    std::string t = text(name);
    return std::vector<std::uint8_t>(t.begin(), t.end());
}

std::vector<std::string> Reproducers::all() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder())) {
        if (e.is_regular_file()) out.push_back(e.path().string());
    }
    // Directory iteration has no specified order; sorting makes runs repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace testsupport
