/*
 * Writes test files into a scratch folder and registers them as an asset library. Files are added
 * first, because install() builds the manifest from a scan of the folder. The library registry is
 * reset at both ends of the object's life.
 */
#include "support/content/ImageAssets.h"

#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

ImageAssets::ImageAssets() { fw::Assets::reset(); }

ImageAssets::~ImageAssets() { fw::Assets::reset(); }

void ImageAssets::add(const std::string& id, const fw::BitmapData& image) {
    auto bytes = image.encodePng();
    addFile(id, std::string(bytes.begin(), bytes.end()));
}

void ImageAssets::addFile(const std::string& id, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(folder_.path()) / id;
    // Ids contain folders, and an ofstream does not create missing ones.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ImageAssets::install() {
    const std::string root = folder_.path() + "/";
    auto manifest = fw::AssetManifest::scan(root, "assets");
    fw::Assets::registerLibrary("default", std::make_shared<fw::AssetLibrary>(manifest, root));
}

}  // namespace testsupport
