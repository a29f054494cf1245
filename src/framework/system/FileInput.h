#pragma once
// A file opened for reading byte by byte, as the header pre-check of the data
// reader does.

#include <cstdio>
#include <memory>
#include <string>

namespace fw {

class FileInput {
public:
    // A file that cannot be opened raises "Cannot open file: " + path.
    explicit FileInput(const std::string& path);
    ~FileInput();
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    // The next byte; past the end raises "End of file reading " + path.
    int readByte();
    void close();

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace fw
