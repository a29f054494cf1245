/*
 * Loads an image file within the call, either as a plain pointer or as a future already settled
 * with the image or an error.
 */
#include "framework/assets/BitmapDataLoader.h"

namespace fw {

FuturePtr BitmapDataLoader::loadFromFile(const std::string& path) {
    if (BitmapDataPtr bd = loadBitmapData(path)) return Future::withValue(bd);
    return Future::withError("Cannot load image: " + path);
}

BitmapDataPtr BitmapDataLoader::loadBitmapData(const std::string& path) {
    return BitmapData::fromFile(path);
}

}  // namespace fw
