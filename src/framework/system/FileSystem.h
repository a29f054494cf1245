#pragma once
// Whole-file access straight on the file system (paths relative to the
// working folder), beside the asset library.

#include "framework/utils/ByteArray.h"

#include <string>

namespace fw {

class FileSystem {
public:
    // The file's bytes; a missing or unreadable file gives an empty buffer,
    // never null.
    static ByteArrayPtr readFile(const std::string& path);
    // The file as UTF-8 text, "" when it is missing.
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
