#pragma once
// One rendered string of the drawing context's string cache: its image and
// the frames it has left before the cache drops and disposes it.

#include "framework/display/BitmapData.h"
#include "runtime/Object.h"

#include <memory>

namespace com::tessary::graphics {

class TemporaryImage : public rt::Object {
public:
    TemporaryImage() = default;

    // Frames left; set back to the full span on every use.
    int lifetime = 0;
    // Owned by the entry, disposed when the entry is dropped.
    fw::BitmapDataPtr img;
};

using TemporaryImagePtr = std::shared_ptr<TemporaryImage>;

}  // namespace com::tessary::graphics
