// bk_assetmanifest <game folder> [<assets folder, default "assets">] [<output,
// default "<game folder>/manifest/default.json">]
#include "framework/assets/AssetManifest.h"
#include "framework/system/FileSystem.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

// Exit status is 2 for a wrong argument count, 1 for an exception and 0 once the manifest is
// written.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s <game folder> [assets folder] [output file]\n", argv[0]);
        return 2;
    }
    std::string root = argv[1];
    std::string folder = argc > 2 ? argv[2] : "assets";
    std::string out = argc > 3 ? argv[3] : root + "/manifest/default.json";
    try {
        fw::AssetManifest manifest = fw::AssetManifest::scan(root, folder);
        // A bare file name such as "out.json" has no parent, and there is then no folder to make.
        std::string parent = std::filesystem::path(out).parent_path().string();
        if (!parent.empty()) fw::FileSystem::makeFolders(parent);
        // Written only after the scan has succeeded, so a failed scan leaves an existing output
        // file as it was.
        fw::FileSystem::writeText(out, manifest.toJson());
        std::printf("%s: %zu assets\n", out.c_str(), manifest.assets.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bk_assetmanifest: %s\n", e.what());
        return 1;
    }
    return 0;
}
