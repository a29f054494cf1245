#pragma once
// One library of assets described by a manifest: lookups by id give bytes,
// text, images and sounds; assets marked for preloading are read into memory
// by the preloader, the others from their files on demand.

#include "framework/assets/AssetManifest.h"
#include "framework/display/BitmapData.h"
#include "framework/utils/ByteArray.h"

#include "runtime/Map.h"
#include "runtime/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

class AssetLibrary;
using AssetLibraryPtr = std::shared_ptr<AssetLibrary>;

class AssetLibrary final : public rt::Object {
public:
    // rootPath ends with "/"; asset paths are relative to it.
    AssetLibrary(AssetManifest manifest, std::string rootPath);
    // Reads the manifest file; missing or invalid raises a text error.
    static AssetLibraryPtr fromManifestFile(const std::string& manifestPath, const std::string& rootPath);

    const std::string& name() const { return manifest_.name; }
    const std::string& rootPath() const { return rootPath_; }
    const AssetManifest& manifest() const { return manifest_; }
    // id -> Bool: the assets the preloader reads; starts as the manifest's marks.
    const rt::MapPtr& preload() const { return preload_; }

    bool exists(const std::string& id) const;
    const AssetManifest::Entry* entry(const std::string& id) const;
    // The asset's file, or nothing for an unknown id.
    std::optional<std::string> getPath(const std::string& id) const;

    // Each lookup of an id the library does not hold, or whose file cannot
    // be read, traces "Asset not found: " + id and gives null; one whose file
    // leads out of the game folder is refused with a trace naming it.
    ByteArrayPtr getBytes(const std::string& id) const;
    std::optional<std::string> getText(const std::string& id) const;
    // With the cache, every lookup gives the one shared image; without it
    // each lookup decodes a new image of its own.
    BitmapDataPtr getBitmapData(const std::string& id, bool useCache = true);
    // An effect decoded whole (not cached: each call decodes again), or null
    // when the asset is missing or no Ogg Vorbis sound.
    rt::ObjectPtr getSound(const std::string& id) const;
    // A new stream on every call.
    rt::ObjectPtr getMusic(const std::string& id) const;

    // Reads an asset into memory; false when it cannot be read (traced).
    bool cache(const std::string& id);
    bool isCached(const std::string& id) const { return bytes_.count(id) != 0; }
    void uncache(const std::string& id) {
        bytes_.erase(id);
        images_.erase(id);
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> read(const std::string& id, const char* method) const;
    void missing(const std::string& id, const char* method) const;
    // Content stays in the game folder: false (traced naming the asset) when
    // the file, through a link, lies outside rootPath.
    bool insideRoot(const std::string& id, const std::string& path, const char* method) const;
    rt::ObjectPtr openSound(const std::string& id, bool stream) const;

    AssetManifest manifest_;
    std::string rootPath_;
    std::unordered_map<std::string, std::size_t> index_;
    rt::MapPtr preload_;
    std::unordered_map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> bytes_;
    std::unordered_map<std::string, BitmapDataPtr> images_;
};

}  // namespace fw
