/*
 * Wraps a C stdio handle that the object owns from construction until close or destruction, and
 * turns failures into script errors.
 */
#include "framework/system/FileInput.h"

#include "runtime/ScriptError.h"

namespace fw {

FileInput::FileInput(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "rb")) {
    if (!file_) throw rt::ScriptError("Cannot open file: " + path);
}

FileInput::~FileInput() {
    close();
}

int FileInput::readByte() {
    int c = file_ ? std::fgetc(file_) : EOF;
    // Bytes come back as 0 to 255. A read error or a closed file also ends here, since both give
    // EOF.
    if (c == EOF) throw rt::ScriptError("End of file reading " + path_);
    return c;
}

void FileInput::close() {
    if (file_) std::fclose(file_);
    // Clearing the handle makes a second close, such as the destructor's, do nothing.
    file_ = nullptr;
}

}  // namespace fw
