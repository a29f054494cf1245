#include "framework/storage/SharedObject.h"

#include "framework/storage/SharedObjectCodec.h"
#include "framework/system/FileSystem.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/ValueRelease.h"

#include <SDL.h>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fw {

namespace {

constexpr const char* kClass = "fw.net.SharedObject";

std::map<std::string, SharedObjectPtr>& opened() {
    static std::map<std::string, SharedObjectPtr> objects;
    return objects;
}

// Besides the characters the storage has always refused, a name that
// reads as a path ("/", "..") is refused too, so no name can point outside
// the storage folder.
bool refused(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return true;
    for (char c : name) {
        switch (c) {
        case ' ': case '~': case '%': case '&': case '\\': case ';': case ':':
        case '"': case '\'': case ',': case '<': case '>': case '?': case '#': case '/':
            return true;
        default: break;
        }
    }
    return false;
}

// Every byte outside a plain set is written as %XX; '%' cannot occur in a
// name, so distinct names give distinct files and none leaves the folder.
std::string fileName(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                     (c == '.' && !out.empty());
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + ".sol";
}

// Room for the temporary name a flush writes first ("<file>.tmp<pid>").
constexpr std::size_t kTempSuffix = 4 + 10;

// A name whose file, or the temporary file beside it, would pass the file
// system's limit on a name could never be flushed.
bool tooLong(const std::string& name) {
    return fileName(name).size() + kTempSuffix > static_cast<std::size_t>(NAME_MAX);
}

// "<file>.tmp<pid>" files of this slot left by writers that were killed
// before their rename. A live process's file is its flush in progress.
void removeStaleTemps(const std::string& folder, const std::string& file) {
    const std::string prefix = file + ".tmp";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = entry.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid != ::getpid() && ::kill(pid, 0) == 0) continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace

std::string SharedObject::storageFolder() {
    if (const char* env = std::getenv("BK_STORAGE_DIR"); env && *env) {
        std::string dir = env;
        if (dir.back() != '/') dir += '/';
        return dir;
    }
    char* pref = SDL_GetPrefPath("Tessary", "Bramblekeep");
    if (!pref) throw rt::ScriptError(std::string("No storage folder: ") + SDL_GetError());
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

std::string SharedObject::fileFor(const std::string& name) {
    return storageFolder() + fileName(name);
}

SharedObjectPtr SharedObject::getLocal(const std::string& name, const rt::Dynamic&, bool) {
    if (refused(name) || tooLong(name)) throw rt::ScriptError("Error #2134: Cannot create SharedObject.");
    auto& objects = opened();
    if (auto it = objects.find(name); it != objects.end()) return it->second;
    auto so = std::make_shared<SharedObject>();
    so->name_ = name;
    std::string path = fileFor(name);
    if (FileSystem::exists(path)) {
        try {
            so->data_ = SharedObjectCodec::decode(FileSystem::readText(path));
        } catch (const rt::ScriptError& e) {
            so->readFailed_ = true;
            rt::trace("Cannot read stored object " + name + ": " + e.message(), rt::PosInfos{"SharedObject", __LINE__, kClass, "getLocal"});
        }
    }
    objects[name] = so;
    return so;
}

SharedObject::~SharedObject() {
    rt::Dynamic data(std::move(data_));
    rt::ValueRelease::freeGraph(data);
}

int SharedObject::flush(int) {
    if (data_->entries().empty()) return static_cast<int>(SharedObjectFlushStatus::FLUSHED);
    std::string folder = storageFolder();
    FileSystem::makeFolders(folder);
    // BK_STORAGE_SYNC=0 skips the disk syncs (tests that only kill processes).
    const char* sync = std::getenv("BK_STORAGE_SYNC");
    const std::string file = fileName(name_);
    removeStaleTemps(folder, file);
    FileSystem::writeFileAtomic(folder + file, SharedObjectCodec::encode(*data_), !(sync && std::string(sync) == "0"));
    readFailed_ = false;
    return static_cast<int>(SharedObjectFlushStatus::FLUSHED);
}

void SharedObject::flushAll() {
    for (auto& [name, so] : opened()) {
        try {
            so->flush();
        } catch (const rt::ScriptError& e) {
            rt::trace("Cannot write stored object " + name + ": " + e.message(), rt::PosInfos{"SharedObject", __LINE__, kClass, "flushAll"});
        }
    }
}

void SharedObject::forgetAll() { opened().clear(); }

static const bool registered = rt::ClassBuilder<SharedObject>(kClass)
                                   .noConstructor()
                                   .method<&SharedObject::flush>("flush")
                                   .staticMethod<&SharedObject::flushAll>("flushAll")
                                   .done();

}  // namespace fw
