#pragma once
// An image and the rectangles cut from it, numbered from 0 in the order
// they were added.

#include "framework/display/BitmapData.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

#include <vector>

namespace fw {

class Tileset;
using TilesetPtr = std::shared_ptr<Tileset>;

class Tileset : public rt::Object {
public:
    explicit Tileset(BitmapDataPtr bitmapData = nullptr, const rt::ArrayPtr& rects = nullptr);

    BitmapDataPtr get_bitmapData() const { return bitmapData_; }
    BitmapDataPtr set_bitmapData(BitmapDataPtr bd) { return bitmapData_ = std::move(bd); }
    // Stores a copy of the rectangle; returns its id.
    int addRect(const RectanglePtr& rect);
    // A copy, or null for an unknown id.
    RectanglePtr getRect(int id) const;
    bool hasRect(int id) const { return id >= 0 && id < static_cast<int>(rects_.size()); }
    const Rectangle& rect(int id) const { return rects_[static_cast<std::size_t>(id)]; }
    int get_numRects() const { return static_cast<int>(rects_.size()); }

private:
    BitmapDataPtr bitmapData_;
    std::vector<Rectangle> rects_;
};

}  // namespace fw
