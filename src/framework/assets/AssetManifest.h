#pragma once
// The list of a library's assets, as written to "manifest/<name>.json":
//   {"name":"default","assets":[{"id":"assets/data/game.tdx",
//     "path":"assets/data/game.tdx","type":"binary","size":1234,"preload":true}, ...]}
// Ids and paths are relative to the asset root (the program's folder).

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

enum class AssetType { BINARY, TEXT, IMAGE, SOUND, MUSIC };

class AssetManifest {
public:
    struct Entry {
        std::string id;
        std::string path;
        AssetType type = AssetType::BINARY;
        std::int64_t size = 0;
        bool preload = false;
    };

    std::string name;
    std::vector<Entry> assets;

    // Text that is no manifest raises a text error naming `source`.
    static AssetManifest parse(const std::string& text, const std::string& source);
    // The manifest file; missing or invalid raises a text error.
    static AssetManifest load(const std::string& path);
    std::string toJson() const;

    // Lists every file under root/folder (ids relative to root, sorted),
    // typed by extension and folder: images .png/.jpg, music .ogg under a
    // "music" folder, sounds .ogg/.wav elsewhere, text .txt/.fnt/.json/.xml
    // and shader sources, all else binary. Everything but music is marked
    // for preloading.
    static AssetManifest scan(const std::string& root, const std::string& folder, const std::string& name = "default");

    static const char* typeName(AssetType type);
    // Raises a text error for an unknown name.
    static AssetType typeFromName(const std::string& name);
};

}  // namespace fw
