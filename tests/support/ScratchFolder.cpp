/*
 * Builds a folder name from the tag, the process id and a counter, starts it empty and deletes the
 * tree with the object.
 */
#include "support/ScratchFolder.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace testsupport {

ScratchFolder::ScratchFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("BK_TEST_TMP");
    std::filesystem::path root = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    path_ = (root / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
    // Process ids come round again, so leftovers of a killed run may hold this very name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = file(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

}  // namespace testsupport
