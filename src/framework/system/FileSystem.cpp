/*
 * Reads and writes whole files, turning failures into script errors that name the path. The
 * reading calls all go through readBytes, which alone tells a missing file from an unreadable one;
 * readFile and readText flatten a missing file to empty. Writing is either direct, replacing the
 * content in place, or atomic by way of a temporary file and a rename.
 */
#include "framework/system/FileSystem.h"

#include "runtime/ScriptError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

std::optional<std::vector<std::uint8_t>> FileSystem::readBytes(const std::string& path) {
    auto fail = [&](const std::string& why) { return rt::ScriptError("Cannot read " + path + ": " + why); };
    // Non-blocking, so that a named pipe in a file's place cannot stall the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, as in "a.txt/b" where a.txt is
        // a file, so the target cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw fail(std::strerror(errno));
    }
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The checks use the open descriptor rather than the path, so they describe the very file that
    // is read even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw fail(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) throw fail("not a plain file");
    if (static_cast<std::uint64_t>(st.st_size) > MAX_READ_BYTES)
        throw fail(std::to_string(st.st_size) + " bytes, more than the limit of " + std::to_string(MAX_READ_BYTES >> 20) + " MB");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One read may return fewer bytes than asked: for a 10-byte file, a first read of 6 leaves got
    // at 6 and the next asks for 4. Bytes appended after the size was taken are not read.
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw fail(std::strerror(errno));
        if (n == 0) break;  // shrank while being read
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

ByteArrayPtr FileSystem::readFile(const std::string& path) {
    auto bytes = readBytes(path);
    return std::make_shared<ByteArray>(bytes ? std::move(*bytes) : std::vector<std::uint8_t>(), path);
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
    // The error_code overload reports a failed lookup as false instead of throwing.
    return std::filesystem::exists(path, ec);
}

void FileSystem::makeFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A folder that is already there sets no error, so repeated calls are fine.
    if (ec) throw rt::ScriptError("Cannot create folder: " + path + ": " + ec.message());
}

void FileSystem::writeFileAtomic(const std::string& path, const std::string& bytes, bool sync) {
    // The temporary file sits in the target's folder because rename cannot cross file systems; the
    // process id keeps two processes from sharing one name.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw rt::ScriptError("Cannot write file: " + path + ": " + std::strerror(errno));
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close and unlink may overwrite errno before the message is
            // built.
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            throw rt::ScriptError("Cannot write file: " + path + ": " + std::strerror(err));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete content.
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
