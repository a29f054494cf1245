#pragma once
// Images written as PNG files into a scratch folder and served as the
// "default" asset library, under the ids the engine asks for
// ("assets/graphics/1x/tileset-4.png"). Forgets every library when it goes.

#include "framework/display/BitmapData.h"
#include "support/ScratchFolder.h"

#include <string>

namespace testsupport {

class ImageAssets {
public:
    ImageAssets();
    ~ImageAssets();
    ImageAssets(const ImageAssets&) = delete;
    ImageAssets& operator=(const ImageAssets&) = delete;

    // `id` relative to the asset root, e.g. "assets/graphics/1x/tileset-4.png".
    void add(const std::string& id, const fw::BitmapData& image);
    // Any other file beside the images (a font description, say).
    void addFile(const std::string& id, const std::string& bytes);
    // Registers the library over what was added so far.
    void install();

private:
    ScratchFolder folder_{"images"};
};

}  // namespace testsupport
