/*
 * Holds an image and a growing list of rectangles whose positions serve as ids; rectangles are
 * copied in and out, so callers cannot change a stored one through their own pointer.
 */
#include "framework/display/Tileset.h"

#include "runtime/ClassBuilder.h"

namespace fw {

Tileset::Tileset(BitmapDataPtr bitmapData, const rt::ArrayPtr& rects) : bitmapData_(std::move(bitmapData)) {
    if (!rects) return;
    // A null entry is skipped and uses up no id: for a, null, b the ids are 0 for a and 1 for b.
    for (int i = 0; i < rects->length(); ++i) addRect(rects->get(i).as<Rectangle>());
}

int Tileset::addRect(const RectanglePtr& rect) {
    if (!rect) return -1;
    rects_.emplace_back(rect->x, rect->y, rect->width, rect->height);
    // Ids stay valid because rectangles are only ever appended.
    return static_cast<int>(rects_.size()) - 1;
}

RectanglePtr Tileset::getRect(int id) const { return hasRect(id) ? rects_[static_cast<std::size_t>(id)].clone() : nullptr; }

static const bool registered = rt::ClassBuilder<Tileset>("openfl.display.Tileset")
                                   .constructor<BitmapDataPtr, rt::ArrayPtr>()
                                   .method<&Tileset::get_bitmapData>("get_bitmapData")
                                   .method<&Tileset::set_bitmapData>("set_bitmapData")
                                   .method<&Tileset::addRect>("addRect")
                                   .method<&Tileset::getRect>("getRect")
                                   .method<&Tileset::get_numRects>("get_numRects")
                                   .done();

}  // namespace fw
