#pragma once
// Whole-file access straight on the file system (paths relative to the
// working folder), beside the asset library.

#include "framework/utils/ByteArray.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class FileSystem {
public:
    // No file larger than this is read whole (bytes): 256 MB.
    static constexpr std::uint64_t MAX_READ_BYTES = std::uint64_t{256} << 20;

    // The file's bytes, or none when it does not exist. A file that exists
    // but cannot be read (a folder, no permission, not a plain file, larger
    // than MAX_READ_BYTES, a read error) raises a text error naming the file
    // and the reason: "Cannot read <path>: Is a directory".
    static std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path);
    // The file's bytes; a missing file gives an empty buffer, never null.
    // One that cannot be read raises as readBytes does.
    static ByteArrayPtr readFile(const std::string& path);
    // The file as UTF-8 text, "" when it is missing; raises as readBytes does.
    static std::string readText(const std::string& path);
    // Creates or replaces the file; a failure raises a text error.
    static void writeFile(const std::string& path, const ByteArray& bytes);
    static void writeText(const std::string& path, const std::string& text);
    static bool exists(const std::string& path);
    // Writes to a temporary file beside the target, syncs it and renames it
    // over the target, so a crash leaves the old file or the new one whole.
    // Without `sync` the rename still keeps a killed process from leaving a
    // torn file; only a power loss may then lose the newest version.
    static void writeFileAtomic(const std::string& path, const std::string& bytes, bool sync = true);
    // Creates the folder and its parents; a failure raises a text error.
    static void makeFolders(const std::string& path);
};

}  // namespace fw
