#pragma once
// The registry of asset libraries. An id may name its library with a
// prefix ("default:assets/x.png"); without one it is looked up in "default".

#include "framework/assets/AssetLibrary.h"

#include <map>
#include <optional>
#include <string>

namespace fw {

class Assets {
public:
    // The asset root (ends with "/").
    static std::string& defaultRootPath();
    // Library name -> manifest file, read when the preloader asks for it.
    static std::map<std::string, std::string>& libraryPaths();

    // Null until the library is registered.
    static AssetLibraryPtr getLibrary(const std::string& name);
    static void registerLibrary(const std::string& name, AssetLibraryPtr library);
    // Reads the manifest listed in libraryPaths under `name`, relative to
    // defaultRootPath, and registers the library; a name without a path, or a
    // missing or invalid manifest, raises a text error.
    static AssetLibraryPtr loadLibrary(const std::string& name);
    // Forgets every library and path (tests, whole restarts).
    static void reset();

    static ByteArrayPtr getBytes(const std::string& id);
    static std::optional<std::string> getText(const std::string& id);
    static std::optional<std::string> getPath(const std::string& id);
    static BitmapDataPtr getBitmapData(const std::string& id, bool useCache = true);
    static rt::ObjectPtr getSound(const std::string& id);
    static rt::ObjectPtr getMusic(const std::string& id);

    // The library and the id within it; null library (traced) when unknown.
    static std::pair<AssetLibraryPtr, std::string> resolve(const std::string& id);
};

}  // namespace fw
