#include "framework/system/FileSystem.h"

#include "runtime/ScriptError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

ByteArrayPtr FileSystem::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return std::make_shared<ByteArray>(std::move(bytes), path);
}

std::string FileSystem::readText(const std::string& path) {
    return readFile(path)->toText();
}

void FileSystem::writeFile(const std::string& path, const ByteArray& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.bytes().data()), static_cast<std::streamsize>(bytes.bytes().size()));
    if (!out) throw rt::ScriptError("Cannot write file: " + path);
}

void FileSystem::writeText(const std::string& path, const std::string& text) {
    writeFile(path, ByteArray(std::vector<std::uint8_t>(text.begin(), text.end()), path));
}

bool FileSystem::exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void FileSystem::makeFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) throw rt::ScriptError("Cannot create folder: " + path + ": " + ec.message());
}

void FileSystem::writeFileAtomic(const std::string& path, const std::string& bytes, bool sync) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw rt::ScriptError("Cannot write file: " + path + ": " + std::strerror(errno));
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            throw rt::ScriptError("Cannot write file: " + path + ": " + std::strerror(err));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if ((sync && ::fsync(fd) != 0) || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw rt::ScriptError("Cannot write file: " + path + ": " + std::strerror(err));
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw rt::ScriptError("Cannot write file: " + path + ": " + std::strerror(err));
    }
    if (!sync) return;
    // Make the rename itself durable.
    std::string folder = std::filesystem::path(path).parent_path().string();
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace fw
