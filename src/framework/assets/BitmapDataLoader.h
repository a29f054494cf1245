#pragma once
// Images straight from files (outside the asset library): the loading
// screen's picture in the configuration folder, images saved by the game.

#include "framework/display/BitmapData.h"
#include "framework/system/Future.h"

#include <string>

namespace fw {

class BitmapDataLoader {
public:
    // A future of the image; it fails with "Cannot load image: " + path
    // when the file is missing or no image. Decoding happens in the call,
    // so the future is settled when it is returned.
    static FuturePtr loadFromFile(const std::string& path);
    // The image with an alpha channel, or null.
    static BitmapDataPtr loadBitmapData(const std::string& path);
};

}  // namespace fw
