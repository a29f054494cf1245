/*
 * Finds assets by id in a manifest and loads them from files below a root folder. Bytes, text,
 * images and cache() go through read(), which serves stored bytes or else checks the path and
 * reads the file; sounds go through openSound(), which makes the same path check but hands the
 * path to Sound. An asset that cannot be found or read is traced under the name of the public
 * method, and the caller gets null, an empty optional or false.
 */
#include "framework/assets/AssetLibrary.h"

#include "framework/app/ProcessStop.h"
#include "framework/media/Sound.h"

#include "framework/system/FileSystem.h"

#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <filesystem>
#include <optional>

namespace fw {

namespace {
constexpr const char* kClass = "fw.assets.AssetLibrary";

}  // namespace

AssetLibrary::AssetLibrary(AssetManifest manifest, std::string rootPath)
    : manifest_(std::move(manifest)), rootPath_(std::move(rootPath)), preload_(rt::Map::make()) {
    // index_ holds positions in manifest_.assets, so that list must not be reordered afterwards. A
    // repeated id resolves to its last entry, but any of its entries can mark it for preload.
    for (std::size_t i = 0; i < manifest_.assets.size(); ++i) {
        index_[manifest_.assets[i].id] = i;
        if (manifest_.assets[i].preload) preload_->set(manifest_.assets[i].id, true);
    }
}

AssetLibraryPtr AssetLibrary::fromManifestFile(const std::string& manifestPath, const std::string& rootPath) {
    return std::make_shared<AssetLibrary>(AssetManifest::load(manifestPath), rootPath);
}

bool AssetLibrary::exists(const std::string& id) const {
    return index_.count(id) != 0;
}

const AssetManifest::Entry* AssetLibrary::entry(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &manifest_.assets[it->second];
}

std::optional<std::string> AssetLibrary::getPath(const std::string& id) const {
    const AssetManifest::Entry* e = entry(id);
    if (!e) return std::nullopt;
    // The two texts are joined without a separator, so one side must bring it: "game" and "a.png"
    // would give "gamea.png".
    return rootPath_ + e->path;
}

void AssetLibrary::missing(const std::string& id, const char* method) const {
    rt::trace("Asset not found: " + id, rt::PosInfos{"AssetLibrary", __LINE__, kClass, method});
}

// Resolves links and ".." in both paths, then looks at the first step from the root to the file.
// With root /game, the path /game/a/../../x.png becomes /x.png, which is ../x.png from the root,
// and is refused. Whole path parts are compared, so /game2/x.png is refused too, although its text
// starts with /game.
bool AssetLibrary::insideRoot(const std::string& id, const std::string& path, const char* method) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(rootPath_.empty() ? fs::path(".") : fs::path(rootPath_), ec), ec);
    if (ec) return true;  // no folder to compare with: the read says what is wrong
    const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return true;
    const fs::path inside = file.lexically_relative(root);
    if (!inside.empty() && *inside.begin() != "..") return true;
    rt::trace("Asset " + id + " refused: " + path + " leads to " + file.string() + ", outside the game folder " + root.string(),
              rt::PosInfos{"AssetLibrary", __LINE__, kClass, method});
    return false;
}

std::shared_ptr<const std::vector<std::uint8_t>> AssetLibrary::read(const std::string& id, const char* method) const {
    // Stored bytes are returned before any path check or disk access, so a file changed after
    // cache() is not noticed here.
    if (auto it = bytes_.find(id); it != bytes_.end()) return it->second;
    auto path = getPath(id);
    if (!path) {
        missing(id, method);
        return nullptr;
    }
    ProcessStop::checkpoint();
    if (!insideRoot(id, *path, method)) return nullptr;
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = FileSystem::readBytes(*path);
    } catch (const rt::ScriptError& e) {
        // There, but not readable: say why rather than that it is missing.
        rt::trace("Cannot read asset " + id + ": " + e.message(), rt::PosInfos{"AssetLibrary", __LINE__, kClass, method});
        return nullptr;
    }
    if (!bytes) {
        missing(id, method);
        return nullptr;
    }
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

ByteArrayPtr AssetLibrary::getBytes(const std::string& id) const {
    auto bytes = read(id, "getBytes");
    if (!bytes) return nullptr;
    return std::make_shared<ByteArray>(*bytes, id);
}

std::optional<std::string> AssetLibrary::getText(const std::string& id) const {
    auto bytes = read(id, "getText");
    if (!bytes) return std::nullopt;
    // The bytes are taken as they are: no change of encoding or line ends, and a byte order mark
    // stays in the text.
    return std::string(bytes->begin(), bytes->end());
}

// With useCache, later calls get the same image object, so a change to its pixels shows for
// everyone who holds it. Without it the image is decoded anew and not stored, and an image stored
// earlier stays in place; the raw bytes may still come from bytes_ through read().
BitmapDataPtr AssetLibrary::getBitmapData(const std::string& id, bool useCache) {
    if (useCache) {
        if (auto it = images_.find(id); it != images_.end()) return it->second;
    }
    auto bytes = read(id, "getBitmapData");
    if (!bytes) return nullptr;
    BitmapDataPtr image = BitmapData::fromPngBytes(*bytes, getPath(id).value_or(id));
    if (!image) return nullptr;  // the decoder said why, naming the file
    if (useCache) images_[id] = image;
    return image;
}

rt::ObjectPtr AssetLibrary::getSound(const std::string& id) const {
    return openSound(id, false);
}

rt::ObjectPtr AssetLibrary::getMusic(const std::string& id) const {
    return openSound(id, true);
}

// Works from the file path and does not look in bytes_, so cache() saves no disk access for
// sounds. The stream flag picks both the loader and the method name shown in traces.
rt::ObjectPtr AssetLibrary::openSound(const std::string& id, bool stream) const {
    const char* method = stream ? "getMusic" : "getSound";
    auto path = getPath(id);
    if (!path) {
        missing(id, method);
        return nullptr;
    }
    if (!insideRoot(id, *path, method)) return nullptr;
    SoundPtr sound = stream ? Sound::stream(*path) : Sound::load(*path);
    if (!sound) rt::trace("Asset is no sound: " + id, rt::PosInfos{"AssetLibrary", __LINE__, kClass, method});
    return sound;
}

// Keeps the undecoded bytes, which read() then serves to getBytes(), getText() and
// getBitmapData(). A failed read stores nothing, so a later call tries the file again.
bool AssetLibrary::cache(const std::string& id) {
    if (isCached(id)) return true;
    auto bytes = read(id, "cache");
    if (!bytes) return false;
    bytes_[id] = std::move(bytes);
    return true;
}

}  // namespace fw
